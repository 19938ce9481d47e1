/*
 * Connects a validation run to the HDR reference setup and the HDR curve checks. The first
 * function prepares the reference before any patch is measured, and the second runs the checks
 * once the patch list is done and copies their summary into the record. Each call reads the
 * monitor format afresh and builds the same run settings from the targets.
 */
#include "monitor/OsdAndValidation.h"
#include "results/HdrCheckSequence.h"
#include "results/HdrCurveCheck.h"
#include "results/ValidationHdr.h"

namespace tintor {
namespace {

HdrCheckRun validationRun(const _SCalibrationTargetInformation& targets) {
    return {.drawAsCalibration = false,
            .peakLuminance = targets.dHDRMaxBrightness,
            .minimumLuminance = targets.dHDRMinBrightness,
            .internalHlgCheckMode = kHdrCheckHlg8Bit};
}

}  // namespace

std::int32_t prepareHdrValidation(stAPIColorPatchType& patch, const _SCalibrationTargetInformation& targets) {
    const HdrMonitorFormat format = readHdrMonitorFormat();
    if (targets.eHDROption != 4) {
        Kest_VEDU_SDRValidationCompleted();
        Kest_VEDU_HDRValidationStarted();
    }
    return prepareHdrReference(validationRun(targets), targets, format, patch) ? 0 : kValidationTargetsUnusable;
}

std::int32_t checkHdrValidationCurves(_SValidationResult& record, stAPIColorPatchType& patch,
                                      const _SCalibrationTargetInformation& targets, const _SMCClrInform& target) {
    const HdrMonitorFormat format = readHdrMonitorFormat();
    const auto summary =
        runHdrCurveChecks(validationRun(targets), targets, format, patch, target,
                          {record.HDR_PQ_Clipping_Result, record.HDR_PQ_Signal_Result, &record.HDR_HLG_Result});
    // Without a summary the record keeps the tone verdict it already had.
    if (!summary) return kValidationTargetsUnusable;
    Kest_VEDU_HDRValidationCompleted();
    // Replaces the grey-ramp verdict that judgeGreyRamp stored earlier in the same field.
    record.dResultGamma = hdrToneResult(*summary);
    record.dAverageDeltaEITP = summary->meanDeltaEITP;
    return 0;
}

}  // namespace tintor
