#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "color/ColorRecords.h"
#include "lut3d/InterpolationUtility.h"
#include "lut3d/Lut3DRecords.h"
#include "tintor/TintorExport.h"

// The grids of the oscillation calibration: filling the 17-level grid from the
// corrected 9-level grid, and choosing the sub-cubes whose inner points are
// corrected again.
namespace tintor {

// The colour difference reached per grid point, by key.
using DeltaEMap = std::map<std::string, double>;

// Side of the sub-cubes of the 9-level grid.
inline constexpr std::int32_t kOscillationSubCubeSide = 32;

// The nearest integer of v with halves going up: floor(v) + 1 when v − floor(v)
// is at least 0.5, else floor(v). NaN gives 0; beyond the int32 range the
// nearest limit.
extern "C" TINTOR_EXPORT std::int32_t round_float(float value);

// For every code (i·levelStep, j·levelStep, k·levelStep) with i, j, k in
// 0..lastLevel (red outermost, each held to 0..255) that the map does not hold:
// the interpolation of the eight corners of its cell of `cellStep`
// (FindCubeVertex), each component round_float'ed and held to 0..255, is stored
// in place, so later codes see earlier ones. A corner the map lacks is inserted
// with 0, 0, 0 and counts so; a code whose cell has no extent in a channel, or
// that the tricubic placeholder leaves, gets 0, 0, 0. 1; 0, with the map
// unchanged, for a kind the factory does not make or a cell step that is not
// positive.
extern "C" TINTOR_EXPORT std::int32_t InterpolateData(Lut3DMap& map, INTERPOLATE_ALGORITHM algorithm,
                                                      std::int32_t cellStep, std::int32_t levelStep,
                                                      std::int32_t lastLevel);

// The mean colour difference of the eight corners (r, g, b) + {0, 32}³ (held to
// 0..255) of a sub-cube; a corner the map lacks is stored with 0.0 and counts so.
extern "C" TINTOR_EXPORT double getAverageDeltaE(DeltaEMap& deltaE, std::int32_t r, std::int32_t g, std::int32_t b);

// Appends the 19 points of the sub-cube's 3 × 3 × 3 lattice {0, 16, 32} other
// than its corners, each held to 0..255, in the fixed offset order; codes
// already listed stay listed twice.
extern "C" TINTOR_EXPORT void AddExtraPoints(std::vector<_SMCColorRGB>& list, std::int32_t r, std::int32_t g,
                                             std::int32_t b);

// Over the 512 sub-cubes of the 9-level grid (origins 0, 32, ..., 224; red
// outermost): every sub-cube whose average corner colour difference lies
// strictly above the halfway point between the mean and the largest average
// gets its extra points. Always 0.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_Find_SubCube_Points(std::vector<_SMCColorRGB>& list, DeltaEMap& deltaE);

}  // namespace tintor
