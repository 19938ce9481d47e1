// White point, Novatek USB white point, fine brightness and fine white point stages.
#include <memory>

#include "frame/CallbackTable.h"
#include "frame/RunGlobals.h"
#include "lut3d/GamutServices.h"
#include "monitor/MonitorIds.h"
#include "monitor/MonitorInterface.h"
#include "monitor/PanelInformation.h"
#include "runs/CalibrationTargets.h"
#include "runs/StageSequence.h"
#include "tone/BrightnessAdjustment.h"
#include "tone/WhitePointSearch.h"

namespace tintor::stages {
namespace {

// Keeps the two codes that have their own status and folds every other result into -33, which is
// reported as white point not reached. Even 0 would become -33, so callers test for success first.
std::int32_t mapWhitePointCode(std::int32_t result) {
    return (result == -32 || result == -31) ? result : -33;
}

// Switches both brightness-check flags together. Each stage that turns them on turns them off
// again before it looks at its result, so a failure cannot leave them set for later measurements.
void setWhitePointChecks(bool enabled) {
    g_bCheckMaxBrightness = enabled;
    g_bCheckMinBrightness = enabled;
}

// Decides whether the coarse white point runs. Without gamut mapping it always does. With gamut
// mapping it is left out for Novatek USB, which has its own stage, and for Realtek monitors 22 and
// 39.
bool whitePointFlag(StageContext& context) {
    const std::int32_t scaler = m_stMonitorInterface.nScalerType;
    if (stCalibrationInput.bNoGamutMapping) return true;
    if (scaler == kScalerNovatekUSB) return false;
    // The id is not read from the monitor here but taken as the context holds it; its starting
    // value 0 matches neither monitor.
    if (scaler == kScalerRealtek && (context.monitorId == 22 || context.monitorId == 39)) return false;
    return true;
}

std::int32_t coarseWhitePoint(const StageContext& context) {
    setWhitePointChecks(true);
    double resultCct = 0.0;
    // The cast drops the fraction of the colour temperature: 6503.7 is searched as 6503.
    const std::int32_t result =
        Kest_VEDU_AdjustWhitePoint(static_cast<std::uint32_t>(whitePointColorTemperature()), &resultCct,
                                   context.patch, sTargets.dTargetBrightness);
    g_bSteadyBrightness = false;
    setWhitePointChecks(false);
    if (result != 0) return mapWhitePointCode(result);
    frame::reportStatus(MCC_STAGE_WHITE_POINT_DONE);
    return 0;
}

// Solves gamut and white point in one engine call, so its failures arrive as gamut codes and are
// turned into white-point codes: -41 becomes -31, anything else -32.
std::int32_t novatekUsbWhitePoint(StageContext& context) {
    // Works on a copy, so the native code 4 set below does not reach the context that later stages
    // use.
    stColorSpace colorSpace = context.colorSpace;
    if (context.isNativeGamut) colorSpace.iColorSpace = 4;
    auto work = std::make_unique<GamutWorkBuffers>();
    const std::int32_t result = Kest_VEDU_GamutMapping_With_Whitepoint_Calibration(
        whitePointColorTemperature(), sTargets.dTargetGamma, sTargets.dTargetBrightness, sTargets.fSystemGamma, *work,
        colorSpace, 1, context.patch);
    if (result != 0) return result == -41 ? -31 : -32;
    frame::reportStatus(MCC_STAGE_NOVATEK_WHITE_POINT_DONE);
    return 0;
}

// Stores the maximum and minimum the adjustment found in the targets, even when it failed; both
// are 0 if the call wrote nothing. Any failure becomes -22.
std::int32_t fineBrightness(const StageContext& context) {
    m_bFineMeasure = true;
    setWhitePointChecks(true);
    std::uint32_t maximum = 0;
    std::uint32_t minimum = 0;
    const std::int32_t result = Kest_VEDU_AdjustBrightness(&maximum, &minimum, sTargets.bIsHDR, context.patch,
                                                           sTargets.dTargetBrightness);
    sTargets.iMaxBrightness = static_cast<std::int32_t>(maximum);
    sTargets.iMinBrightness = static_cast<std::int32_t>(minimum);
    m_bFineMeasure = false;
    setWhitePointChecks(false);
    return result == 0 ? 0 : -22;
}

// Picks the fine search by scaler and returns its raw code, which fineWhitePoint maps. MStar and
// Novatek USB have no fine search and count as success.
std::int32_t fineWhitePointForScaler(StageContext& context) {
    const auto cct = static_cast<std::uint32_t>(whitePointColorTemperature());
    double resultCct = 0.0;
    switch (m_stMonitorInterface.nScalerType) {
        case kScalerMStar:
        case kScalerNovatekUSB:
            return 0;
        case kScalerQuarnet:
        case kScalerMStar20:
        case kScalerMStar21: {
            const monitor::MonitorIds ids = monitor::readMonitorIds();
            context.monitorId = ids.monitorId;
            const std::uint32_t extendedId = ids.extendedId;
            Kest_VEDU_GetPanelType(&context.panelType);
            // Two independent searches may follow each other here. Panel type 4 skips the first;
            // extended id 89 adds the second, which runs only if the first did not fail.
            if (context.panelType != 4) {
                const std::int32_t result = Kest_VEDU_WhitePoint_FineSearch_Quarnet(
                    255, 255, 255, cct, &resultCct, context.patch, sTargets.dTargetBrightness);
                if (result != 0) return result;
            }
            if (extendedId == 89) {
                return Kest_VEDU_WhitePoint_FineSearch(cct, &resultCct, context.patch, sTargets.dTargetBrightness);
            }
            return 0;
        }
        case kScalerRealtek:
            Kest_VEDU_GetMonitorID(&context.monitorId);
            if (context.monitorId == 22 || context.monitorId == 39) {
                // These are the two monitors whitePointFlag can exclude from the coarse stage, so
                // the full adjustment is made here. It aims at dTargetColorTemp directly instead
                // of whitePointColorTemperature().
                return Kest_VEDU_AdjustWhitePoint(static_cast<std::uint32_t>(sTargets.dTargetColorTemp), &resultCct,
                                                  context.patch, sTargets.dTargetBrightness);
            }
            return 0;
        default:
            return Kest_VEDU_WhitePoint_FineSearch(cct, &resultCct, context.patch, sTargets.dTargetBrightness);
    }
}

// `flag` is the coarse-stage decision, overridden by scaler: Quarnet monitors 19 and 30 drop the
// fine stage, and Realtek always runs it. When it is skipped, the answer is 0 and no status is
// sent.
std::int32_t fineWhitePoint(StageContext& context, bool flag) {
    const std::int32_t scaler = m_stMonitorInterface.nScalerType;
    if (scaler == kScalerQuarnet) {
        Kest_VEDU_GetMonitorID(&context.monitorId);
        if (context.monitorId == 19 || context.monitorId == 30) flag = false;
    }
    if (scaler == kScalerRealtek) flag = true;
    if (!flag) return 0;
    m_bFineMeasure = false;
    setWhitePointChecks(true);
    g_bSteadyBrightness = true;
    const std::int32_t result = fineWhitePointForScaler(context);
    // The measuring flags are restored before the result is tested, so success and failure leave
    // the same state.
    m_bFineMeasure = false;
    setWhitePointChecks(false);
    g_bSteadyBrightness = false;
    if (result != 0) return mapWhitePointCode(result);
    frame::reportStatus(MCC_STAGE_FINE_WHITE_POINT_DONE);
    return 0;
}

}  // namespace

// Runs at most one of the coarse and Novatek USB stages, then always fine brightness, then the
// fine white point. With gamut mapping, a Realtek monitor 22 or 39 takes neither of the first two
// and gets its white point in the fine stage.
std::int32_t whitePointStages(StageContext& context) {
    const bool flag = whitePointFlag(context);
    if (flag) {
        if (const std::int32_t result = coarseWhitePoint(context); result != 0) return result;
    } else if (!stCalibrationInput.bNoGamutMapping && m_stMonitorInterface.nScalerType == kScalerNovatekUSB) {
        if (const std::int32_t result = novatekUsbWhitePoint(context); result != 0) return result;
    }
    if (const std::int32_t result = fineBrightness(context); result != 0) return result;
    return fineWhitePoint(context, flag);
}

}  // namespace tintor::stages
