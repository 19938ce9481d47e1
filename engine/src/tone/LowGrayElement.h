#pragma once

#include <array>
#include <cstdint>

#include "color/ColorRecords.h"
#include "color/ToneCurveTables.h"
#include "monitor/PatchTypes.h"
#include "tintor/TintorExport.h"

// One grey level of the low-grey correction: a closed loop that moves the red,
// green and blue LUT entries of the level together until the measured
// luminance is within 2 % of what the target curve asks of the panel.
namespace tintor {

// A measurement failed inside a level's loop, or the level has no target light.
inline constexpr std::int32_t kLowGrayLevelFailed = -71;
// Tries of the loop of one level.
inline constexpr int kLowGrayTries = 20;

// The range a level's entries must stay in, ends included: red upper, red
// lower, green upper, green lower, blue upper, blue lower.
using LowGrayEntryBounds = std::array<std::uint16_t, 6>;

// True when every channel lies within its bounds.
extern "C" TINTOR_EXPORT bool validate1DLUTValue(std::uint16_t red, std::uint16_t green, std::uint16_t blue,
                                                 const LowGrayEntryBounds& bounds);

// ΔE ITP (ITU-R BT.2124) between target and measured XYZ (cd/m²); logged.
extern "C" TINTOR_EXPORT double calculatedEITP(const _sMCColorXYZ& target, const _sMCColorXYZ& measured,
                                               const _SMCClrInform& panel);

// Corrects the entries at `lutIndex` for the grey `code`, aiming at the light
// `targetCurve` asks for under the measured `panel`. The first reading raises
// the target by its distance from it in whole percent, on either side. Each
// trial triple within `bounds` is written at once (phase 1). The outputs get
// the entries as they stand at the end. Returns the result of the last
// register write (0 when none), or kLowGrayLevelFailed when a measurement
// failed or the level has no target light.
extern "C" TINTOR_EXPORT std::int32_t Kest_Correct1DLUTElement(
    const _SMCColorRGB& code, const ToneCurve& targetCurve, std::int32_t lutIndex, std::uint16_t red,
    std::uint16_t green, std::uint16_t blue, double targetLuminance, double spare, _SMCClrInform panel,
    std::int32_t maximumValue, LowGrayEntryBounds bounds, std::uint16_t* outRed, std::uint16_t* outGreen,
    std::uint16_t* outBlue, stAPIColorPatchType patch);

}  // namespace tintor
