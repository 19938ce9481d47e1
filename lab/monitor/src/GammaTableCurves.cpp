/*
 * Turns received 1D gamma tables into curves the colour pipeline can apply, and builds the table a
 * scaler starts with. For each table family, entryInput says which input signal an entry belongs
 * to and tableTop which word means full output. knotsOf joins the two into knots, and the stage
 * interpolates linearly between them. The default table is built from the same two functions, so
 * it reads back as a straight line apart from rounding.
 */
#include "lab/monitor/GammaTableCurves.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "SignalCodes.h"

namespace lab {

namespace {

using transfers::GammaFrameFamily;
using transfers::GammaTable;

constexpr std::uint16_t kStmMainTable = 1;
constexpr std::uint16_t kRealtekWordsEndWord = 256;  // the end word after the 256 codes

// The PCM post table's first 79 positions spread over codes 0 to 3; from code 3
// on every code step takes four positions, so code 255 sits at position 1087;
// the positions after it repeat code 255.
constexpr std::size_t kPcmStartPositions = 79;
constexpr double kPcmStartCodes = 3.0;
constexpr double kPcmPositionsPerCode = 4.0;

// For example, position 83 is code 3 + (83 - 79) / 4 = 4.
double pcmPositionCode(std::size_t position) {
    const double p = static_cast<double>(position);
    if (position < kPcmStartPositions) return kPcmStartCodes * p / static_cast<double>(kPcmStartPositions);
    const double code = kPcmStartCodes + (p - static_cast<double>(kPcmStartPositions)) / kPcmPositionsPerCode;
    return std::min(code, kTopCode);
}

// Knots of one channel: input signal and output share, rising in input.
using Knots = std::vector<std::pair<double, double>>;

class GammaCurveStage : public IProcessingStage {
public:
    // Each channel needs at least one knot, as interpolate reads the last one unchecked; knotsOf
    // sees to that.
    explicit GammaCurveStage(std::array<Knots, 3> channels) : m_channels(std::move(channels)) {}

    Rgb apply(Rgb signal) const override {
        return {interpolate(m_channels[0], signal.red), interpolate(m_channels[1], signal.green),
                interpolate(m_channels[2], signal.blue)};
    }

private:
    static double interpolate(const Knots& knots, double input) {
        const double x = std::clamp(input, 0.0, 1.0);
        // Finds the first knot at or above x, which needs the knots sorted by input. An exact hit
        // gives that knot's own output.
        const auto above = std::lower_bound(knots.begin(), knots.end(), x,
                                            [](const auto& knot, double value) { return knot.first < value; });
        // Past the last knot, as with a short table, the curve stays level.
        if (above == knots.end()) return knots.back().second;
        if (above == knots.begin()) return above->second;
        const auto below = std::prev(above);
        const double span = above->first - below->first;
        if (span <= 0.0) return above->second;
        return below->second + (above->second - below->second) * (x - below->first) / span;
    }

    std::array<Knots, 3> m_channels;
};

Knots knotsOf(const GammaTable& table, int channel, int scalerType) {
    const auto& entries = table.channels[static_cast<std::size_t>(channel)];
    const double top = tableTop(table.family, scalerType);
    Knots knots;
    knots.reserve(entries.size() + 1);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The end word is not a curve point; as entry 256 it would land at 256/255, beyond full
        // signal.
        if (table.family == GammaFrameFamily::RealtekWords && i >= kRealtekWordsEndWord) break;
        const double input = entryInput(table.family, i, entries.size());
        // Keeps the inputs strictly rising. The PCM positions that repeat code 255 all give input
        // 1.0, so the first of them counts and the rest are dropped.
        if (!knots.empty() && input <= knots.back().first) continue;
        knots.emplace_back(input, entries[i] / top);
    }
    // The delta families start at an input above 0, so the curve gets a black point to start from.
    // This also leaves one knot for a table without entries.
    if (knots.empty() || knots.front().first > 0.0) knots.insert(knots.begin(), {0.0, 0.0});
    return knots;
}

}  // namespace

// The default table must land in the block mainGammaBlock names: type 13 gets the Stm main table
// and so block A, the other types a family that falls through to C.
GammaBlock gammaBlockOf(const GammaTable& table) {
    if (table.family == GammaFrameFamily::RealtekPre) return GammaBlock::A;
    if (table.family == GammaFrameFamily::Stm && table.tableHeader == kStmMainTable) return GammaBlock::A;
    return GammaBlock::C;
}

