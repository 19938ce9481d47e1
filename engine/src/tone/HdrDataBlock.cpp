/*
 * Serialises one HDR record into a fixed byte layout and sends it to the monitor with retries.
 * Numbers pass through clamped16 and put16, so each field ends as two bytes with the high one
 * first. The writer builds the block once, logs its table for the PQ kinds and sends the same
 * bytes on every try.
 */
#include "tone/HdrDataBlock.h"

#include <cmath>

#include "monitor/LutTransfer.h"
#include "monitor/Registers.h"
#include "platform/Logger.h"
#include "platform/NumericConversion.h"

namespace tintor {
namespace {

constexpr std::size_t kWhiteOffset = 10;
// Follows the four chromaticity pairs: 8 coordinates of 4 bytes from offset 10 end at 42.
constexpr std::size_t kTableOffset = 42;
constexpr double kSystemGammaStep = 0.00787;

std::uint16_t clamped16(double value) {
    // A conversion that yields no value puts 0 in the field.
    return platform::truncateClamped<std::uint16_t>(value).value_or(0);
}

void put16(HdrDataBlock& block, std::size_t offset, std::uint16_t value) {
    block.bytes[offset] = static_cast<std::uint8_t>(value >> 8);
    block.bytes[offset + 1] = static_cast<std::uint8_t>(value & 0xFF);
}

// Takes four bytes. A luminance of 350.25 becomes 350 and 2500, stored as 01 5E 09 C4.
void putLuminance(HdrDataBlock& block, std::size_t offset, float luminance) {
    const float whole = std::trunc(luminance);
    const float fraction = (luminance - whole) * 10000.0F;
    put16(block, offset, clamped16(whole));
    put16(block, offset + 2, clamped16(std::floor(static_cast<double>(fraction) + 0.5)));
}

void putChromaticity(HdrDataBlock& block, std::size_t offset, float coordinate) {
    put16(block, offset, clamped16(std::trunc(coordinate)));
    // Scales the entire coordinate, not just its fraction, which is the same thing below 1. A
    // coordinate of 0.3127 gives 0 and 3127, stored as 00 00 0C 37.
    put16(block, offset + 2, clamped16(std::floor(static_cast<double>(coordinate) * 10000.0 + 0.5)));
}

// Covers the scalar fields; the tone-mapping table entries are not part of this check.
bool isFiniteHdrData(const sHDRData& record) {
    const float values[] = {record.fMinLuminance, record.fPeakLuminance, record.fWhiteX, record.fWhiteY,
                            record.fRedX,         record.fRedY,          record.fGreenX, record.fGreenY,
                            record.fBlueX,        record.fBlueY,         record.fSystemGamma};
    for (const float value : values) {
        if (!std::isfinite(value)) return false;
    }
    return true;
}

void logTablePairs(const HdrDataBlock& block) {
    for (int k = 0; k < kToneMappingPoints; ++k) {
        // Each point takes four bytes, the source nit first and the target nit after it. The log
        // joins the bytes again in the order put16 wrote them.
        const std::uint8_t* source = &block.bytes[kTableOffset + 4 * k];
        const std::uint8_t* target = source + 2;
        platform::log::plain("Source Nit(%d) = [%02x][%02x] = [%d], Target Nit(%d) = [%02x][%02x] = [%d]", k,
                             source[0], source[1], source[0] << 8 | source[1], k, target[0], target[1],
                             target[0] << 8 | target[1]);
    }
}

}  // namespace

std::uint16_t convert2MTKsystemGamma(double systemGamma) {
    return clamped16(std::floor(systemGamma / kSystemGammaStep + 0.5));
}

std::optional<HdrDataBlock> buildHdrDataBlock(const sHDRData& record, std::int32_t maxCll,
                                              std::int32_t transferKind) {
    // The range test relies on the three kinds being consecutive, with PQ clipping lowest and HLG
    // highest.
    if (transferKind < kHdrTransferPqClipping || transferKind > kHdrTransferHlg || !isFiniteHdrData(record)) {
        return std::nullopt;
    }
    const bool hlg = transferKind == kHdrTransferHlg;
    HdrDataBlock block;
    block.length = hlg ? kHdrHlgBlockLength : kHdrPqBlockLength;
    put16(block, 0, hlg ? 0 : clamped16(maxCll));
    putLuminance(block, 2, record.fMinLuminance);
    putLuminance(block, 6, record.fPeakLuminance);
    const float chromaticities[] = {record.fWhiteX, record.fWhiteY, record.fRedX,  record.fRedY,
                                    record.fGreenX, record.fGreenY, record.fBlueX, record.fBlueY};
    for (std::size_t i = 0; i < std::size(chromaticities); ++i) {
        putChromaticity(block, kWhiteOffset + 4 * i, chromaticities[i]);
    }
    // HLG has the gamma code where PQ has its table. The code fills bytes 42 and 43, and the last
    // two of the 46 bytes stay 0 from the block's initialisation.
    if (hlg) {
        put16(block, kTableOffset, convert2MTKsystemGamma(record.fSystemGamma));
        return block;
    }
    // The space after offset 42 is 90 - 42 = 48 bytes, enough for 12 points of 4 bytes. A larger
    // kToneMappingPoints would write past the array unless the block length grew with it.
    for (int k = 0; k < kToneMappingPoints; ++k) {
        put16(block, kTableOffset + 4 * k, clamped16(record.stSourceTable[k].nNit));
        put16(block, kTableOffset + 4 * k + 2, clamped16(record.stTargetTable[k].nNit));
    }
    return block;
}

std::int32_t Kest_VEDU_WriteHDRData_MStar_Quarnet(const sHDRData* record, std::int32_t maxCll,
                                                  std::int32_t transferKind) {
    std::optional<HdrDataBlock> block;
    if (record != nullptr) block = buildHdrDataBlock(*record, maxCll, transferKind);
    if (!block) {
        platform::log::plain("[HDR] No data block for transfer kind %d, MaxCLL %d", transferKind, maxCll);
        return kLutTransferFailed;
    }
    // An HLG block has no nit table, so logging pairs would read unrelated bytes.
    if (transferKind != kHdrTransferHlg) logTablePairs(*block);
    std::int32_t result = kLutTransferFailed;
    // Tries follow each other without a pause, and only the last result survives to be returned
    // when all of them fail.
    for (int attempt = 1; attempt <= kHdrBlockTries; ++attempt) {
        result = Kest_VEDU_Write_HDR_Data_MStar_USB_Quarnet(
            block->bytes.data(), static_cast<std::uint32_t>(transferKind), static_cast<std::uint32_t>(block->length));
        if (result == kMonitorOk) break;
        platform::log::plain("[HDR] Data block try %d of %d failed: %d", attempt, kHdrBlockTries, result);
    }
    return result;
}

}  // namespace tintor
