#pragma once

#include <cstdint>

#include "tintor/TintorExport.h"

// Bradford adaptation to the D50 connection-space white, and the single-precision
// 3×3 inverse the profile builder and reader use.
namespace tintor {

extern "C" {
// A = M⁻¹ · diag(D/S) · M with S = M · source white, D = M · D50; row by row.
TINTOR_EXPORT void Kest_VEDU_chromAdaptMatrix_wXYZ(const float* sourceWhite, float* matrix);
// The same for the daylight white of a colour temperature (K).
TINTOR_EXPORT void Kest_VEDU_chromAdaptMatrix(float* matrix, float colorTemperature);
// Inverse of a row-major 3×3 matrix; a singular matrix gives the identity. Returns 0.
TINTOR_EXPORT std::int32_t InverseMatrix(const float* matrix, float* inverse);
}

}  // namespace tintor
