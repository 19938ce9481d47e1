#pragma once

#include <cstdint>

#include "color/ColorRecords.h"
#include "lut3d/Lut3DNodes.h"
#include "lut3d/Lut3DRecords.h"
#include "monitor/PatchTypes.h"
#include "tintor/TintorExport.h"

// Closed-loop correction of one node of the working 3D LUT: show its output
// code, measure it, and step one channel at a time towards the colour the
// target asks for its input code.
namespace tintor {

// The colour difference the interpolation algorithms correct their nodes to.
inline constexpr double kInterpolationCorrectionTarget = 1.0;

// The triple with `channel` (0 red, 1 green, 2 blue) moved by sign · step and
// held to 0..255.
extern "C" TINTOR_EXPORT _SMCColorRGB Kest_VEDU_RGB_IterativeCorrection_SingleChannel(std::int32_t channel,
                                                                                      _SMCColorRGB code,
                                                                                      std::int32_t sign,
                                                                                      std::int32_t step);

// Corrects the node of `input`: at most 10 steps, or 9 and then 19 more with
// reversed steps while the best colour difference stays at 1.5 or more; after a
// step that made the colour worse the next one takes the channel at the next
// rotation position. The node keeps its code when the first reading is below
// `maxDeltaE`, else takes the best code read, its own code included. `record`,
// when given, gets the first and the best colour difference and the steps of
// the last phase.
// 0; kLut3DReadingFailed when a reading fails, with the node unchanged (the
// record then holds at most the first reading's values).
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_RGB_IterativeCorrection(
    Lut3DNodeArray& lut, _SMCColorRGB input, _SMCPanelCharacteristic* record, stAPIColorPatchType patch,
    double maxDeltaE, const _SMCClrInform& panel, const _SMCClrInform& target, _sMCColorXYZ targetWhite);

}  // namespace tintor
