#pragma once

#include <cstdint>

#include "color/ColorRecords.h"
#include "lut3d/Lut3DRecords.h"
#include "monitor/PatchTypes.h"
#include "tintor/TintorExport.h"

// The closed-loop correction of one 3D LUT input code by oscillating searches.
namespace tintor {

// For the requested code (r, g, b): starts from the panel code of its target
// colour (panelStartCode), shows and measures it and checks that the monitor
// answers. When its colour difference (against `white`) is below `threshold`
// that code is the result; otherwise up to four sweeps of channel searches
// (blue, green, red; a minute search before the fourth) start from it, each
// channel taking the best code's value, until the best colour difference falls
// below the threshold. The store's iterative RGB log is emptied afterwards.
// `code` and `deltaE` get the result; `statistics`, when given, the first and
// the final colour difference and the channel searches' readings.
// 0; kLut3DReadingFailed when the first reading failed;
// kLut3DCalibrationFailed when the monitor does not answer after it. On these
// failures `code`, `deltaE` and `statistics` stay as they were. A reading that
// fails in the searches does not stop them; the best code read is the result.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_3DLUT_Oscillator(std::int32_t r, std::int32_t g, std::int32_t b,
                                                                 double& deltaE, const _SMCClrInform& target,
                                                                 const _SMCClrInform& panel, const _sMCColorXYZ& white,
                                                                 _SMCColorRGB& code, double threshold,
                                                                 std::int32_t unused, stAPIColorPatchType patch,
                                                                 _SMCPanelCharacteristic* statistics);

}  // namespace tintor
