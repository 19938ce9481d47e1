/*
 * Corrects one requested code against the monitor. Kest_VEDU_3DLUT_Oscillator turns the target
 * colour into a start code, measures it and returns early when it is close enough; otherwise
 * search passes one running state (the current code, the last reading and the best result) through
 * the channel searches. The iterative log in the CCubeLUT singleton is emptied after the search,
 * so that the next requested code starts without its entries.
 */
#include "lut3d/Oscillator.h"

#include <limits>
#include <string>

#include "color/RgbXyzConversions.h"
#include "lut3d/ChannelSearch.h"
#include "lut3d/CubeLut.h"
#include "lut3d/Lut3DMeasurement.h"
#include "lut3d/Lut3DResultCodes.h"
#include "lut3d/PanelStartCode.h"
#include "lut3d/SearchReadings.h"
#include "monitor/MonitorInterface.h"

namespace tintor {

namespace {

constexpr int kSweeps = 4;
constexpr T_E_CHANNEL_TO_CHANGE kSweepOrder[] = {T_E_CHANNEL_BLUE, T_E_CHANNEL_GREEN, T_E_CHANNEL_RED};

// Returns a reference into the code, so the caller can write the channel; whatever is neither red
// nor green means blue.
std::int32_t& channelOfCode(_SMCColorRGB& code, T_E_CHANNEL_TO_CHANGE channel) {
    if (channel == T_E_CHANNEL_RED) return code.iRed;
    if (channel == T_E_CHANNEL_GREEN) return code.iGreen;
    return code.iBlue;
}

struct SearchOutcome {
    _SMCColorRGB best;
    double bestDeltaE = 0.0;
    std::int32_t readings = 0;
};

// The sweeps of channel searches from `start`, its first reading given. The
// searches' results decide nothing: a failed reading does not stop them, and
// the best code read so far is the outcome.
SearchOutcome search(const _SMCColorRGB& requested, const _SMCColorRGB& start, const _sMCColorXYZ& firstReading,
                     double firstDeltaE, const _SMCClrInform& target, const _sMCColorXYZ& white, double threshold,
                     stAPIColorPatchType patch) {
    SearchOutcome outcome;
    _SMCColorRGB current = start;
    outcome.best = start;
    // The largest double lets an ordinary colour difference win the first comparison; until then
    // best holds the start code.
    outcome.bestDeltaE = std::numeric_limits<double>::max();
    _sMCColorXYZ bestXYZ;
    _sMCColorXYZ measured = firstReading;
    double X = firstReading.X, Y = firstReading.Y, Z = firstReading.Z;
    double dE = firstDeltaE;
    C_XYZ_DELTA_E record;
    std::string key;
    CInterpolationUtility utility;
    for (int sweep = 0; sweep < kSweeps; ++sweep) {
        // Reached only at sweep index 3, after nine channel searches of which none brought the
        // best difference below the threshold.
        if (sweep == kSweeps - 1) {
            _SMCColorRGB scratch;
            Kest_VEDU_3DLUT_Minute_Correction(current.iRed, current.iGreen, current.iBlue, key, utility,
                                              CCubeLUT::getInstance(), record, scratch, X, Y, Z, dE,
                                              outcome.bestDeltaE, outcome.best, bestXYZ, requested, measured, target,
                                              white, threshold, patch);
        }
        for (const T_E_CHANNEL_TO_CHANGE channel : kSweepOrder) {
            std::int32_t readings = 0;
            CorrectChannelIteratively(current.iRed, current.iGreen, current.iBlue, channel, X, Y, Z, dE,
                                      outcome.bestDeltaE, outcome.best, bestXYZ, requested, measured, target, white,
                                      readings, patch);
            outcome.readings += readings;
            // Only the searched channel moves to the best code. With current (100, 120, 90) and
            // best (100, 118, 94) after a blue search, current becomes (100, 120, 94).
            channelOfCode(current, channel) = channelOfCode(outcome.best, channel);
            if (outcome.bestDeltaE < threshold) return outcome;
        }
    }
    return outcome;
}

}  // namespace

std::int32_t Kest_VEDU_3DLUT_Oscillator(std::int32_t r, std::int32_t g, std::int32_t b, double& deltaE,
                                        const _SMCClrInform& target, const _SMCClrInform& panel,
                                        const _sMCColorXYZ& white, _SMCColorRGB& code, double threshold,
                                        std::int32_t /*unused*/, stAPIColorPatchType patch,
                                        _SMCPanelCharacteristic* statistics) {
    const _SMCColorRGB requested{r, g, b};
    _sMCColorXYZ wanted;
    RGB2XYZ(wanted, requested, target);
    const _SMCColorRGB start = panelStartCode(wanted, panel);
    _sMCColorXYZ firstReading;
    if (!showAndReadPatch(start, patch, firstReading)) return kLut3DReadingFailed;
    if (Kest_VEDU_CHECK_DDCCI() != 0) return kLut3DCalibrationFailed;

    const double firstDeltaE = calculateDeltaE_9_POINTS(requested, start, firstReading, target, white);
    // Filled before the early return, so a start code that is good enough reports equal
    // differences and no readings.
    if (statistics != nullptr) {
        statistics->dInitialDeltaE = statistics->dFinalDeltaE = firstDeltaE;
        statistics->nIterationCount = 0;
    }
    // The comparison is strict: with a threshold of 0.8 a first difference of 0.8 still goes to
    // the search, while 0.79 returns the start code.
    if (threshold > firstDeltaE) {
        code = start;
        deltaE = firstDeltaE;
        return 0;
    }
    const SearchOutcome outcome = search(requested, start, firstReading, firstDeltaE, target, white, threshold, patch);
    // Log keys hold just the shown R, G and B, while the logged differences belong to this
    // requested code; entries left behind would give the next request wrong differences.
    CCubeLUT::getInstance()->ClearIterativeRGBMap();
    if (statistics != nullptr) {
        statistics->dFinalDeltaE = outcome.bestDeltaE;
        statistics->nIterationCount = outcome.readings;
    }
    code = outcome.best;
    deltaE = outcome.bestDeltaE;
    return 0;
}

}  // namespace tintor
