#pragma once

#include <cstdint>

// The step that puts the monitor into calibration state before a ready-made LUT
// is sent. It is the calibration-control command of the monitor state layer;
// until that command is linked in here, the step reports failure (-5), so no
// LUT is ever sent to a monitor that was not prepared for it.
namespace tintor::monitor {

using CalibrationStateEntry = std::int32_t (*)();

std::int32_t enterCalibrationStateForLutFile();

// Installs the command; nullptr restores the failing stand-in. Answers the previous one.
CalibrationStateEntry setCalibrationStateEntry(CalibrationStateEntry entry);

}  // namespace tintor::monitor
