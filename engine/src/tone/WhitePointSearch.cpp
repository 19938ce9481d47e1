// The white point search: range finding, sensitivities, coarse cycles, hand-over to the fine search.
#include "tone/WhitePointSearch.h"

#include <cmath>

#include "frame/RunGlobals.h"
#include "monitor/BrightnessAndGains.h"
#include "monitor/MonitorInterface.h"
#include "monitor/PanelInformation.h"
#include "monitor/PatchDisplay.h"
#include "tone/WhitePointMeasurement.h"

namespace tintor {
namespace {

// A cycle is one blue and one red procedure of at most five moves each, so the coarse phase is
// bounded at 100 moves.
constexpr int kCoarseCycles = 10;

std::int32_t runFineSearch(std::uint32_t targetCct, double* resultCct, const stAPIColorPatchType& patch,
                           double targetLuminance) {
    if (usesQuarnetFineSearch()) {
        return Kest_VEDU_WhitePoint_FineSearch_Quarnet(255, 255, 255, targetCct, resultCct, patch, targetLuminance);
    }
    return Kest_VEDU_WhitePoint_FineSearch(targetCct, resultCct, patch, targetLuminance);
}

// Panel type 4; the read's result is not looked at.
bool isPanelTypeFour() {
    std::uint32_t panelType = 0;
    // The variable starts at 0, so a read that stores nothing counts as another panel type.
    Kest_VEDU_GetPanelType(&panelType);
    return panelType == 4;
}

struct Channel {
    std::int32_t (*findRange)(std::uint32_t*, double);
    std::int32_t* maximum;
};

// Limits are only ever lowered here, and a failure on a later channel keeps those already lowered.
// The step procedures read the same globals as their upper bounds.
std::int32_t lowerGainLimitsToUsableRange(double targetLuminance) {
    const Channel channels[] = {{Kest_VEDU_FindRangeRedGain, &g_nMaxRGain},
                                {Kest_VEDU_FindRangeGreenGain, &g_nMaxGGain},
                                {Kest_VEDU_FindRangeBlueGain, &g_nMaxBGain}};
    for (const Channel& channel : channels) {
        std::uint32_t usable = 0;
        if (const std::int32_t result = channel.findRange(&usable, targetLuminance); result != 0) {
            return result;
        }
        // Widened to 64 bits so that the unsigned gain and the signed limit compare by value,
        // without either being converted to the other's signedness.
        if (static_cast<std::int64_t>(usable) < *channel.maximum) {
            *channel.maximum = static_cast<std::int32_t>(usable);
        }
    }
    return 0;
}

// How far one gain unit moves the channel's coordinate, from a five-unit step down and back.
std::int32_t measureSensitivity(std::int32_t (*move)(std::int32_t), std::int32_t* stepGlobal, double* sensitivity,
                                double WhiteReading::*coordinate, const WhiteReading& start) {
    *stepGlobal = -5;
    // Moving from z = 0.330 to 0.325 gives -0.005 / -5 = 0.001 per unit, so a gain that raises its
    // own coordinate has a positive sensitivity.
    if (move(-5) != 0) return kWhitePointCommandFailed;
    const auto reading = measureWhite();
    if (!reading) return kWhitePointMeasurementFailed;
    *sensitivity = ((*reading).*coordinate - start.*coordinate) / -5.0;
    // The step back matters because the next channel is compared with the same `start` reading,
    // which holds only with the gains where they were.
    if (move(+5) != 0) return kWhitePointCommandFailed;
    return 0;
}

}  // namespace

bool usesQuarnetFineSearch() {
    const std::int32_t scaler = m_stMonitorInterface.nScalerType;
    return scaler == kScalerQuarnet || scaler == kScalerMStar20 || scaler == kScalerMStar21;
}

// Lowers the gain limits, starts from equal gains and then picks a route by the distance of the
// first reading. For a target of 6500 K, a start at 6560 K is accepted, 6580 K goes straight to
// the fine search and 6700 K takes the coarse cycles. The lowered limits stay in the globals after
// the call.
std::int32_t Kest_VEDU_AdjustWhitePoint(std::uint32_t targetCct, double* resultCct, stAPIColorPatchType patch,
                                        double targetLuminance) {
    // Tested before the patch is drawn or a gain written.
    if (!targetChromaticityFor(targetCct)) {
        return kWhitePointNotReached;  // no daylight white for this temperature
    }
    g_bCheckMinBrightness = false;
    g_bSteadyBrightness = false;
    Kest_VEDU_DrawPatch(255, 255, 255, patch);
    if (const std::int32_t result = lowerGainLimitsToUsableRange(targetLuminance); result != 0) {
        return result;
    }

    g_bCheckMinBrightness = true;
    // Range finding leaves each channel at its last probed gain, so the tracked values and the
    // monitor are both set to a common starting point. The step procedures compute from the
    // tracked values and would go wrong if the two differed.
    nCurRGain = nCurGGain = nCurBGain = 50;
    if (Kest_VEDU_SetRedGain(50) != 0 || Kest_VEDU_SetGreenGain(50) != 0 || Kest_VEDU_SetBlueGain(50) != 0) {
        return kWhitePointCommandFailed;
    }
    const auto start = measureWhite();
    if (!start) return kWhitePointMeasurementFailed;
    // Seeds the search state from this reading and drops sensitivities of an earlier call. With a
    // sensitivity of zero, a step procedure beyond the hand-over distance returns
    // kWhitePointNotReached.
    dx_m_prev = start->x;
    dy_m_prev = start->y;
    dz_m_prev = start->z;
    dx_r_move = dy_g_move = dz_b_move = 0.0;
    g_bSteadyBrightness = true;

    const double distance = std::fabs(start->cct - targetCct);
    if (distance < kWhitePointCloseEnough) {
        if (resultCct != nullptr) *resultCct = start->cct;
        return 0;
    }
    if (distance < kWhitePointHandOverDistance) {
        if (const std::int32_t result = runFineSearch(targetCct, resultCct, patch, targetLuminance); result != 0) {
            return result;
        }
        // The result holds the colour temperature of the first reading, not the fine search's.
        if (resultCct != nullptr) *resultCct = start->cct;
        return 0;
    }

    // The coarse procedures divide the chromaticity error by these values, so they have to be
    // measured before the first cycle.
    if (std::int32_t result = measureSensitivity(Kest_VEDU_MoveBlueGain, &nBGain_step, &dz_b_move, &WhiteReading::z,
                                                 *start);
        result != 0) {
        return result;
    }
    if (std::int32_t result =
            measureSensitivity(Kest_VEDU_MoveRedGain, &nRGain_step, &dx_r_move, &WhiteReading::x, *start);
        result != 0) {
        return result;
    }
    if (std::int32_t result =
            measureSensitivity(Kest_VEDU_MoveGreenGain, &nGGain_step, &dy_g_move, &WhiteReading::y, *start);
        result != 0) {
        return result;
    }
    // Kept as the fallback: when a step's new estimate is zero or negative, the step procedure
    // returns to this first measured value.
    dx_r_move_init = dx_r_move;
    dy_g_move_init = dy_g_move;
    dz_b_move_init = dz_b_move;

    // The step procedures set this to 1 when the gains are pinned and do not clear it, so it has
    // to start at 0.
    std::uint32_t limitFlag = 0;
    // Blue is steered by z and red by x; green moves only as a compensating gain when the driven
    // one meets a limit. The temperature is checked after each procedure, so red is skipped once
    // blue has come close enough.
    for (int cycle = 0; cycle < kCoarseCycles; ++cycle) {
        double cct = 0.0;
        if (const std::int32_t result = Kest_VEDU_AdjustWhitePoint_Blue(targetCct, &cct, &limitFlag); result != 0) {
            return result;
        }
        if (resultCct != nullptr) *resultCct = cct;
        const double blueDistance = std::fabs(cct - targetCct);
        // Pinned gains end the search where it stands; the result's measurement shows any miss.
        if (limitFlag == 1 || blueDistance < kWhitePointCloseEnough) return 0;
        if (blueDistance < kWhitePointHandOverDistance) {
            return runFineSearch(targetCct, resultCct, patch, targetLuminance);
        }

        if (const std::int32_t result = Kest_VEDU_AdjustWhitePoint_Red(targetCct, &cct, &limitFlag); result != 0) {
            return result;
        }
        if (resultCct != nullptr) *resultCct = cct;
        const double redDistance = std::fabs(cct - targetCct);
        if (limitFlag == 1 || redDistance < kWhitePointCloseEnough) return 0;
        if (redDistance < kWhitePointHandOverDistance) {
            // On these scalers a type 4 panel keeps the coarse result after a red procedure, while
            // the same distance after a blue one still goes to the fine search. The panel type is
            // read only when the scaler matches.
            if (usesQuarnetFineSearch() && isPanelTypeFour()) {
                return 0;
            }
            return runFineSearch(targetCct, resultCct, patch, targetLuminance);
        }
    }
    return 0;  // ten cycles without reaching the hand-over distance: the gains stay as the last step left them
}

// Measures the two ends of the gain range: red alone, then green and blue without red. Either
// output may be null. The gains are left at 0, 100 and 100, and if the second measurement fails
// the red result has already been stored.
std::int32_t Kest_VEDU_FindMinMaxCCT(double* cctGreenBlue, double* cctRed, stAPIColorPatchType patch) {
    Kest_VEDU_DrawPatch(255, 255, 255, patch);
    Kest_VEDU_SetRedGain(100);
    Kest_VEDU_SetGreenGain(0);
    Kest_VEDU_SetBlueGain(0);
    const auto redOnly = measureWhite();
    if (!redOnly) return kWhitePointMeasurementFailed;
    if (cctRed != nullptr) *cctRed = redOnly->cct;
    Kest_VEDU_SetRedGain(0);
    Kest_VEDU_SetGreenGain(100);
    Kest_VEDU_SetBlueGain(100);
    const auto greenBlue = measureWhite();
    if (!greenBlue) return kWhitePointMeasurementFailed;
    if (cctGreenBlue != nullptr) *cctGreenBlue = greenBlue->cct;
    return 0;
}

}  // namespace tintor
