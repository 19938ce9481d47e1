#pragma once

#include <cstdint>
#include <optional>

#include "models/MonitorModelInformation.h"

// The HDR tab's peak-brightness levels: the option stored in the target, the
// title key, the set it belongs to and the 16-bit code exchanged with the monitor.
namespace app::lut3d_hdr {

struct PeakBrightnessLevel {
    std::int32_t option;       // PeakBrightnessOPTION
    const char* titleKey;
    bool extended;
    std::uint16_t code;
    int item;                  // pop-up item (1 normal, 2 high, 3 very high)
    int kneeTable;             // row of the model's knee and clip table
};

inline constexpr PeakBrightnessLevel kPeakBrightnessLevels[] = {
    {1, "T_NORMAL", false, 0x000, 1, 0},
    {2, "T_HIGH", false, 0x001, 2, 1},
    {3, "T_NORMAL", true, 0x100, 1, 0},
    {4, "T_HIGH", true, 0x101, 2, 1},
    {5, "T_VERY_HIGH", true, 0x102, 3, 2},
};

inline constexpr std::uint16_t kVeryHighCode = 0x102;
// The codes that bring a monitor's range in line with the extended-levels preference.
inline constexpr std::uint16_t kExtendedHighCode = 0x101;
inline constexpr std::uint16_t kStandardHighCode = 0x001;

// The level a code read from the monitor stands for; nothing for an unknown code.
std::optional<PeakBrightnessLevel> levelForCode(std::uint16_t code);
// The target luminance of a level in the model's table; 0 when the table lacks it.
std::int32_t levelTarget(const models::T_S_MONITOR_MODEL_INFORMATION& model, std::int32_t option);
// The code that aligns a monitor's range with the preference, when it does not fit it.
std::optional<std::uint16_t> alignmentCode(std::uint16_t code, bool extendedSet);

}  // namespace app::lut3d_hdr
