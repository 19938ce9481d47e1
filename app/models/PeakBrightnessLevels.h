#pragma once

#include <cstdint>
#include <optional>

#include "models/MonitorModelInformation.h"

// The HDR peak-brightness levels: the option a target stores, its title key,
// the set it belongs to and the 16-bit code exchanged with the monitor (low
// byte 0 normal, 1 high, 2 very high; 0x100 marks the extended range).
namespace app::models {

struct PeakBrightnessLevel {
    std::int32_t option;       // PeakBrightnessOPTION
    const char* titleKey;
    bool extended;
    std::uint16_t code;
    int item;                  // pop-up item of the HDR tab (1 normal, 2 high, 3 very high)
    int kneeTable;             // row of the model's knee and clip table
};

inline constexpr PeakBrightnessLevel kPeakBrightnessLevels[] = {
    {PEAK_BRIGHTNESS_NORMAL, "T_NORMAL", false, 0x000, 1, 0},
    {PEAK_BRIGHTNESS_HIGH, "T_HIGH", false, 0x001, 2, 1},
    {PEAK_BRIGHTNESS_EXTENDED_NORMAL, "T_NORMAL", true, 0x100, 1, 0},
    {PEAK_BRIGHTNESS_EXTENDED_HIGH, "T_HIGH", true, 0x101, 2, 1},
    {PEAK_BRIGHTNESS_EXTENDED_VERY_HIGH, "T_VERY_HIGH", true, 0x102, 3, 2},
};

inline constexpr std::uint16_t kVeryHighCode = 0x102;
// The codes that bring a monitor's range in line with the extended-levels preference.
inline constexpr std::uint16_t kExtendedHighCode = 0x101;
inline constexpr std::uint16_t kStandardHighCode = 0x001;

// The level a code read from the monitor stands for; nothing for an unknown code.
inline std::optional<PeakBrightnessLevel> levelForCode(std::uint16_t code) {
    for (const PeakBrightnessLevel& level : kPeakBrightnessLevels) {
        if (level.code == code) return level;
    }
    return std::nullopt;
}

// The level of a stored option; nothing for an option outside the table.
inline std::optional<PeakBrightnessLevel> levelForOption(std::int32_t option) {
    for (const PeakBrightnessLevel& level : kPeakBrightnessLevels) {
        if (level.option == option) return level;
    }
    return std::nullopt;
}

// The target luminance of a level in the model's table; 0 when the table lacks it.
inline std::int32_t levelTarget(const T_S_MONITOR_MODEL_INFORMATION& model, std::int32_t option) {
    const auto& table = model.stPeakBrightnessInfo.dTargetPeakBrightness;
    const auto found = table.find(static_cast<PeakBrightnessOPTION>(option));
    return found == table.end() ? 0 : found->second;
}

}  // namespace app::models
