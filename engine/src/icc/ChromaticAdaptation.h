#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "tintor/TintorExport.h"

// Bradford adaptation to the D50 connection-space white, and the single-precision
// 3×3 inverse the profile builder and reader use.
namespace tintor {

inline constexpr std::int32_t kSingularMatrix = -1;

// XYZ of the D50 connection-space white.
inline constexpr std::array<double, 3> kD50White = {0.9642, 1.0, 0.82491};

// A = M⁻¹ · diag(D/S) · M with S = M · source white, D = M · D50; row by row.
// Nothing when the white is not finite or has no cone response (A would be singular).
std::optional<std::array<float, 9>> bradfordToD50(const std::array<float, 3>& sourceWhite);

// The inverse of a row-major 3×3 matrix; nothing when it is singular or not finite.
std::optional<std::array<float, 9>> invertFloatMatrix(const std::array<float, 9>& matrix);

extern "C" {
// bradfordToD50 into `matrix`: 0, or kSingularMatrix with the matrix all zeros.
TINTOR_EXPORT std::int32_t Kest_VEDU_chromAdaptMatrix_wXYZ(const float* sourceWhite, float* matrix);
// The same for the daylight white of a colour temperature (K).
TINTOR_EXPORT std::int32_t Kest_VEDU_chromAdaptMatrix(float* matrix, float colorTemperature);
// invertFloatMatrix into `inverse`: 0, or kSingularMatrix with the inverse all zeros.
TINTOR_EXPORT std::int32_t InverseMatrix(const float* matrix, float* inverse);
}

}  // namespace tintor
