#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "tintor/ResultRecords.h"
#include "tintor/RunRecords.h"

namespace app::facade {

// The reference a preview target is compared with: 200 cd/m2, 6500 K, gamma 2.2.
inline constexpr _SMOCAParamSet kPreviewReference{200.0F, 6500.0F, 2.2F};

// One look-up table per channel (red, green, blue) that maps an 8-bit sample
// of the picture to how it looks at the target.
struct PreviewTables {
    std::array<std::array<std::uint8_t, 256>, 3> channel{};
};

// The tables for `target` against `reference`, with both brightnesses scaled by
// the monitor's brightness range (minimum / maximum) and capped at 240 cd/m2.
// Nothing for a negative or non-numeric brightness or colour temperature, a
// gamma below 0 or not a number, or no range or one whose maximum is 0. Every
// table value is kept within 0..255, whatever the target.
std::optional<PreviewTables> makePreviewTables(const _SMOCAParamSet& target, const _SMOCAParamSet& reference,
                                               const std::optional<BrightnessRangeInfo>& range);

}  // namespace app::facade
