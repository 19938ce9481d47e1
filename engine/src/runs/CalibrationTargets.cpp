/*
 * Turns the application's input into what the stages work from: a patch descriptor, a target
 * colour space and the shared record sTargets, with copies of the 3D LUT and HDR options in two
 * globals. Out-of-range values of those two options become 0 before they are stored.
 * whitePointColorTemperature reads sTargets and not the input, so fillCalibrationTargets has to
 * run before it.
 */
#include "runs/CalibrationTargets.h"

#include <algorithm>

#include "color/ColorTemperature.h"
#include "frame/RunGlobals.h"
#include "monitor/TargetInformation.h"

namespace tintor {
namespace {

bool isPeakListOption(std::int32_t hdrOption) { return hdrOption == 1 || hdrOption == 3; }

}  // namespace

stAPIColorPatchType runPatchDescriptor(const AlgorithmInput& input) {
    stAPIColorPatchType patch;
    patch.nPatchMode = input.bIsInternalPatternMonitor ? 1 : 0;
    patch.nPatchPosition = (input.eColorPosition >= 0 && input.eColorPosition <= 6) ? input.eColorPosition : 0;
    return patch;
}

// The input primaries are copied just for colour space code 3. The target counts as native for
// gamut 5, or for code 3 with all six coordinates zero; one nonzero coordinate is enough to make
// it a custom target.
TargetColorSpace targetColorSpaceOf(const AlgorithmInput& input) {
    TargetColorSpace target;
    target.colorSpace.iColorSpace = colorSpaceCodeForGamut(input.eTargetColorGamut);
    const ClrSpaceTraiangleCoords& primaries = input.stTargetPrimaries;
    const bool allZero = primaries.RedX1 == 0 && primaries.RedY1 == 0 && primaries.GreenX2 == 0 &&
                         primaries.GreenY2 == 0 && primaries.BlueX3 == 0 && primaries.BlueY3 == 0;
    if (target.colorSpace.iColorSpace == 3) {
        target.colorSpace.dRedX = primaries.RedX1;
        target.colorSpace.dRedY = primaries.RedY1;
        target.colorSpace.dGreenX = primaries.GreenX2;
        target.colorSpace.dGreenY = primaries.GreenY2;
        target.colorSpace.dBlueX = primaries.BlueX3;
        target.colorSpace.dBlueY = primaries.BlueY3;
    }
    target.isNativeGamut = input.eTargetColorGamut == 5 || (target.colorSpace.iColorSpace == 3 && allZero);
    return target;
}

void fillCalibrationTargets(const AlgorithmInput& input) {
    sTargets.dTargetBrightness = input.iTargetBrightness;
    sTargets.dTargetColorTemp = input.iTargetColorTemp;
    sTargets.dTargetGamma = input.fTargetGamma;
    sTargets.dWhitePointX = input.fWhitePointX;
    sTargets.dWhitePointY = input.fWhitePointY;
    sTargets.i3DLUTSupported = input.i3DLUTSupported;
    setInternalPatternRun(input.bIsInternalPatternMonitor);
    // A pair of -1.0 stands for no manual white point. whitePointColorTemperature tests this pair
    // to choose between the manual point and the target temperature.
    sTargets.dManualWhitepointX = input.bIsManualWhitepointSelected ? input.dManualWhitepointX : -1.0;
    sTargets.dManualWhitepointY = input.bIsManualWhitepointSelected ? input.dManualWhitepointY : -1.0;
    if (input.iUseContrastRatio == 1) {
        sTargets.dContrastRatio = input.dContrastRatio;
        // Uses the target brightness stored above, so that assignment has to stay ahead of this
        // call.
        sTargets.dTargetBlackBrightness =
            Kest_VEDU_CalculateTargetBlackBrightness(input.dContrastRatio, sTargets.dTargetBrightness);
    } else {
        sTargets.dContrastRatio = 0.0;
        sTargets.dTargetBlackBrightness = 0.0;
    }
    sTargets.e3DLUTOption = (input.e3DLUTOption >= 0 && input.e3DLUTOption <= 4) ? input.e3DLUTOption : 0;
    eCurrent3DLUToption = sTargets.e3DLUTOption;

    const std::int32_t hdrOption = (input.eHDROption >= 1 && input.eHDROption <= 4) ? input.eHDROption : 0;
    sTargets.eHDROption = hdrOption;
    eCurrentHDROption = hdrOption;
    sTargets.bIsHDR = hdrOption != 0;
    // sTargets outlives a run, so the list is emptied first. Otherwise a run with two peaks after
    // one with five would still hold the old third to fifth values.
    std::fill(std::begin(sTargets.fPeakLuminances), std::end(sTargets.fPeakLuminances), 0.0F);
    sTargets.iPeakLuminanceCount = 0;
    sTargets.fSystemGamma = 0.0F;
    if (isPeakListOption(hdrOption)) {
        // The clamp keeps the copy within ten entries: a count of 12 copies 10, and a count of -1
        // copies none.
        const std::int32_t count = std::clamp(input.iPeakLuminanceCount, 0, 10);
        std::copy_n(input.fPeakLuminances, count, sTargets.fPeakLuminances);
        sTargets.iPeakLuminanceCount = count;
    }
    if (isHlgOption(hdrOption)) {
        sTargets.fSystemGamma = input.fSystemGamma;
    }
    // Overrides the contrast ratio and black level set above, so an HDR run has both at 0 even
    // when the input asks for a contrast ratio. Moving this block before that branch would undo
    // it.
    if (hdrOption != 0) {
        sTargets.dContrastRatio = 0.0;
        sTargets.dTargetBlackBrightness = 0.0;
    }
    if (input.eHDRCurveOption >= 0 && input.eHDRCurveOption <= 5) {
        sTargets.eHDRCurveOption = input.eHDRCurveOption;
    }
    sTargets.eColorSpace = colorSpaceCodeForGamut(input.eTargetColorGamut);
    sTargets.stPrimaries = input.stTargetPrimaries;
}

double whitePointColorTemperature() {
    if (bIsManualWhitePoint(sTargets.dManualWhitepointX, sTargets.dManualWhitepointY)) {
        return Kest_VEDU_CalculateCT(sTargets.dManualWhitepointX, sTargets.dManualWhitepointY);
    }
    return sTargets.dTargetColorTemp;
}

}  // namespace tintor