GammaBlock mainGammaBlock(int scalerType) { return scalerType == 13 ? GammaBlock::A : GammaBlock::C; }

std::uint32_t tableTop(GammaFrameFamily family, int scalerType) {
    switch (family) {
        case GammaFrameFamily::RealtekWords:
        case GammaFrameFamily::RealtekPre: return 65535;
        case GammaFrameFamily::NovatekDeltas: return 1023;
        case GammaFrameFamily::MStarDeltas: return 4095;
        // The same family carries 14-bit words on scaler type 21 and 12-bit words elsewhere, which
        // is why the scaler type is passed along.
        case GammaFrameFamily::MStarUncompressed: return scalerType == 21 ? 16383 : 4095;
        case GammaFrameFamily::QuarnetDeltas:
        case GammaFrameFamily::QuarnetUncompressed:
        case GammaFrameFamily::RealtekPostOcg:
        case GammaFrameFamily::RealtekPostPcm:
        case GammaFrameFamily::Stm: return 16383;
    }
    return 16383;
}

// The input is relative to code 255 and may exceed 1: entry 1023 at four entries per code gives
// 255.75/255.
double entryInput(GammaFrameFamily family, std::size_t index, std::size_t count) {
    const double i = static_cast<double>(index);
    switch (family) {
        case GammaFrameFamily::RealtekWords:
        case GammaFrameFamily::QuarnetUncompressed: return i / kTopCode;
        case GammaFrameFamily::NovatekDeltas:
        // Each entry stands for the last of eight codes: entry 0 is code 7, entry 31 is code 8 x
        // 31 + 7 = 255.
        case GammaFrameFamily::QuarnetDeltas: return (8.0 * i + 7.0) / kTopCode;
        // Entry 4i is code i; the last sample (entry 1023) is code 255's.
        case GammaFrameFamily::MStarDeltas: return index + 1 == count ? 1.0 : (8.0 * i + 7.0) / 4.0 / kTopCode;
        case GammaFrameFamily::MStarUncompressed:
        case GammaFrameFamily::RealtekPostOcg:
        case GammaFrameFamily::Stm: return i / 4.0 / kTopCode;
        // Entries are two codes apart; the last one is pinned to full signal whatever the count.
        case GammaFrameFamily::RealtekPre: return index + 1 == count ? 1.0 : 2.0 * i / kTopCode;
        case GammaFrameFamily::RealtekPostPcm: return pcmPositionCode(index) / kTopCode;
    }
    return 0.0;
}

GammaTable defaultGammaTable(int scalerType) {
    GammaTable table;
    std::size_t count = 1024;
    switch (scalerType) {
        case 6:
            table.family = GammaFrameFamily::QuarnetUncompressed;
            table.tableHeader = 4;
            count = 256;
            break;
        case 9:
            table.family = GammaFrameFamily::RealtekPostOcg;
            table.tableHeader = 4;
            count = 1025;
            break;
        case 13:
            table.family = GammaFrameFamily::Stm;
            table.tableHeader = kStmMainTable;
            break;
        case 18:
        case 19:
            table.family = GammaFrameFamily::NovatekDeltas;
            table.tableHeader = 68;
            count = 32;
            break;
        default:
            table.family = GammaFrameFamily::MStarUncompressed;
            table.tableHeader = 4;
            break;
    }
    const double top = tableTop(table.family, scalerType);
    std::vector<std::uint16_t> entries(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Without the limit, entry 1024 of the 1025-entry table would be code 256 and come out as
        // 16447, above the top of 16383.
        const double input = std::min(entryInput(table.family, i, count), 1.0);
        entries[i] = static_cast<std::uint16_t>(std::lround(input * top));
    }
    table.channels = {entries, entries, entries};
    return table;
}

// Null when a channel is empty, which the pipeline treats as no stage. The scaler type must be the
// one the table was made for: 4095 is full output in a 12-bit table but about a quarter in a
// 14-bit one.
std::shared_ptr<const IProcessingStage> makeGammaStage(const GammaTable& table, int scalerType) {
    for (const auto& channel : table.channels) {
        if (channel.empty()) return nullptr;
    }
    return std::make_shared<GammaCurveStage>(std::array<Knots, 3>{
        knotsOf(table, 0, scalerType), knotsOf(table, 1, scalerType), knotsOf(table, 2, scalerType)});
}

}  // namespace lab
