/*
 * Turns the working 3D LUT into the monitor's stream of sign-and-magnitude delta words, reordering
 * the nodes on the way.
 */
#include "lut3d/MStarDeltaLut.h"

#include <algorithm>

namespace tintor {

namespace {

constexpr std::int32_t kLargestDelta = 255;
constexpr std::uint16_t kNegativeDelta = 0x200;

}  // namespace

std::uint16_t convertDeltaRGBMStar(std::int32_t difference) {
    const std::int32_t held = std::clamp(difference, -kLargestDelta, kLargestDelta);
    // A difference of 10 gives 20, -10 gives 20 | 0x200 = 0x214, and -300 is held at -255 and
    // gives 510 | 0x200 = 0x3FE. The largest magnitude, 510, stays below the sign bit.
    const auto magnitude = static_cast<std::uint16_t>((held < 0 ? -held : held) * 2);
    return held < 0 ? static_cast<std::uint16_t>(magnitude | kNegativeDelta) : magnitude;
}

void packMStarDeltaLut(const Lut3DNodeArray& lut, MStarDeltaLut& words) {
    std::size_t next = 0;
    for (std::int32_t b = 0; b < lut3d::kLevels; ++b) {
        for (std::int32_t g = 0; g < lut3d::kLevels; ++g) {
            for (std::int32_t r = 0; r < lut3d::kLevels; ++r) {
                // The node array runs blue fastest but the words red fastest, so the index is
                // computed per node: the second node sent is (1, 0, 0), at index 289.
                const S_3DLUT_NODE& node = lut[static_cast<std::size_t>(lut3d::nodeIndex(r, g, b))];
                words[next++] = convertDeltaRGBMStar(node.stOut.iRed - node.nInR);
                words[next++] = convertDeltaRGBMStar(node.stOut.iGreen - node.nInG);
                words[next++] = convertDeltaRGBMStar(node.stOut.iBlue - node.nInB);
            }
        }
    }
}

}  // namespace tintor
