#pragma once

#include <array>

#include "manager/SensorCorrectionRecords.h"

namespace lumivane::manager {

// The largest ADC value the sensor's replies carry: a 24-bit whole part.
inline constexpr double kLargestAdcValue = 16777216.0;

// XYZ from the built-in sensor's ADC values: both offset triples are taken
// off each value, then the matrix is applied.
std::array<double, 3> correctedMeasurement(const S_CORRECTION_MATRIX& matrix, const std::array<double, 3>& adc);

// Whether the 15 values correct every ADC reading the sensor can give to
// finite numbers: each one finite and no product or sum beyond the double range.
bool correctsFinitely(const std::array<double, S_CORRECTION_MATRIX::kElementCount>& values);

// Whether a corrected reading is one a measurement hands on: finite, with a
// luminance Y of 0 or more.
bool isColorimeterReading(const std::array<double, 3>& xyz);

}  // namespace lumivane::manager
