#pragma once

#include "manager/AppManagerCodes.h"
#include "metrova/MetrovaStatusCodes.h"

// Values several groups of the application manager's calls share.
namespace lumivane::manager {

// What the built-in sensor's measurements write to the calibration control opcode.
inline constexpr int kCalibrationControlOn = 256;
inline constexpr int kCalibrationControlOff = 0;

// An instrument manager's code as the application manager answers it.
inline int managerAnswer(int code) { return code == metrova::kManagerSuccess ? kSuccess : code; }

}  // namespace lumivane::manager
