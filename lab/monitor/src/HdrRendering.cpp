/*
 * Turns an internal HDR test pattern into light for each channel and then into shares of the
 * panel's drive. findHdrBlock picks the block that belongs to a pattern, and hdrPatternLight takes
 * that block, or null when there is none, and follows either the HLG path or the PQ path.
 * hdrDriveShares then places the light within the panel's range from black to peak.
 */
#include "lab/monitor/HdrRendering.h"

#include <algorithm>
#include <vector>

#include "lab/monitor/HdrTransferFunctions.h"

namespace lab {

namespace {

constexpr int kPqClippingKind = 1;
constexpr int kPqSignalKind = 2;
constexpr int kHlgKind = 3;

constexpr std::uint16_t kPqClippingHeader = 6;
constexpr std::uint16_t kPqSignalHeader = 14;
constexpr std::uint16_t kHlgHeader = 22;

// The BT.2100 reference display an uncalibrated monitor assumes for HLG.
constexpr double kReferencePeak = 1000.0;
constexpr double kReferenceSystemGamma = 1.2;

Rgb eachChannel(Rgb value, const auto& function) {
    return {function(value.red), function(value.green), function(value.blue)};
}

}  // namespace

std::uint16_t hdrBlockHeaderOfKind(int kind) {
    switch (kind) {
        case kPqClippingKind: return kPqClippingHeader;
        case kPqSignalKind: return kPqSignalHeader;
        case kHlgKind: return kHlgHeader;
        default: return 0;
    }
}

// The first match wins, and the pointer refers into the caller's blocks, so it lasts only as long
// as they do. An HLG pattern matches on the header alone; a PQ pattern also needs maxCll to equal
// its level.
const transfers::HdrBlock* findHdrBlock(std::span<const transfers::HdrBlock> blocks, const InternalPattern& pattern) {
    const std::uint16_t header = hdrBlockHeaderOfKind(pattern.kind);
    const bool isHlg = pattern.kind == kHlgKind;
    const auto found = std::find_if(blocks.begin(), blocks.end(), [&](const transfers::HdrBlock& block) {
        return block.header == header && (isHlg || block.maxCll == pattern.level);
    });
    return found == blocks.end() ? nullptr : &*found;
}

// Linear between neighbouring points and flat outside them. With points (100, 80) and (200, 120),
// a source of 150 gives t = 0.5 and 100 nits, a source of 250 gives 120 and a source of 50 gives
// 80. An empty table changes nothing.
double toneMappedLuminance(std::span<const transfers::NitPair> table, double sourceLuminance) {
    if (table.empty()) return sourceLuminance;
    std::vector<transfers::NitPair> points(table.begin(), table.end());
    // The stable sort keeps points with equal sourceNits in table order, so from that luminance
    // upwards the last of them counts.
    std::stable_sort(points.begin(), points.end(),
                     [](const auto& a, const auto& b) { return a.sourceNits < b.sourceNits; });
    // The first point above the luminance; the one before it is the last at or below it.
    const auto above = std::upper_bound(points.begin(), points.end(), sourceLuminance,
                                        [](double value, const auto& point) { return value < point.sourceNits; });
    if (above == points.begin()) return points.front().targetNits;
    const auto& low = *(above - 1);
    if (above == points.end()) return low.targetNits;
    // The divisor is above zero: low lies at or below the luminance and above lies strictly over
    // it.
    const double t = (sourceLuminance - low.sourceNits) / (above->sourceNits - low.sourceNits);
    return low.targetNits + t * (static_cast<double>(above->targetNits) - low.targetNits);
}

Rgb hdrPatternLight(const InternalPattern& pattern, const transfers::HdrBlock* block, PanelLightRange range) {
    if (pattern.kind == kHlgKind) {
        const double gamma =
            block != nullptr && block->systemGammaCode ? hdr::hlgSystemGammaOfCode(*block->systemGammaCode) : 0.0;
        // A block with a system gamma of 0 cannot be rendered; it shows as if none was received.
        if (gamma <= 0.0) return hdr::hlgDisplayLight(pattern.signal, kReferenceSystemGamma, kReferencePeak, 0.0);
        return hdr::hlgDisplayLight(pattern.signal, gamma, range.peak, range.black);
    }
    const std::span<const transfers::NitPair> table =
        block != nullptr ? std::span<const transfers::NitPair>(block->toneMapping)
                         : std::span<const transfers::NitPair>();
    // PQ light is absolute, so the panel's range plays no part until hdrDriveShares clips to it.
    return eachChannel(pattern.signal,
                       [&](double signal) { return toneMappedLuminance(table, hdr::pqLuminance(signal)); });
}

Rgb hdrDriveShares(Rgb light, PanelLightRange range) {
    const double span = range.peak - range.black;
    return eachChannel(light, [&](double channel) {
        // For a range of 0 to 500, light of 250 gives 0.5 and light of 1000 is cut to 1. A range
        // without width gives 0 instead of a division by zero.
        return span > 0.0 ? std::clamp((channel - range.black) / span, 0.0, 1.0) : 0.0;
    });
}

}  // namespace lab
