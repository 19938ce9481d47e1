#pragma once

#include <cstdint>

#include "color/ColorRecords.h"
#include "lut3d/Lut3DNodes.h"
#include "lut3d/Lut3DRecords.h"
#include "monitor/PatchTypes.h"
#include "tintor/TintorExport.h"

// Correcting the working 3D LUT by measurement where the panel model expects
// the largest colour differences, and filling the rest from a coarse grid.
namespace tintor {

// Most corrections of the extra points, and of the bad points in the usual case.
// When ten or more initial points stayed poor after their correction, every
// bad point may be corrected: at most the 4,913 nodes, each correction a
// bounded number of readings.
inline constexpr std::size_t kLaterStageCorrections = 100;

// Expected colour differences in this range get a correction (ends included).
inline constexpr double kCorrectableLowest = 0.5;
inline constexpr double kCorrectableHighest = 3.0;

// The run on the grid of `option` (nine levels for T_E_INITIAL_CUBE_9X9X9,
// else five):
// 1. corrects the initial points in the worst twentieth by expected colour
//    difference (those in 0.5..3.0);
// 2. marks the sub-cubes around points whose correction stayed poor and lists
//    their inner points (the extra points);
// 3. fills every node from the grid by trilinear interpolation (option 9×9×9
//    takes the interpolated codes, the others blend 0.7 old with 0.3 new);
// 4. with the native-curve flag only, corrects the worst extra points, then
//    the nodes still expected above 0.9 (the bad points).
// Every node's expected colour difference is left as after step 4's extra
// points. A correction whose reading failed leaves its node's code and the
// run goes on with the next point. 0; kLut3DCalibrationFailed when working
// storage could not be had.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_SingleInterpolationAlgorithm(
    Lut3DNodeArray& lut, _T_E_INITIAL_CUBE_SIZE option, std::int32_t monitorId, bool useNativeCurve,
    stAPIColorPatchType patch, _SMCClrInform panel, _SMCClrInform target);

}  // namespace tintor
