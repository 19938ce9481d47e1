#pragma once

#include <cstdint>

namespace tintor {

// Chromaticity of the daylight locus at a colour temperature (K); writes x and y.
std::int32_t Kest_VEDU_CCT2xy(double* x, double* y, double temperature);

// Correlated colour temperature (K) of a chromaticity.
double Kest_VEDU_CalculateCT(double x, double y);

}  // namespace tintor
