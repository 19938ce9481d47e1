#pragma once

#include <cstdint>
#include <functional>

#include "color/ColorRecords.h"
#include "lut3d/CubeLut.h"
#include "lut3d/Lut3DRecords.h"
#include "monitor/PatchTypes.h"

// Filling the colour database: the ColorDB LUT by measurement and by
// interpolation, the target LUT by a search of the ColorDB LUT.
namespace tintor {

// Cell size of the grid the ColorDB LUT is completed from.
inline constexpr std::int32_t kColorDBCellStep = 64;
// Spacing of the target LUT's grid codes, and half the side of their candidate window.
inline constexpr std::int32_t kTargetLutGridStep = 16;
inline constexpr std::int32_t kTargetLutReach = 32;

// Measures every code of the grid of `step` (per channel 0, step, 2·step, ...,
// and 255 when a value reaches 256; red outermost) and stores each reading
// in the ColorDB LUT. 0; kLut3DReadingFailed at the first failed reading (the
// readings before it stay); kLut3DCalibrationFailed, measuring nothing, for a
// step below 2, and at the first reading the table has no storage for.
std::int32_t measureColorDB(CCubeLUT& store, std::int32_t step, stAPIColorPatchType patch);

// Gives every code of the ranges (start inclusive, end exclusive, within
// 0..255) that the ColorDB LUT does not hold the interpolation (`algorithm`:
// trilinear or prism) of the eight corners of its cell of step 64 (corners the
// table lacks are stored as zero first). Present entries stay; another
// algorithm stores nothing.
void completeColorDB(CCubeLUT& store, INTERPOLATE_ALGORITHM algorithm, std::int32_t rStart, std::int32_t rEnd,
                     std::int32_t gStart, std::int32_t gEnd, std::int32_t bStart, std::int32_t bEnd);

// The grid codes of the target LUT with red from rStart while below rEnd:
// per channel a value is held to 255 before use and the next one is 16 above
// it; green and blue run from 0 while at most 256 (17 levels, the last 255).
// Red outermost.
void forEachTargetLutGridCode(std::int32_t rStart, std::int32_t rEnd,
                              const std::function<void(std::int32_t, std::int32_t, std::int32_t)>& perCode);

// The target LUT gets for (r, g, b) the code, among those within 32 below and
// up to 31 above in each channel (never 255), whose ColorDB XYZ lies nearest
// (Euclidean) to its target XYZ (CInterpolationUtility::RGB2XYZ); the first
// in loop order (red outermost) among equals. Candidates the ColorDB LUT lacks
// count as zero and are stored so.
void fillTargetLutAt(CCubeLUT& store, const _SMCClrInform& target, std::int32_t r, std::int32_t g, std::int32_t b);

// fillTargetLutAt for every grid code of forEachTargetLutGridCode.
void fillTargetLut(CCubeLUT& store, const _SMCClrInform& target, std::int32_t rStart, std::int32_t rEnd);

}  // namespace tintor
