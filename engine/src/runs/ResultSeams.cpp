// The result and profile stages of the calibration run.
#include "runs/ResultSeams.h"

#include <chrono>
#include <ctime>

#include "frame/RunGlobals.h"
#include "icc/ProfileBuffer.h"
#include "icc/ProfileBuilder.h"
#include "monitor/PatchDisplay.h"
#include "results/CalibrationResult.h"
#include "color/GammaCode.h"

namespace tintor {
namespace {

struct LocalDate {
    std::uint16_t year;
    std::uint16_t month;
    std::uint16_t day;
};

// tm_year counts from 1900 and tm_mon from 0, so 126 and 0 become year 2026, month 1. localtime_r
// fills the local struct, not a static buffer shared between threads.
LocalDate today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return LocalDate{static_cast<std::uint16_t>(local.tm_year + 1900), static_cast<std::uint16_t>(local.tm_mon + 1),
                     static_cast<std::uint16_t>(local.tm_mday)};
}

}  // namespace

std::int32_t generateCalibrationResultStage(const stAPIColorPatchType& /*patch*/) {
    return GenerateCalibrationResult();
}

// Collects the profile parameters from the input, the targets and the measured result, so
// setProfileParameters and the result stage have to come first. The profile lands in the global
// buffer, with its length in sizeProfile.
bool startProfiling(const stAPIColorPatchType& patch) {
    setInternalPatternRun(stCalibrationInput.bIsInternalPatternMonitor);
    _SProfilingParam param;
    param.nProfileType = stCalibrationInput.iProfileType == 1 ? 1 : 0;
    param.fICCVersion = stCalibrationInput.iProfileVersion == 1 ? 4.0F : 2.0F;
    param.fBrightness = stCalibrationResult.fResultBrightness;
    param.fColorTemperature = static_cast<float>(sTargets.dTargetColorTemp);
    const std::int32_t code = gammaCodeOf(stCalibrationResult.fTargetGamma);
    // For DICOM, sRGB and BT.1886 the target value is a code that names a curve, so it is passed
    // on as it is. Any other target passes the measured gamma: a result of 2.18 goes in as 2.18,
    // not as the value aimed for.
    const bool isCurveCode = code == kGammaCodeDicom || code == kGammaCodeSrgb || code == kGammaCodeBt1886;
    param.fGamma = isCurveCode ? stCalibrationResult.fTargetGamma : stCalibrationResult.fResultGamma;
    param.fWhitePointX = stCalibrationResult.fWhitePointX;
    param.fWhitePointY = stCalibrationResult.fWhitePointY;
    param.fWhitePointZ = stCalibrationResult.fWhitePointZ;
    const LocalDate date = today();
    param.usYear = date.year;
    param.usMonth = date.month;
    param.usDay = date.day;
    param.bNoGamutMapping = stCalibrationInput.bNoGamutMapping;
    param.eHDROption = sTargets.eHDROption;
    param.fSystemGamma = sTargets.fSystemGamma;
    const std::int32_t built = Kest_VEDU_GenerateProfile(&param, _mIccProfile, &sizeProfile, patch);
    // Just a successful build is published, while the closing black patch below is drawn after a
    // failure too.
    if (built == 0) {
        publishBuiltProfile();
    }
    if (sTargets.bIsInternalPattern) {
        drawClosingBlackPatch(patch);
    }
    return built == 0;
}

}  // namespace tintor
