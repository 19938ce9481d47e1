/*
 * Reads an HDR block at fixed byte offsets, with all numbers stored high byte first. Both curves
 * share the first 42 bytes; after them comes either one gamma code or a list of tone mapping
 * pairs.
 */
#include "HdrBlockDecoding.h"

namespace lab::transfers {
namespace {

constexpr std::size_t kToneMappingPairs = 12;
constexpr double kFractionScale = 10000.0;

std::uint16_t bigEndianWord(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::uint16_t>((bytes[offset] << 8) | bytes[offset + 1]);
}

// A whole part and a fraction in ten-thousandths, two words each.
double splitNumber(std::span<const std::uint8_t> bytes, std::size_t offset) {
    // Bytes 0x00 0x00 0x0C 0x37 give 0 + 3127 / 10000 = 0.3127.
    return bigEndianWord(bytes, offset) + bigEndianWord(bytes, offset + 2) / kFractionScale;
}

Chromaticity chromaticityAt(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return {splitNumber(bytes, offset), splitNumber(bytes, offset + 4)};
}

}  // namespace

std::optional<HdrBlock> decodeHdrBlock(std::uint16_t header, std::span<const std::uint8_t> bytes) {
    const bool isHlg = header == kHlgHeader;
    // The readers below do no bounds checks, so the exact size must be settled first.
    if (bytes.size() != (isHlg ? kHlgBlockBytes : kPqBlockBytes)) return std::nullopt;
    HdrBlock block;
    block.header = header;
    block.bytes.assign(bytes.begin(), bytes.end());
    block.maxCll = bigEndianWord(bytes, 0);
    block.minLuminance = splitNumber(bytes, 2);
    block.peakLuminance = splitNumber(bytes, 6);
    block.white = chromaticityAt(bytes, 10);
    block.red = chromaticityAt(bytes, 18);
    block.green = chromaticityAt(bytes, 26);
    block.blue = chromaticityAt(bytes, 34);
    if (isHlg) {
        // The HLG fields end at byte 43; the last two bytes of the 46 are kept only in
        // block.bytes.
        block.systemGammaCode = bigEndianWord(bytes, 42);
        return block;
    }
    for (std::size_t k = 0; k < kToneMappingPairs; ++k) {
        // Twelve pairs of 4 bytes from offset 42 end exactly at byte 90, the PQ block size.
        // Changing the pair count means changing that size too.
        block.toneMapping.push_back({bigEndianWord(bytes, 42 + 4 * k), bigEndianWord(bytes, 44 + 4 * k)});
    }
    return block;
}

}  // namespace lab::transfers
