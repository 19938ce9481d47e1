#pragma once

#include <array>

#include "manager/SensorCorrectionRecords.h"

namespace lumivane::manager {

// XYZ from the built-in sensor's ADC values: both offset triples are taken
// off each value, then the matrix is applied.
std::array<double, 3> correctedMeasurement(const S_CORRECTION_MATRIX& matrix, const std::array<double, 3>& adc);

}  // namespace lumivane::manager
