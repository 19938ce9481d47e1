/*
 * Reads facts about the panel from monitor registers and writes the peak brightness. Four getters
 * share one panel-information register and differ just in the mask and shift they give
 * readPanelField(), while the gamma format comes from its own register and is decoded through two
 * small tables.
 */
#include "monitor/PanelInformation.h"

#include <iterator>

#include "frame/RunStop.h"
#include "monitor/CommandSequence.h"
#include "monitor/Registers.h"

namespace tintor {
namespace {

// Reads the panel information and stores the field `mask` selects, shifted down.
std::int32_t readPanelField(std::uint32_t mask, int shift, std::uint32_t* field) {
    // Realtek gets a second of pause before each panel-information read, on top of the 100 ms that
    // follows it.
    if (m_stMonitorInterface.nScalerType == kScalerRealtek) frame::waitMilliseconds(1000);
    std::uint32_t value = 0;
    const std::int32_t result = readThenWait(vcp::kPanelInformation, &value, 100);
    // Stored whatever the read returned, so callers must check the result before using the field.
    // A value of 0x1103 gives panel type 3, sensor type 1, LUT correction 0 and matrix type 1.
    if (field != nullptr) *field = (value & mask) >> shift;
    return result;
}

}  // namespace

extern "C" std::int32_t Kest_VEDU_GetPanelType(std::uint32_t* type) { return readPanelField(0x000FU, 0, type); }

extern "C" std::int32_t Kest_VEDU_GetReferenceSensorValueType(std::uint32_t* type) {
    return readPanelField(0x0100U, 8, type);
}

extern "C" std::int32_t Kest_VEDU_Get1DLUTRegisterCorrection(std::uint32_t* correction) {
    return readPanelField(0x0400U, 10, correction);
}

extern "C" std::int32_t Kest_VEDU_GetMatrixType(std::uint32_t* type) { return readPanelField(0x1000U, 12, type); }

extern "C" std::int32_t Kest_VEDU_SetPeakBrightness(std::uint32_t value) {
    // Just the low 16 bits are sent: 65536 would go out as 0.
    return writeThenWait(vcp::kPeakBrightness, static_cast<std::uint16_t>(value & 0xFFFFU), 100);
}

extern "C" std::int32_t Kest_VEDU_GetPeakBrightness(std::uint32_t* value) {
    return readThenWait(vcp::kPeakBrightness, value, 100);
}

// The format register: bit-depth code in bits 0 to 3, entry-count code in bits 4 to 7.
extern "C" std::int32_t Kest_VEDU_GetGammaInfo(std::uint32_t* bitDepth, std::uint32_t* entries) {
    if (currentScalerFamily() == ScalerFamily::Unrecognised) return kScalerNotHandled;
    std::uint32_t value = 0;
    const std::int32_t result = readThenWait(vcp::kGammaInfo, &value, 50);
    // Unlike the panel fields, both outputs stay untouched on failure.
    if (result != 0) return result;
    constexpr std::uint32_t kBitDepths[] = {8, 10, 12, 14};
    constexpr std::uint32_t kEntryCounts[] = {256, 512, 1024};
    const std::uint32_t depthCode = value & 0x0FU;
    const std::uint32_t entryCode = (value & 0xF0U) >> 4;
    // Both codes are checked before either output is written. For example 0x12 gives 12 bits and
    // 512 entries, while 0x30 is refused because entry code 3 has no table slot.
    if (depthCode >= std::size(kBitDepths) || entryCode >= std::size(kEntryCounts)) return kScalerNotHandled;
    if (bitDepth != nullptr) *bitDepth = kBitDepths[depthCode];
    if (entries != nullptr) *entries = kEntryCounts[entryCode];
    return result;
}

}  // namespace tintor
