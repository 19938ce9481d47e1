#include "results/ToneResults.h"

#include <array>
#include <cmath>
#include <optional>

#include "color/ColorDifferences.h"
#include "color/DicomGrayscale.h"
#include "color/LabConversions.h"
#include "color/RgbXyzConversions.h"
#include "monitor/Measurement.h"
#include "monitor/MonitorInterface.h"
#include "monitor/PatchDisplay.h"
#include "monitor/Registers.h"
#include "results/CalibrationMeasurement.h"
#include "color/GammaCode.h"
#include "color/TargetToneCurves.h"
#include "color/ToneCurveTables.h"

namespace tintor {
namespace {

constexpr int kDicomLevels = 18;
constexpr std::array<std::int32_t, 21> kResultGreys = {0,   12,  25,  38,  51,  63,  76,  89,  102, 114, 127,
                                                       140, 153, 165, 178, 191, 204, 216, 229, 242, 255};
constexpr double kAdvancedToneTolerance = 3.0;

bool scalerIsOneOf(std::initializer_list<std::int32_t> scalers) {
    for (const std::int32_t scaler : scalers) {
        if (m_stMonitorInterface.nScalerType == scaler) return true;
    }
    return false;
}

std::optional<_sMCColorXYZ> readGrey(std::int32_t grey, stAPIColorPatchType patch) {
    _sMCColorXYZ reading;
    Kest_VEDU_DrawPatch(grey, grey, grey, patch);
    if (Kest_VEDU_MeasureSensor(&reading.X, &reading.Y, &reading.Z) != 0) return std::nullopt;
    return reading;
}

bool monitorAnswers() { return Kest_VEDU_CHECK_DDCCI() == 0; }

bool dicomPasses(const std::array<double, kDicomLevels>& luminance) {
    const double minimumIndex = Calculate_JND_Barten_Model(luminance.front());
    const double maximumIndex = Calculate_JND_Barten_Model(luminance.back());
    const double interval = (maximumIndex - minimumIndex) / 17.0;
    std::array<double, kDicomLevels> targetJnd{};
    std::array<double, kDicomLevels> targetLuminance{};
    for (int i = 0; i < kDicomLevels; ++i) {
        targetJnd[i] = minimumIndex + i * interval;
        targetLuminance[i] = Calculate_Lumi_Barten_Model(targetJnd[i]);
    }
    bool passed = true;
    for (int i = 0; i < kDicomLevels - 1; ++i) {
        const double tolerance = i <= 4 ? 50.0 : 40.0;
        const double target = Calculate_K_Delta(targetLuminance[i], targetLuminance[i + 1], targetJnd[i],
                                                targetJnd[i + 1]);
        const double measured = Calculate_K_Delta(luminance[i], luminance[i + 1], targetJnd[i], targetJnd[i + 1]);
        // The first four intervals never fail the check.
        if (i >= 4 && (measured >= target + target * tolerance / 100.0 ||
                       measured <= target - target * tolerance / 100.0)) {
            passed = false;
        }
    }
    return passed;
}

}  // namespace

ToneResult checkDicomTone(stAPIColorPatchType patch, CalibrationResultInfo& result) {
    std::array<double, kDicomLevels> luminance{};
    for (int i = 0; i < kDicomLevels; ++i) {
        const auto reading = readGrey(15 * i, patch);
        if (!reading) return {kResultReadingFailed};
        luminance[i] = reading->Y;
        if (!scalerIsOneOf({kScalerQuarnet, kScalerRealtek, kScalerMStar21}) && !monitorAnswers()) {
            return {kResultMonitorSilent};
        }
    }
    result.d_DICOM_Min_Brightness = luminance.front();
    result.d_DICOM_Max_Brightness = luminance.back();
    return {0, dicomPasses(luminance) ? static_cast<double>(kGammaCodeDicom) : kToneCheckFailed};
}

ToneResult checkAdvancedTone(std::int32_t gammaCode, stAPIColorPatchType patch, const _SMCClrInform& target,
                             const CalibrationResultInfo& result) {
    const std::int32_t built = gammaCode == kGammaCodeSrgb
                                   ? calculateSRGBgammaCurve(Advanced_Out_Gamma)
                                   : calculateBT1886gammaCurve(Advanced_Out_Gamma, result.d_HDR_Max_Brightness,
                                                               result.d_HDR_Min_Brightness);
    if (built != 0) return {kResultMeasurementFailed};
    double sum = 0.0;
    for (std::size_t i = 1; i < kResultGreys.size(); ++i) {
        const auto reading = readGrey(kResultGreys[i], patch);
        if (!reading) return {kResultReadingFailed};
        if (!scalerIsOneOf({kScalerRealtek}) && !monitorAnswers()) return {kResultMonitorSilent};
        _sMCColorXYZ targetColor;
        RGB2XYZ(targetColor, {kResultGreys[i], kResultGreys[i], kResultGreys[i]}, target);
        ColorTriple measuredLab;
        ColorTriple targetLab;
        XYZ2Lab(measuredLab, *reading, target.stWhite);
        XYZ2Lab(targetLab, targetColor, target.stWhite);
        sum += CalculateDeltaE94(measuredLab, targetLab);
    }
    const double mean = sum / 20.0;
    return {0, mean > kAdvancedToneTolerance ? kToneCheckFailed : static_cast<double>(gammaCode)};
}

ToneResult checkPowerLawTone(stAPIColorPatchType patch) {
    std::array<double, kResultGreys.size()> luminance{};
    for (std::size_t i = 0; i < kResultGreys.size(); ++i) {
        const auto reading = readGrey(kResultGreys[i], patch);
        if (!reading) return {kResultReadingFailed};
        luminance[i] = reading->Y;
        if (!scalerIsOneOf({kScalerQuarnet, kScalerRealtek, kScalerMStar21}) && !monitorAnswers()) {
            return {kMonitorSequenceFailed};
        }
    }
    constexpr std::size_t kFirst = 5;
    const double n = static_cast<double>(kResultGreys.size() - kFirst);
    double sumU = 0.0, sumV = 0.0, sumUV = 0.0, sumUU = 0.0;
    for (std::size_t i = kFirst; i < kResultGreys.size(); ++i) {
        const double normalised = (luminance[i] - luminance.front()) / luminance.back();
        const float single = static_cast<float>(normalised);
        const double v = single > 0.0F ? static_cast<double>(std::log10(single)) : 0.0;
        const double u = std::log10(kResultGreys[i] / 255.0);
        sumU += u;
        sumV += v;
        sumUV += u * v;
        sumUU += u * u;
    }
    return {0, (n * sumUV - sumU * sumV) / (n * sumUU - sumU * sumU)};
}

}  // namespace tintor
