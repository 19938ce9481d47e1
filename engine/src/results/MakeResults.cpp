#include "results/MakeResults.h"

#include <optional>

#include "color/ColorTemperature.h"
#include "monitor/BrightnessAndGains.h"
#include "monitor/Measurement.h"
#include "monitor/PatchDisplay.h"
#include "results/ResultGamut.h"
#include "results/ToneResults.h"
#include "color/GammaCode.h"

namespace tintor {
namespace {

constexpr int kWhiteReadings = 5;

template <class Chromaticity>
void setChromaticity(Chromaticity& record, double X, double Y, double Z) {
    const double sum = X + Y + Z;
    record.X = X;
    record.Y = Y;
    record.Z = Z;
    record.x = X / sum;
    record.y = Y / sum;
}

bool measureWhite(_SCalibrationMeasurement& measurement, stAPIColorPatchType patch) {
    Kest_VEDU_DrawPatch(255, 255, 255, patch);
    double sumX = 0.0, sumY = 0.0, sumZ = 0.0;
    for (int i = 0; i < kWhiteReadings; ++i) {
        double X = 0.0, Y = 0.0, Z = 0.0;
        if (Kest_VEDU_MeasureSensor(&X, &Y, &Z) != 0) return false;
        sumX += X;
        sumY += Y;
        sumZ += Z;
    }
    ResultWhite& white = measurement.stWhiteResult;
    setChromaticity(white, sumX / kWhiteReadings, sumY / kWhiteReadings, sumZ / kWhiteReadings);
    white.z = white.Z / (white.X + white.Y + white.Z);
    measurement.dResultBrightness = white.Y;
    measurement.dResultColorTemp = Kest_VEDU_CalculateCT(white.x, white.y);
    return true;
}

bool measurePrimary(ResultPrimary& primary, std::int32_t red, std::int32_t green, std::int32_t blue,
                    stAPIColorPatchType patch) {
    Kest_VEDU_DrawPatch(red, green, blue, patch);
    double X = 0.0, Y = 0.0, Z = 0.0;
    if (Kest_VEDU_MeasureSensor(&X, &Y, &Z) != 0) return false;
    setChromaticity(primary, X, Y, Z);
    return true;
}

_sMCColorXYZ targetPrimary(const ResultPrimary& measured, double x, double y) {
    return {measured.X, measured.Y, measured.Z, x, y};
}

// The colours an sRGB or BT.1886 ramp is judged against; nothing when the
// target colour temperature has no daylight white.
std::optional<_SMCClrInform> targetColorInformation(const _SCalibrationMeasurement& measurement,
                                                    const _SCalibrationTargetInformation& targets) {
    _SMCClrInform information;
    const double luminance =
        targets.dTargetBrightness == 1000.0 ? measurement.dResultBrightness : targets.dTargetBrightness;
    information.stDataSet = {luminance, targets.dTargetColorTemp, targets.dTargetGamma};
    double x = 0.0, y = 0.0;
    if (Kest_VEDU_CCT2xy(&x, &y, targets.dTargetColorTemp) != 0) return std::nullopt;
    information.stWhite = {x * luminance / y, luminance, (1.0 - x - y) * luminance / y, x, y};
    const ClrSpaceTraiangleCoords measured = {measurement.stRedResult.x,   measurement.stRedResult.y,
                                              measurement.stGreenResult.x, measurement.stGreenResult.y,
                                              measurement.stBlueResult.x,  measurement.stBlueResult.y};
    const ClrSpaceTraiangleCoords p = resultGamutOf(targets.eColorSpace, targets.stPrimaries, measured).primaries;
    information.stRed = targetPrimary(measurement.stRedResult, p.RedX1, p.RedY1);
    information.stGreen = targetPrimary(measurement.stGreenResult, p.GreenX2, p.GreenY2);
    information.stBlue = targetPrimary(measurement.stBlueResult, p.BlueX3, p.BlueY3);
    return information;
}

ToneResult checkTone(const _SCalibrationMeasurement& measurement, const _SCalibrationTargetInformation& targets,
                     stAPIColorPatchType patch) {
    const std::int32_t code = gammaCodeOf(targets.dTargetGamma);
    if (code == kGammaCodeDicom) return checkDicomTone(patch, stCalibrationResult);
    if (code == kGammaCodeSrgb || code == kGammaCodeBt1886) {
        const auto information = targetColorInformation(measurement, targets);
        if (!information) return {kResultMeasurementFailed};
        return checkAdvancedTone(code, patch, *information, stCalibrationResult);
    }
    return checkPowerLawTone(patch);
}

}  // namespace

std::int32_t Kest_VEDU_MakeResults(_SCalibrationMeasurement* measurement, stAPIColorPatchType patch,
                                   _SCalibrationTargetInformation targets) {
    if (measurement == nullptr) return kResultMeasurementFailed;
    if (!measureWhite(*measurement, patch) || !measurePrimary(measurement->stRedResult, 255, 0, 0, patch) ||
        !measurePrimary(measurement->stGreenResult, 0, 255, 0, patch) ||
        !measurePrimary(measurement->stBlueResult, 0, 0, 255, patch)) {
        return kResultReadingFailed;
    }
    if (gammaCodeOf(targets.dTargetGamma) == kGammaCodeBt1886) {
        stCalibrationResult.d_HDR_Min_Brightness = g_dHDRMinBrightness;
        stCalibrationResult.d_HDR_Max_Brightness = g_dHDRMaxBrightness;
    }
    const ToneResult tone = checkTone(*measurement, targets, patch);
    if (tone.status != 0) return tone.status;
    measurement->dResultGamma = tone.resultGamma;
    std::uint32_t level = 0;
    if (Kest_VEDU_GetBrightness(&level) != 0) return kResultMonitorSilent;
    measurement->nBrightnessLevel = static_cast<std::int32_t>(level);
    return 0;
}

}  // namespace tintor
