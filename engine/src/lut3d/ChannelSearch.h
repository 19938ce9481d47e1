#pragma once

#include <cstdint>
#include <string>

#include "color/ColorRecords.h"
#include "lut3d/CubeLut.h"
#include "lut3d/InterpolationUtility.h"
#include "lut3d/Lut3DRecords.h"
#include "monitor/PatchTypes.h"
#include "tintor/TintorExport.h"

// The measuring searches of the oscillation correction: for one requested
// code, the output code whose measured colour comes closest to the requested
// code's target colour. They share the search state of SearchReadings.h and
// read through the store's iterative RGB log, so each code is shown and
// measured at most once until the log is emptied. Every move clamps the moved
// channel to 0..255. A failed reading does not stop a search: it leaves dE as
// it was, and a search answers the result of its last reading.
namespace tintor {

// Most readings of one channel search.
inline constexpr std::int32_t kChannelSearchMostReadings = 4096;

// Searches along one channel of (R, G, B) with the store's log. The step starts
// at +5; a reading worse than the one before reverses it, the first two
// reversals also halve it (+5, -2, +1, -1, ...). The search ends after the
// fifth reading that, at unit step or at a channel limit with the step
// pointing outwards, leaves the best unimproved (or after
// kChannelSearchMostReadings readings). `count` gets the number of readings.
// The result of the last reading; kLut3DCalibrationFailed, reading nothing,
// for a channel other than red, green or blue.
extern "C" TINTOR_EXPORT std::int32_t CorrectChannelIteratively(std::int32_t R, std::int32_t G, std::int32_t B,
                                                                T_E_CHANNEL_TO_CHANGE channel, double& X, double& Y,
                                                                double& Z, double& dE, double& bestDE,
                                                                _SMCColorRGB& bestRGB, _sMCColorXYZ& bestXYZ,
                                                                const _SMCColorRGB& requested, _sMCColorXYZ& measured,
                                                                const _SMCClrInform& target, const _sMCColorXYZ& white,
                                                                std::int32_t& count, stAPIColorPatchType patch);

// Unit steps that sweep blue, then green, then red, for at most four cycles:
// a sweep reads each value of its channel at most once and ends when a move
// comes back to a code it read; the step reverses after a worse reading and carries over to the next sweep. The
// start code is not read. Stops as soon as a reading leaves bestDE strictly
// below `threshold`. R, G and B are moved in place and left at the last code
// tried; the best is in bestRGB. The result of the last reading.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_3DLUT_Minute_Correction(
    std::int32_t& R, std::int32_t& G, std::int32_t& B, std::string& key, CInterpolationUtility& utility, CCubeLUT* log,
    C_XYZ_DELTA_E& record, _SMCColorRGB& current, double& X, double& Y, double& Z, double& dE, double& bestDE,
    _SMCColorRGB& bestRGB, _sMCColorXYZ& bestXYZ, const _SMCColorRGB& requested, _sMCColorXYZ& measured,
    const _SMCClrInform& target, const _sMCColorXYZ& white, double threshold, stAPIColorPatchType patch);

}  // namespace tintor
