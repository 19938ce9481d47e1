#pragma once

#include <cstdint>
#include "tintor/TintorExport.h"

// Whether the instrument's sensor sits on the screen: white and black readings
// must differ by at least 50 (summed absolute X, Y, Z differences).
namespace tintor {

constexpr std::int32_t kSensorOffScreen = 0;
constexpr std::int32_t kSensorOnScreen = 1;
constexpr std::int32_t kSensorMeasurementFailed = 3;

// The in-run check of the calibration and validation runs: 1, 0 or 3.
extern "C" TINTOR_EXPORT std::int32_t funcCheckCalibratorPosition();

// The validation variant (nothing calls it): true when the sensor is on the screen.
bool CheckCalibratorPositionForValidation();

// White, then black, through the position-check slot; shared by the detached check.
std::int32_t checkSensorOnScreen();

}  // namespace tintor
