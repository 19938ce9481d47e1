#pragma once

#include <cstdint>

#include "color/ColorRecords.h"
#include "lut3d/Lut3DNodes.h"
#include "lut3d/Lut3DRecords.h"
#include "monitor/PatchTypes.h"
#include "tintor/TintorExport.h"

// Correcting the working 3D LUT coarse to fine over two nested grids.
namespace tintor {

// Nodes of the 9-level grid expected above this (strictly) are reset and corrected.
inline constexpr double kMultipleInterpolationResetDeltaE = 0.9;

// The run:
// 1. corrects every point of the 5-level grid (0, 64, 128, 192, 255) by
//    measurement and fills every node from that grid (trilinear, spacing 64);
// 2. sets every node's expected colour difference (through the native curves
//    with `useNativeCurve`);
// 3. every point of the 9-level grid whose node is expected above 0.9 takes
//    the panel code of its target colour (panelStartCode) and is corrected;
// 4. fills every node from the 9-level grid (spacing 32) and sets the expected
//    colour differences again.
// The cube option and the monitor id play no part. 0; kLut3DReadingFailed at
// the first correction whose reading failed (the run stops there; the LUT is
// only partly corrected and must not be used); kLut3DCalibrationFailed when
// working storage could not be had.
std::int32_t runMultipleInterpolation(Lut3DNodeArray& lut, bool useNativeCurve, stAPIColorPatchType patch,
                                      const _SMCClrInform& panel, const _SMCClrInform& target);

extern "C" {
// runMultipleInterpolation on the caller's 4,913 nodes (index b + 17·g + 289·r);
// kLut3DCalibrationFailed for no nodes.
TINTOR_EXPORT std::int32_t Kest_VEDU_MultipleInterpolationAlgorithm(S_3DLUT_NODE* lut,
                                                                    _T_E_INITIAL_CUBE_SIZE cubeOption,
                                                                    std::int32_t monitorId, bool useNativeCurve,
                                                                    stAPIColorPatchType patch, _SMCClrInform panel,
                                                                    _SMCClrInform target);
}

}  // namespace tintor
