/*
 * Turns a stored validation result into the two integer rows behind the tone-response graph.
 * tonePlotValues spreads the 21 measured patches over a 256-level curve and builds the target
 * curve that the gamma code selects. The linear form then scales each curve by its own value at
 * level 255, while the logarithmic form converts each luminance by itself. In both forms 0 means
 * no point, so the smallest values are dropped on purpose. Nothing is kept between calls.
 */
#include "report/TonePlotValues.h"

#include <algorithm>
#include <cmath>

#include "platform/NumericConversion.h"
#include "values/GrayscaleFunction.h"
#include "report/ToneTargetCurves.h"
#include "screens/data/MainViewData.h"
#include "tintor/ResultRecords.h"

namespace app::report {
namespace {

constexpr std::int32_t kMaxTargetBrightness = 1000;  // the "Max" target: the measured white is the peak
constexpr double kPlotFullScale = 1024.0;
constexpr double kDefaultExponent = 2.2;

// A value without a conversion result becomes 0, which the rows treat as no point.
std::int32_t truncated(double value) {
    return platform::truncateClamped<std::int32_t>(value).value_or(0);
}

// Tests the value itself, not its ratio to level 255: 0.0009 is 0.92 at plot scale and counts as
// zero, while 0.001 is 1.02 and does not.
bool isZeroAtPlotScale(double value) {
    return !std::isfinite(value) || truncated(kPlotFullScale * value) == 0;
}

// Each value relative to the row's own value at level 255; empty when that is zero or undefined.
std::optional<PlotRow> relativeRow(const LevelCurve& values) {
    const double reference = values.back();
    if (!std::isfinite(reference) || reference == 0.0) return std::nullopt;
    PlotRow row{};
    for (std::size_t level = 0; level < row.size(); ++level) {
        if (isZeroAtPlotScale(values[level])) continue;
        // The added 0.5 turns truncation into rounding for positive values: 25 against a reference
        // of 100 gives 256.5 and plots as 256.
        row[level] = truncated(kPlotFullScale * values[level] / reference + 0.5);
    }
    return row;
}

PlotRow logarithmicRow(const LevelCurve& luminances) {
    PlotRow row{};
    std::transform(luminances.begin(), luminances.end(), row.begin(), logarithmicPlotValue);
    return row;
}

double peakLuminance(const ValidationResultInfo& result) {
    return result.fTargetBrightness == kMaxTargetBrightness ? static_cast<double>(result.fResultBrightness)
                                                            : static_cast<double>(result.fTargetBrightness);
}

// Spaces the levels evenly in JND index, not in luminance, so level 0 takes the index of the
// minimum and level 255 that of the maximum.
LevelCurve dicomLuminances(const ValidationResultInfo& result) {
    const double lowestIndex = values::jndIndexOfLuminance(result.d_DICOM_Min_Brightness);
    const double highestIndex = values::jndIndexOfLuminance(result.d_DICOM_Max_Brightness);
    LevelCurve luminances{};
    for (std::size_t level = 0; level < luminances.size(); ++level) {
        const double index = lowestIndex + static_cast<double>(level) * (highestIndex - lowestIndex) / 255.0;
        // With 0.0 as its first argument std::max also returns 0.0 when the luminance is NaN, not
        // just when it is negative.
        luminances[level] = std::max(0.0, values::luminanceOfJndIndex(index));
    }
    return luminances;
}

// Levels without a patch stay 0 and so get no point. The last patch lands on level 255, the value
// relativeRow divides by.
LevelCurve measuredLuminances(const ValidationResultInfo& result) {
    LevelCurve measured{};
    const std::array<std::int32_t, 21> levels = greyPatchLevels();
    for (std::size_t patch = 0; patch < levels.size(); ++patch) {
        const double luminance = result.fGray_Y[patch];
        measured[static_cast<std::size_t>(levels[patch])] = std::isnan(luminance) ? 0.0 : luminance;
    }
    return measured;
}

// The target's shape from black to white, 0 to 1, before it is scaled to luminances.
std::optional<LevelCurve> targetShape(const ValidationResultInfo& result, double peak, double black) {
    const std::int32_t code = gammaCode(result.fTargetGamma);
    switch (toneTargetKind(code)) {
    case ToneTargetKind::Bt1886: {
        std::optional<LevelCurve> curve = bt1886Curve(peak, black);
        if (!curve) return std::nullopt;
        // The start must be copied first, because the loop overwrites level 0 on its first pass.
        const double start = curve->front();
        const double end = curve->back();
        for (double& value : *curve) value = (value - start) / end;
        return curve;
    }
    case ToneTargetKind::Srgb: {
        LevelCurve curve = srgbCurve();
        const double end = curve.back();
        for (double& value : curve) value /= end;
        return curve;
    }
    case ToneTargetKind::PowerLaw:
        // The exponent is the stored gamma, not its code. The range is tested again because
        // unknown codes also arrive here as PowerLaw: gamma 2.7 gives code 27 and is drawn with
        // 2.2.
        return powerLawCurve(code >= 18 && code <= 26 ? static_cast<double>(result.fTargetGamma) : kDefaultExponent);
    case ToneTargetKind::Dicom: break;
    }
    return std::nullopt;
}

std::optional<PlotRow> linearTargetRow(const ValidationResultInfo& result, const MainViewData& target) {
    const double peak = peakLuminance(result);
    if (!std::isfinite(peak) || peak == 0.0) return std::nullopt;
    const double black = target.dTargetBlackBrightness;
    std::optional<LevelCurve> luminances;
    if (toneTargetKind(gammaCode(result.fTargetGamma)) == ToneTargetKind::Dicom) {
        luminances = dicomLuminances(result);
    } else if ((luminances = targetShape(result, peak, black))) {
        // Maps shape 0 to the black and shape 1 to the peak: with peak 100 and black 0.5, a shape
        // of 0.5 becomes 50.25.
        for (double& value : *luminances) value = value * (peak - black) + black;
    }
    if (!luminances) return std::nullopt;
    // This division cancels out in relativeRow's ratio, but it makes the zero test there relative
    // to the peak: levels under 1/1024 of it get no point.
    for (double& value : *luminances) value /= peak;
    return relativeRow(*luminances);
}

}  // namespace

std::array<std::int32_t, 21> greyPatchLevels() {
    std::array<std::int32_t, 21> levels{};
    // Integer division drops the fraction: patch 1 is level 12 (from 12.75), patch 3 level 38
    // (from 38.25) and patch 20 exactly 255.
    for (std::int32_t patch = 0; patch < 21; ++patch) levels[static_cast<std::size_t>(patch)] = patch * 255 / 20;
    return levels;
}

std::int32_t logarithmicPlotValue(double luminance) {
    const std::int32_t thousandths = truncated(1000.0 * luminance);
    if (thousandths <= 0) return 0;
    const double value = 100.0 * std::log10(static_cast<double>(thousandths));
    // One thousandth has the logarithm 0, which would read as no point, so it returns 1 instead:
    // 0.0015 cd/m2 plots as 1. A luminance of 100 is 100000 thousandths and plots as 500.
    return truncated(1024.0 * value) != 0 ? truncated(value + 0.5) : thousandths;
}

TonePlot tonePlotValues(const ValidationResultInfo& result, const MainViewData& target, bool dicomForm) {
    const LevelCurve measured = measuredLuminances(result);
    if (dicomForm) {
        const bool isDicomTarget = toneTargetKind(gammaCode(result.fTargetGamma)) == ToneTargetKind::Dicom;
        // Both rows are present in this form. A target of another kind gives a row of zeros, not
        // an empty optional.
        return {logarithmicRow(isDicomTarget ? dicomLuminances(result) : LevelCurve{}), logarithmicRow(measured)};
    }
    return {linearTargetRow(result, target), relativeRow(measured)};
}

}  // namespace app::report
