#pragma once

#include <cstdint>

// Values written to the calibration-control register (0xE4).
namespace lab {

inline constexpr std::uint16_t kColorEngineOff = 0;
inline constexpr std::uint16_t kColorEngineOn = 1;
inline constexpr std::uint16_t kControlModeOn = 2;
inline constexpr std::uint16_t kControlModeOff = 3;
inline constexpr std::uint16_t kBeforeSetting = 6;
inline constexpr std::uint16_t kAfterSetting = 7;
inline constexpr std::uint16_t kCancel = 8;

}  // namespace lab
