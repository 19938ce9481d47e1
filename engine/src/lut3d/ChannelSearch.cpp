/*
 * Looks for a better output code by moving one channel at a time and reading each candidate
 * through DisplayReadColorHelper, which carries the best result so far in bestDE, bestRGB and
 * bestXYZ. Both searches steer only by comparing the newest dE with the one before: worse means
 * turn round. One search works on a single channel with a shrinking step, the other sweeps the
 * channels in turn by unit steps. The caller's dE and best values are updated throughout, so they
 * carry over from one search to the next.
 */
#include "lut3d/ChannelSearch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>

#include "lut3d/Lut3DResultCodes.h"
#include "lut3d/SearchReadings.h"

namespace tintor {

namespace {

constexpr std::int32_t kFirstStep = 5;
constexpr std::int32_t kStuckLimit = 5;
constexpr std::int32_t kMinuteCycles = 3;  // the last cycle ends after this many
constexpr std::int32_t kLowestCode = 0;
constexpr std::int32_t kHighestCode = 255;

std::int32_t* channelVariable(T_E_CHANNEL_TO_CHANGE channel, std::int32_t& R, std::int32_t& G, std::int32_t& B) {
    switch (channel) {
        case T_E_CHANNEL_RED:
            return &R;
        case T_E_CHANNEL_GREEN:
            return &G;
        case T_E_CHANNEL_BLUE:
            return &B;
    }
    return nullptr;
}

// The sum is formed in 64 bits so that it cannot overflow before the clamp. At a limit an outward
// step leaves the value where it is, and both searches rely on this to end.
void move(std::int32_t& value, std::int32_t step) {
    value = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{value} + step, kLowestCode, kHighestCode));
}

T_E_CHANNEL_TO_CHANGE nextSweep(T_E_CHANNEL_TO_CHANGE channel) {
    switch (channel) {
        case T_E_CHANNEL_BLUE:
            return T_E_CHANNEL_GREEN;
        case T_E_CHANNEL_GREEN:
            return T_E_CHANNEL_RED;
        case T_E_CHANNEL_RED:
            break;
    }
    return T_E_CHANNEL_BLUE;
}

}  // namespace

std::int32_t CorrectChannelIteratively(std::int32_t R, std::int32_t G, std::int32_t B, T_E_CHANNEL_TO_CHANGE channel,
                                       double& X, double& Y, double& Z, double& dE, double& bestDE,
                                       _SMCColorRGB& bestRGB, _sMCColorXYZ& bestXYZ, const _SMCColorRGB& requested,
                                       _sMCColorXYZ& measured, const _SMCClrInform& target, const _sMCColorXYZ& white,
                                       std::int32_t& count, stAPIColorPatchType patch) {
    // Set before the channel check, so that a refused channel also reports 0 readings.
    count = 0;
    // Points into this function's own copies of R, G and B: the caller's code stays as it was, and
    // the outcome is in bestRGB.
    std::int32_t* const searched = channelVariable(channel, R, G, B);
    if (searched == nullptr) return kLut3DCalibrationFailed;
    CCubeLUT* const log = CCubeLUT::getInstance();
    CInterpolationUtility utility;
    std::string key;
    C_XYZ_DELTA_E record;
    _SMCColorRGB current;

    std::int32_t step = kFirstStep;
    // The largest double makes sure that the first reading never counts as worse, so the second
    // code tried is 5 above the first unless the limit is reached.
    double previousDeltaE = std::numeric_limits<double>::max();
    double previousBest = std::numeric_limits<double>::max();
    std::int32_t stuck = 0;
    std::int32_t result = 0;
    while (stuck < kStuckLimit && count < kChannelSearchMostReadings) {
        // A failed reading leaves dE as it was: it counts as a reading equal to the one before.
        result = DisplayReadColorHelper(key, utility, log, R, G, B, record, current, X, Y, Z, dE, bestDE, bestRGB,
                                        bestXYZ, requested, measured, target, white, patch);
        const bool bestUnchanged = bestDE == previousBest;
        if (dE > previousDeltaE) {
            // Rounding down gives 5 → 2 and, after the sign change, -2 → -1. A unit step is not
            // halved, because floor(0.5) would be 0 and the search would stand still.
            if (std::abs(step) > 1) step = static_cast<std::int32_t>(std::floor(step / 2.0));
            step = -step;
        } else if (std::abs(step) == 1 && bestUnchanged) {
            // The count is never reset: an improvement in between does not give the search five
            // new tries.
            ++stuck;
        }
        const std::int32_t value = *searched;
        const bool outwards = (step < 0 && value == kLowestCode) || (step > 0 && value == kHighestCode);
        // Unit steps are excluded here because the branch above already handles them. Without this
        // case a step of 5 at 255 would read the same code until the reading limit.
        if (std::abs(step) != 1 && outwards && bestUnchanged) ++stuck;
        previousDeltaE = dE;
        previousBest = bestDE;
        move(*searched, step);
        ++count;
    }
    return result;
}

std::int32_t Kest_VEDU_3DLUT_Minute_Correction(std::int32_t& R, std::int32_t& G, std::int32_t& B, std::string& key,
                                               CInterpolationUtility& utility, CCubeLUT* log, C_XYZ_DELTA_E& record,
                                               _SMCColorRGB& current, double& X, double& Y, double& Z, double& dE,
                                               double& bestDE, _SMCColorRGB& bestRGB, _sMCColorXYZ& bestXYZ,
                                               const _SMCColorRGB& requested, _sMCColorXYZ& measured,
                                               const _SMCClrInform& target, const _sMCColorXYZ& white, double threshold,
                                               stAPIColorPatchType patch) {
    T_E_CHANNEL_TO_CHANGE channel = T_E_CHANNEL_BLUE;
    std::int32_t step = 1;
    double previousDeltaE = std::numeric_limits<double>::max();
    std::int32_t cycles = 0;
    std::set<std::string> visited;
    std::int32_t result = 0;
    for (;;) {
        // The move comes before the reading. nextSweep yields only the three channels, so the
        // pointer is never null here.
        move(*channelVariable(channel, R, G, B), step);
        const std::string moved = utility.ConvertToString(R, G, B);
        if (visited.count(moved) == 0) {
            result = DisplayReadColorHelper(key, utility, log, R, G, B, record, current, X, Y, Z, dE, bestDE, bestRGB,
                                            bestXYZ, requested, measured, target, white, patch);
            // Tested only after a reading, so even a bestDE that arrives below the threshold costs
            // one reading.
            if (threshold > bestDE) return result;
            visited.insert(moved);
            // If 11 and then 12 are read and 12 is worse, the next move returns to 11, which ends
            // the sweep there. If the first reading of a sweep is worse, the way back leads
            // through the sweep's start, which is not in the set, and on to the other side.
            if (dE > previousDeltaE) step = -step;
            previousDeltaE = dE;
            continue;
        }
        // The codes are remembered for one sweep only; a later sweep may pass through them again.
        // A clamped move at a limit also lands here, as it repeats the code just read.
        visited.clear();
        if (channel == T_E_CHANNEL_RED) {
            // Tested before counting: the first three red sweeps raise the count to 3, and the
            // fourth returns.
            if (cycles >= kMinuteCycles) return result;
            ++cycles;
        }
        channel = nextSweep(channel);
    }
}

}  // namespace tintor
