/*
 * Judges a measured grey ramp in one of three ways: against the DICOM grayscale function, by
 * fitting a power law, or by its mean colour difference from a target tone curve. Each way reduces
 * the ramp to a single tone number, which is either an exponent or a pass or fail value. The ramps
 * run from black to white, and the DICOM check and the fit take their reference levels from the
 * first and last entries, so that order must hold.
 */
#include "results/ValidationVerdicts.h"

#include <cmath>

#include "color/ColorDifferences.h"
#include "color/DicomGrayscale.h"
#include "color/LabConversions.h"
#include "color/RgbXyzConversions.h"
#include "platform/Logger.h"
#include "results/ValidationDifferences.h"

namespace tintor {
namespace {

// With 21 greys, starting at 5 leaves 16 points for the fit and keeps the darkest greys out of the
// slope.
constexpr std::size_t kFirstFittedGrey = 5;
constexpr std::size_t kLastFailingFreeInterval = 3;
constexpr double kToneCurveTolerance = 3.0;
constexpr double kDicomPassed = 30.0;

double deltaE94AgainstTarget(const _sMCColorXYZ& measured, std::int32_t grey, const _SMCClrInform& target) {
    _sMCColorXYZ targetColor;
    RGB2XYZ(targetColor, {grey, grey, grey}, target);
    ColorTriple measuredLab;
    ColorTriple targetLab;
    XYZ2Lab(measuredLab, measured, target.stWhite);
    XYZ2Lab(targetLab, targetColor, target.stWhite);
    return CalculateDeltaE94(measuredLab, targetLab);
}

}  // namespace

// Interval 4 still has the wide tolerance, although it already counts towards the verdict in
// checkDicomRamp.
double dicomIntervalTolerance(int interval) { return interval <= 4 ? 50.0 : 40.0; }

bool dicomIntervalPasses(double measured, double target, double tolerancePercent) {
    const double upper = target + target * tolerancePercent / 100.0;
    const double lower = target - target * tolerancePercent / 100.0;
    // A target of 0.02 with 50 percent accepts values between 0.01 and 0.03, both ends excluded. A
    // NaN measurement fails, and so does any measurement against a target of 0, whose bounds
    // coincide.
    return lower < measured && measured < upper;
}

DicomRampCheck checkDicomRamp(const std::array<double, kDicomValidationGreyCount>& luminance) {
    constexpr int kLevels = static_cast<int>(kDicomValidationGreyCount);
    DicomRampCheck check;
    const double minimumIndex = Calculate_JND_Barten_Model(luminance.front());
    const double maximumIndex = Calculate_JND_Barten_Model(luminance.back());
    std::array<double, kDicomValidationGreyCount> targetLuminance{};
    for (int i = 0; i < kLevels; ++i) {
        // The target indices are spread evenly between the display's own black and white. From 40
        // to 550 the step is 510 / 17 = 30, so level 1 aims at 70. The check therefore judges the
        // shape of the curve, not its end points.
        check.targetJnd[i] = minimumIndex + i * (maximumIndex - minimumIndex) / (kLevels - 1);
        check.measuredJnd[i] = Calculate_JND_Barten_Model(luminance[i]);
        targetLuminance[i] = Calculate_Lumi_Barten_Model(check.targetJnd[i]);
    }
    bool passed = true;
    for (std::size_t i = 0; i < DicomRampCheck::kIntervals; ++i) {
        const double firstIndex = check.targetJnd[i];
        const double secondIndex = check.targetJnd[i + 1];
        const double target = Calculate_K_Delta(targetLuminance[i], targetLuminance[i + 1], firstIndex, secondIndex);
        // Target and measured response use the same pair of target indices, so they differ only
        // through the luminances.
        const double measured = Calculate_K_Delta(luminance[i], luminance[i + 1], firstIndex, secondIndex);
        check.targetResponse[i] = target;
        check.measuredResponse[i] = measured;
        check.intervalPasses[i] = dicomIntervalPasses(measured, target, dicomIntervalTolerance(static_cast<int>(i)));
        // A failure does not end the loop, because the tables need the figures of all intervals.
        if (!check.intervalPasses[i] && i > kLastFailingFreeInterval) passed = false;
    }
    check.resultGamma = passed ? kDicomPassed : kToneCheckFailed;
    return check;
}

double judgeDicomRamp(const std::array<double, kDicomValidationGreyCount>& luminance, _SValidationResult& record) {
    const DicomRampCheck check = checkDicomRamp(luminance);
    for (std::size_t i = 0; i < kDicomValidationGreyCount; ++i) {
        record.d_DICOM_HTML_JND_Target[i] = check.targetJnd[i];
        record.d_DICOM_HTML_Lumi_Measured[i] = luminance[i];
        record.d_DICOM_HTML_JND_Measured[i] = check.measuredJnd[i];
    }
    for (std::size_t i = 0; i < DicomRampCheck::kIntervals; ++i) {
        record.d_DICOM_HTML_K_Delta_Target[i] = check.targetResponse[i];
        record.d_DICOM_HTML_K_Delta_Measured[i] = check.measuredResponse[i];
        record.b_DICOM_HTML_K_Delta_Result[i] = check.intervalPasses[i];
    }
    return check.resultGamma;
}

PowerLawFit fitPowerLaw(const std::array<double, kValidationGreyCount>& greyLuminance) {
    const double black = greyLuminance.front();
    const double white = greyLuminance.back();
    const double n = static_cast<double>(kValidationGreyCount - kFirstFittedGrey);
    PowerLawFit fit;
    for (std::size_t i = kFirstFittedGrey; i < kValidationGreyCount; ++i) {
        // Subtracting black removes the display's light floor before the logarithm. With black 0.2
        // and white 100, the white grey becomes 0.998.
        const float normalised = static_cast<float>((greyLuminance[i] - black) / white);
        // log10 has no finite value at or below 0, so such greys enter as 0. The test also catches
        // NaN: a ramp that reads 0 throughout yields an exponent of 0.
        const double v = normalised > 0.0F ? static_cast<double>(std::log10(normalised)) : 0.0;
        const double u = std::log10(kValidationGreyRamp[i] / 255.0);
        fit.uSum += u;
        fit.vSum += v;
        fit.uSqSum += u * u;
        fit.uvSum += u * v;
    }
    // This is the closed-form least-squares slope. If each v were exactly 2.2 × u, it would return
    // 2.2.
    fit.gamma = (n * fit.uvSum - fit.uSum * fit.vSum) / (n * fit.uSqSum - fit.uSum * fit.uSum);
    // The line's offset is a base-10 logarithm, so it is raised back to a linear factor.
    fit.intercept = std::pow(10.0, (fit.vSum - fit.gamma * fit.uSum) / n);
    return fit;
}

// Callers get only the slope; the sums are kept in the fit so that they can be logged here.
double fitPowerLawGamma(const std::array<double, kValidationGreyCount>& greyLuminance) {
    const PowerLawFit fit = fitPowerLaw(greyLuminance);
    platform::log::plain("------>>> GrayPatch : %d ", static_cast<int>(kValidationGreyCount));
    platform::log::plain("------>>> AbnormalCheck : %d ", 0);
    platform::log::plain("------>>> uvSum : %f ", fit.uvSum);
    platform::log::plain("------>>> uSum : %f ", fit.uSum);
    platform::log::plain("------>>> vSum : %f ", fit.vSum);
    platform::log::plain("------>>> uSqSum : %f ", fit.uSqSum);
    platform::log::plain("------>>> m_fGamma : %f ", fit.gamma);
    platform::log::plain("------>>> Intercept : %f ", fit.intercept);
    return fit.gamma;
}

double judgeToneCurveRamp(std::int32_t gammaCode, std::span<const _sMCColorXYZ, kValidationGreyCount> greys,
                          const _SMCClrInform& target) {
    double sum = 0.0;
    std::size_t summed = 0;
    for (std::size_t i = 1; i < kValidationGreyCount; ++i) {
        sum += deltaE94AgainstTarget(greys[i], kValidationGreyRamp[i], target);
        ++summed;
    }
    const auto mean = meanOf(sum, summed);
    // Written as a negated comparison so that a NaN mean fails too; a plain test for exceeding the
    // tolerance would let it pass.
    if (!mean || !(*mean <= kToneCurveTolerance)) return kToneCheckFailed;
    return static_cast<double>(gammaCode);
}

}  // namespace tintor
