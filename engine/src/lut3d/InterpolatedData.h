#pragma once

#include <array>
#include <cstdint>

#include "color/ColorRecords.h"
#include "lut3d/InterpolationUtility.h"
#include "lut3d/Lut3DGrid.h"
#include "lut3d/Lut3DRecords.h"

// Filling the 17-level 3D LUT from the values on a coarser grid: every node
// takes the interpolation, truncated to whole codes, of the eight corners of
// the spacing-sized cell around its code (CInterpolationUtility::FindCubeVertex).
// Nodes are filled in place, red level outermost and blue innermost, so a
// later node reads corners as earlier ones left them.
namespace tintor {

// Output codes by node index (b + 17·g + 289·r).
using Lut3DNodeCodes = std::array<_SMCColorRGB, lut3d::kNodeCount>;

// The map gets a value for the key of every node code: a corner the map lacks
// counts as 0, 0, 0 (and is inserted so), and a node whose cell has no extent
// in a channel, or that the tricubic placeholder leaves, gets 0, 0, 0. 1; 0,
// with the map unchanged, for a kind the factory does not make or a spacing
// that is not positive.
std::int32_t GetInterpolatedData(Lut3DMap& map, INTERPOLATE_ALGORITHM algorithm, std::int32_t spacing);

// GetInterpolatedData on codes held by node index, for spacings whose cell
// corners are nodes (positive multiples of 16) and the kinds that compute
// values (trilinear, prism); the same results. False, codes unchanged, for
// another spacing or kind.
bool interpolateNodeCodes(Lut3DNodeCodes& codes, INTERPOLATE_ALGORITHM algorithm, std::int32_t spacing);

}  // namespace tintor
