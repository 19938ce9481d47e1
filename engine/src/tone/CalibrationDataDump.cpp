/*
 * Reads one picture mode's stored calibration table back from the monitor and writes it value by
 * value to the log. The entry point turns the scaler type into table sizes, logs the serial
 * number, then hands over to one dump helper chosen by `kind`. Each helper sizes its buffer from
 * those sizes, reads through a `Kest_VEDU_Get...` call and logs the buffer whatever the call
 * returned. A `SequenceResult` gathers the return codes, so a failed read does not stop the steps
 * after it.
 */
#include "tone/CalibrationDataDump.h"

#include <algorithm>
#include <new>
#include <vector>

#include "frame/RunStop.h"
#include "monitor/CommandSequence.h"
#include "monitor/MonitorInterface.h"
#include "monitor/MonitorReadBacks.h"
#include "monitor/OsdAndValidation.h"
#include "monitor/Registers.h"
#include "platform/Logger.h"
#include "tone/HdrMaxCll.h"

namespace tintor {
namespace {

constexpr int kSerialNumberBytes = 12;
constexpr int kMatrixValues = 9;
constexpr int kCubeSide = 17;
constexpr int kCubePoints = kCubeSide * kCubeSide * kCubeSide;
constexpr std::int32_t kStoredLutKind = 3;
constexpr long kDumpAfterChannelMilliseconds = 500;

// A size of 0 means the scaler type has no such table, and the entry point then skips the dump.
// Triples and pairs count points, not values: a buffer needs three values per triple and two per
// pair.
struct TableSizes {
    std::int32_t lut1DEntries = 0;
    std::int32_t lut3DTriples = 0;
    std::uint32_t toneMappingPairs = 0;
};

// An unlisted scaler type gets all zeros, which turns down every kind that needs a size. The
// matrix has a fixed size and does not pass through here.
TableSizes tableSizes(std::uint32_t scalerType) {
    switch (scalerType) {
        case kScalerMStar:
        case kScalerMStar20: return {1024, 0, 0};
        case kScalerQuarnet: return {256, kCubePoints, 12};
        case kScalerMStar21: return {1024, kCubePoints, 12};
        default: return {};
    }
}

// A zeroed buffer of `values` 16-bit values; empty when there is no memory.
std::vector<std::uint16_t> buffer(std::size_t values) {
    try {
        return std::vector<std::uint16_t>(values);
    } catch (const std::bad_alloc&) {
        return {};
    }
}

std::int32_t logSerialNumber() {
    unsigned char serial[kSerialNumberBytes] = {};
    unsigned char length = kSerialNumberBytes;
    const std::int32_t result = Kest_VEDU_GetMonitorSerialNumber(serial, &length);
    // Two bounds apply: `length` as the call left it, and the array size, so a length above 12
    // cannot lead to a read past `serial`.
    for (int i = 0; i < kSerialNumberBytes && i < length; ++i) {
        platform::log::plain("Serial number [%d] = 0x%02X", i, serial[i]);
    }
    return result;
}

std::int32_t dump1DLut(std::uint32_t pictureMode, std::int32_t entries) {
    auto values = buffer(static_cast<std::size_t>(entries));
    // The entry point calls this only with a size above 0, so an empty buffer here means that
    // memory ran out. It is reported with the same code as a missing table.
    if (values.empty()) return kScalerNotHandled;
    SequenceResult result;
    // Channels are numbered from 1 in the monitor call, not from 0.
    for (std::uint32_t channel = 1; channel <= 3; ++channel) {
        result << Kest_VEDU_Get1DLUTforTargetPictureMode(values.data(), entries, pictureMode, channel,
                                                         kStoredLutKind);
        frame::waitMilliseconds(kDumpAfterChannelMilliseconds);
        for (std::int32_t i = 0; i < entries; ++i) {
            platform::log::plain("1D LUT channel [%u] entry [%d] = [%u]", channel, i, values[i]);
        }
    }
    return result.result();
}

std::int32_t dumpMatrix(std::uint32_t pictureMode) {
    std::uint16_t values[kMatrixValues] = {};
    const std::int32_t result = Kest_VEDU_GetMatrixforTargetPictureMode(values, kMatrixValues, pictureMode);
    for (int i = 0; i < kMatrixValues; ++i) platform::log::plain("Matrix [%d] = [%u]", i, values[i]);
    return result;
}

std::int32_t dump3DLut(std::uint32_t pictureMode, std::int32_t triples) {
    // For the 17-step cube this is 3 * 4913 = 14739 values.
    auto values = buffer(3 * static_cast<std::size_t>(triples));
    if (values.empty()) return kScalerNotHandled;
    const std::int32_t result = Kest_VEDU_Get3DLUTforTargetPictureMode(values.data(), triples, pictureMode);
    for (std::int32_t point = 0; point < triples; ++point) {
        // Splits the running index into cube coordinates, with b changing fastest and r slowest.
        // Point 4000 gives r = 4000 / 289 = 13, g = 235 % 17 = 14 and b = 4000 % 17 = 5, and its
        // values start at index 12000.
        const int r = point / (kCubeSide * kCubeSide);
        const int g = point / kCubeSide % kCubeSide;
        const int b = point % kCubeSide;
        platform::log::plain("3D LUT [%d][%d][%d] = [%u][%u][%u]", r, g, b, values[3 * point],
                             values[3 * point + 1], values[3 * point + 2]);
    }
    return result;
}

// The MaxCLL row of a model known by its monitor id or its extended id.
const HdrMaxCllRow* maxCllRowOfModel(std::uint32_t modelId, std::uint32_t curveOption) {
    const HdrMaxCllRow* row = nullptr;
    const auto option = static_cast<std::int32_t>(curveOption);
    // The id is tried as a monitor id first, so a number that matches in both roles resolves to
    // the monitor id's row.
    if (getTotalNumberOfSupportedMaxCLL(modelId, 0, false, &row, 0, option) > 0) return row;
    if (getTotalNumberOfSupportedMaxCLL(0, modelId, true, &row, 0, option) > 0) return row;
    return nullptr;
}

std::int32_t dumpToneMapping(std::uint32_t pictureMode, std::uint32_t pairs, std::uint32_t modelId,
                             std::uint32_t curveOption) {
    const HdrMaxCllRow* row = maxCllRowOfModel(modelId, curveOption);
    if (row == nullptr) {
        platform::log::plain("Model [%u] has no MaxCLL choices for curve option [%u]", modelId, curveOption);
        return kScalerNotHandled;
    }
    std::vector<std::uint16_t> values(2 * static_cast<std::size_t>(pairs));
    SequenceResult result;
    for (const std::int32_t clipPoint : *row) {
        // The buffer is shared by all clip points. Clearing it keeps the previous table's numbers
        // out of the log when a read fails without filling it.
        std::fill(values.begin(), values.end(), 0);
        result << Kest_VEDU_GetToneMappingTableforTargetPictureMode(
            values.data(), pairs, static_cast<std::uint32_t>(clipPoint), pictureMode);
        for (std::uint32_t k = 0; k < pairs; ++k) {
            platform::log::plain("Tone map MaxCLL [%d] point [%u]: source nit [%u], target nit [%u]", clipPoint, k,
                                 values[2 * k], values[2 * k + 1]);
        }
    }
    return result.result();
}

}  // namespace

// There is no early return between the started and completed calls, so each run that reports its
// start also reports its end, even when the kind is unknown or a read fails. Keep it that way when
// adding a kind.
extern "C" std::int32_t Kest_VEDU_GetCalibrationData(std::uint32_t pictureModeValue, std::uint32_t kind,
                                                     std::uint32_t scalerType, std::uint32_t modelId,
                                                     std::uint32_t option) {
    Kest_VEDU_GetCalibrationDataStarted();
    const TableSizes sizes = tableSizes(scalerType);
    SequenceResult result;
    result << logSerialNumber();
    switch (kind) {
        case kDump1DLut:
            result << (sizes.lut1DEntries > 0 ? dump1DLut(pictureModeValue, sizes.lut1DEntries) : kScalerNotHandled);
            break;
        // Runs for any scaler type, since the matrix has nine values everywhere and no entry in
        // `TableSizes`.
        case kDumpMatrix: result << dumpMatrix(pictureModeValue); break;
        case kDump3DLut:
            result << (sizes.lut3DTriples > 0 ? dump3DLut(pictureModeValue, sizes.lut3DTriples) : kScalerNotHandled);
            break;
        case kDumpToneMapping:
            result << (sizes.toneMappingPairs > 0
                           ? dumpToneMapping(pictureModeValue, sizes.toneMappingPairs, modelId, option)
                           : kScalerNotHandled);
            break;
        default: result << kScalerNotHandled; break;
    }
    if (result.failed()) platform::log::plain("Calibration data of kind [%u] incomplete: %d", kind, result.result());
    Kest_VEDU_GetCalibrationDataCompleted();
    return result.result();
}

}  // namespace tintor
