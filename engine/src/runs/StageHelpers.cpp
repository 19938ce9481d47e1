/*
 * Small helpers the calibration stages share: one patch measurement, the brightness to aim at, and
 * the DICOM test. They read the run's global targets, and stageBrightness may also write the black
 * target there.
 */
#include <cmath>

#include "frame/RunGlobals.h"
#include "monitor/Measurement.h"
#include "monitor/PatchDisplay.h"
#include "platform/Logger.h"
#include "runs/StageSequence.h"
#include "color/GammaCode.h"

namespace tintor::stages {

// The sensor's middle value is the luminance; x and z are read and dropped. Use `luminance` only
// when the answer is true.
bool measureLuminance(const stAPIColorPatchType& patch, int level, double& luminance) {
    platform::log::plain("Calibration stage: measuring %s", level == 0 ? "black" : "white");
    Kest_VEDU_DrawPatch(level, level, level, patch);
    double x = 0.0;
    double z = 0.0;
    return Kest_VEDU_MeasureSensor(&x, &luminance, &z) == 0;
}

bool stageBrightness(const stAPIColorPatchType& patch, double& brightness) {
    brightness = sTargets.dTargetBrightness;
    if (sTargets.dTargetBrightness != 1000.0) return true;
    double measured = 0.0;
    if (!measureLuminance(patch, 255, measured)) return false;
    brightness = measured;
    // For example, a measured white of 800 with a contrast ratio of 1000 gives a black target of
    // 0.8. The test for a ratio above 0 also keeps the division valid.
    if (stCalibrationInput.iUseContrastRatio == 1 && sTargets.eHDROption == 0 && sTargets.dContrastRatio > 0.0) {
        sTargets.dTargetBlackBrightness = measured / sTargets.dContrastRatio;
    }
    return true;
}

bool isDicomTarget() {
    return gammaCodeOf(sTargets.dTargetGamma) == kGammaCodeDicom;
}

}  // namespace tintor::stages
