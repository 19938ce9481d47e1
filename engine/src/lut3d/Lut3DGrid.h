#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

// The 17 × 17 × 17 node grid of the monitor's 3D LUT: per channel the codes
// 0, 16, …, 240 and 255 (in place of 256); node index b + 17·g + 289·r.
namespace tintor::lut3d {

inline constexpr std::int32_t kLevels = 17;
inline constexpr std::int32_t kNodeCount = kLevels * kLevels * kLevels;
inline constexpr std::int32_t kLevelStep = 16;
inline constexpr std::int32_t kTopCode = 255;

// The codes of the coarser grids of five and nine levels per channel.
inline constexpr std::array<std::int32_t, 5> kFiveLevels = {0, 64, 128, 192, 255};
inline constexpr std::array<std::int32_t, 9> kNineLevels = {0, 32, 64, 96, 128, 160, 192, 224, 255};

// The code of grid level i (0..16).
constexpr std::int32_t levelCode(std::int32_t level) { return std::min(kLevelStep * level, kTopCode); }

constexpr std::int32_t nodeIndex(std::int32_t red, std::int32_t green, std::int32_t blue) {
    return blue + kLevels * green + kLevels * kLevels * red;
}

// The grid level whose code is `code`; nothing for a code off the grid.
constexpr std::optional<std::int32_t> levelOfCode(std::int32_t code) {
    if (code == kTopCode) return kLevels - 1;
    if (code < 0 || code > levelCode(kLevels - 2) || code % kLevelStep != 0) return std::nullopt;
    return code / kLevelStep;
}

// The node index of a code triple; nothing when a code is off the grid.
constexpr std::optional<std::int32_t> nodeIndexOfCodes(std::int32_t red, std::int32_t green, std::int32_t blue) {
    const auto r = levelOfCode(red), g = levelOfCode(green), b = levelOfCode(blue);
    if (!r || !g || !b) return std::nullopt;
    return nodeIndex(*r, *g, *b);
}

}  // namespace tintor::lut3d
