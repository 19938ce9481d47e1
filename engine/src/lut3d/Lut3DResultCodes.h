#pragma once

#include <cstdint>

// Results of the 3D LUT calibration.
namespace tintor {

// A reading failed.
inline constexpr std::int32_t kLut3DReadingFailed = -71;
// The calibration or the transfer of the LUT failed.
inline constexpr std::int32_t kLut3DCalibrationFailed = -72;

}  // namespace tintor
