/*
 * Measures an HDR calibration result: it switches the monitor to HDR validation, reads white and
 * the primaries, then runs the curve checks against a target built from those readings. The tone
 * verdict and mean ΔE ITP are stored in the measurement only after the checks have run.
 */
#include <optional>

#include "frame/RunGlobals.h"
#include "monitor/CommandSequence.h"
#include "monitor/OsdAndValidation.h"
#include "platform/Logger.h"
#include "results/HdrCheckSequence.h"
#include "results/HdrCurveCheck.h"
#include "results/MakeResults.h"
#include "results/ResultAnchors.h"

namespace tintor {
namespace {

// An HDR option outside 1..4.
constexpr std::int32_t kUnknownHdrOption = -1;

}  // namespace

std::int32_t Kest_VEDU_MakeResults_for_HDR(_SCalibrationMeasurement* measurement, stAPIColorPatchType patch,
                                           _SCalibrationTargetInformation targets) {
    if (measurement == nullptr) return kResultMeasurementFailed;
    const HdrCheckRun run{.drawAsCalibration = true,
                          .peakLuminance = g_dHDRMaxBrightness,
                          .minimumLuminance = g_dHDRMinBrightness,
                          .internalHlgCheckMode = kHdrCheckHlg,
                          .fixedMeanDivisors = true};
    HdrMonitorFormat format;
    std::optional<_SMCClrInform> target;
    {
        // The progress bar stays as it is while white and the primaries are measured.
        ScopedFlag blockProgress(g_bBlockToChangeProgressBar);
        format = readHdrMonitorFormat();
        Kest_VEDU_SDRValidationCompleted();
        Kest_VEDU_HDRValidationStarted();
        stCalibrationResult.d_HDR_Min_Brightness = run.minimumLuminance;
        stCalibrationResult.d_HDR_Max_Brightness = run.peakLuminance;
        // Must come before the anchors are measured, because it sets the patch they are shown
        // with.
        if (!prepareHdrReference(run, targets, format, patch)) return kResultMeasurementFailed;
        if (!measureResultAnchors(*measurement, patch)) return kResultReadingFailed;
        // Needs the anchors just measured, so it cannot move ahead of them.
        target = resultTargetColorInformation(*measurement, targets, kHdrTargetGamma);
        if (!target) return kResultMeasurementFailed;
    }

    // The empty record set means that the individual points are dropped and only the summary is
    // kept.
    const auto summary = runHdrCurveChecks(run, targets, format, patch, *target, {});
    // Also reached when a work record could not be allocated.
    if (!summary) return kUnknownHdrOption;
    Kest_VEDU_HDRValidationCompleted();
    measurement->dResultGamma = hdrToneResult(*summary);
    measurement->dAverageDeltaEITP = summary->meanDeltaEITP;
    return 0;
}

}  // namespace tintor
