#pragma once

#include <cstdint>

// The step that puts the monitor into calibration state before a ready-made LUT
// is sent: the calibration-control command `Kest_VEDU_InitCalibration`, which
// tests may replace.
namespace tintor::monitor {

using CalibrationStateEntry = std::int32_t (*)();

std::int32_t enterCalibrationStateForLutFile();

// Installs the command; nullptr installs one that always fails (-5). Answers the previous one.
CalibrationStateEntry setCalibrationStateEntry(CalibrationStateEntry entry);

}  // namespace tintor::monitor
