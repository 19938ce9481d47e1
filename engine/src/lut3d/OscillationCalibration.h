#pragma once

#include <cstdint>

#include "color/ColorRecords.h"
#include "lut3d/Lut3DNodes.h"
#include "monitor/PatchTypes.h"
#include "tintor/TintorExport.h"

// A self-contained 3D LUT calibration by oscillating searches, and its two
// small utilities.
namespace tintor {

// Threshold of every oscillator run of the calibration.
inline constexpr double kOscillationThreshold = 0.8;

// 1. Runs the oscillator on the 729 codes of the 9-level grid (red outermost);
// 2. fills the rest of the 17-level grid from them (InterpolateData,
//    trilinear, cell step 32);
// 3. runs the oscillator again on the extra points of the worst sub-cubes
//    (Kest_VEDU_Find_SubCube_Points), in list order, the later result
//    replacing the earlier;
// 4. replays the 17-level grid (Kest_VEDU_3DLUT_Validate), whatever the
//    replay answers;
// 5. gives every node the code of its input code (0, 0, 0 for an input code
//    off the 17-level grid).
// Colour differences are judged against `white`. 0; when an oscillator run
// fails (kLut3DReadingFailed, or kLut3DCalibrationFailed when the monitor does
// not answer) the run stops there and the nodes stay as they were;
// kLut3DCalibrationFailed for no nodes or no working storage.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_3DLUT_Calibration_Oscillation(S_3DLUT_NODE* nodes, std::int32_t unused,
                                                                              std::int32_t oscillatorValue,
                                                                              _SMCClrInform panel, _sMCColorXYZ white,
                                                                              _SMCClrInform target,
                                                                              stAPIColorPatchType patch);

// 0; nothing else.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_3DLUT_TargetColorSpaceVales(_SMCClrInform panel, _SMCClrInform target,
                                                                            _sMCColorXYZ white, std::int32_t value);

// 1 when the two codes are equal in R, G and B, else 0.
extern "C" TINTOR_EXPORT std::int32_t checkEquals(_SMCColorRGB first, _SMCColorRGB second);

}  // namespace tintor
