#pragma once

#include <cstdint>

#include "lut3d/GamutRecords.h"
#include "lut3d/MatrixArithmetic.h"

// The colour matrix that makes the measured panel show a target gamut.
namespace tintor {

// Chromaticity x, y of a reading; false when it carries no light.
bool chromaticityOf(double X, double Y, double Z, double& x, double& y);

// M = Mp⁻¹ · Mt, Mp and Mt being the RGB-to-XYZ matrices of the panel (its
// full-level readings less black) and of the target, each scaled to its white.
// M maps a target RGB triple to the panel RGB triple that shows the same
// colour. When the largest row sum of M reaches 0.95 it is scaled down to 0.95;
// with keepDiagonal only the six off-diagonal elements are scaled.
// Writes the nine elements, row-major, and returns 0; kGamutMappingFailed,
// writing nothing, when the readings or targets give no matrix (a patch
// without light, a white with y ≤ 0, collinear primaries, a white on the edge
// of the gamut, values that are not finite).
std::int32_t Kest_Standard_Algorithm_GamutMapping_Kest_Zeltra(double* matrix, bool keepDiagonal,
                                                              S_GAMUT_MEASUREMENT measurement, S_GAMUT_TARGET target);

// The algorithm above into a matrix record.
std::int32_t computeGamutMatrix(S_MATRIX3X3& matrix, bool keepDiagonal, const S_GAMUT_MEASUREMENT& measurement,
                                const S_GAMUT_TARGET& target);

}  // namespace tintor
