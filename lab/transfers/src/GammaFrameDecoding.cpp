/*
 * Converts the data words of a frame into table entries, by a rule chosen from the frame's family
 * alone.
 */
#include "GammaFrameDecoding.h"

namespace lab::transfers {
namespace {

std::vector<std::uint16_t> sumDifferences(const std::vector<std::uint16_t>& data) {
    std::vector<std::uint16_t> samples;
    samples.reserve(data.size());
    // The sum starts at 0, so the first word acts as the starting value: 100, 0xFFFE, 5 gives 100,
    // 98, 103. Entries keep the low 16 bits of the sum.
    int running = 0;
    for (const std::uint16_t word : data) {
        running += static_cast<std::int16_t>(word);
        samples.push_back(static_cast<std::uint16_t>(running));
    }
    return samples;
}

}  // namespace

std::vector<std::uint16_t> decodeGammaFrameData(GammaFrameFamily family, const std::vector<std::uint16_t>& data) {
    switch (family) {
    case GammaFrameFamily::NovatekDeltas:
    case GammaFrameFamily::QuarnetDeltas:
    case GammaFrameFamily::MStarDeltas:
        return sumDifferences(data);
    case GammaFrameFamily::RealtekPre:
        // The data must not be empty, since end() - 1 needs an element. A received frame of this
        // family has 130 words and leaves 129 entries.
        return {data.begin(), data.end() - 1};
    default:
        return data;
    }
}

}  // namespace lab::transfers
