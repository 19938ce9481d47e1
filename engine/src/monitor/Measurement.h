#pragma once

#include <cstdint>

#include "tintor/TintorExport.h"

// Instrument readings of the patch on the screen, with the plausibility rules
// that reject a reading the calibration must not use.
namespace tintor {

// Y of the last accepted reading.
extern double g_dPrevY;

extern "C" {
// One reading (or the median of three in fine measurement): 0, or -1 when rejected.
TINTOR_EXPORT std::int32_t Kest_VEDU_MeasureSensor(double* x, double* y, double* z);
// One reading of a reference sensor, without plausibility checks; always 0.
TINTOR_EXPORT std::int32_t Kest_VEDU_MeasureReferenceSensor(double* x, double* y, double* z);
}

}  // namespace tintor
