/*
 * Turns a validation result into the point lists that the gain-curve views draw. The tone path
 * builds a target as a share of the white level and a measured curve in cd/m2, then puts both
 * through the same normalisation, which makes the two comparable. The HDR path copies the lists of
 * its table untouched, and the DICOM path spaces its target evenly in JND index and keeps both
 * lists in cd/m2. No state is held between calls, and a tone curve that cannot be computed ends as
 * an empty list.
 */
#include "screens/validation_graphs/ValidationGainCurves.h"

#include <cmath>
#include <optional>

#include "platform/NumericConversion.h"
#include "report/ToneTargetCurves.h"
#include "screens/validation_graphs/ValidationGrayscale.h"

namespace app::validation {
namespace {

constexpr std::int32_t kMaximumBrightnessTarget = 1000;  // "Max": the measured white is the white level
constexpr float kGainFullScale = 1024.0F;
constexpr int kToneMaxX = 255;
constexpr int kToneMaxY = 1023;
constexpr std::size_t kLastCode = 255;

using report::LevelCurve;

std::vector<double> asList(const CodeCurve& values) {
    return {values.begin(), values.end()};
}

double whiteLevel(const ValidationResultInfo& result) {
    return result.fTargetBrightness == kMaximumBrightnessTarget ? static_cast<double>(result.fResultBrightness)
                                                                : static_cast<double>(result.fTargetBrightness);
}

// (E(i) - E(0)) / E(255) of the BT.1886 EOTF, from the curve divided by E(255).
std::optional<LevelCurve> bt1886Shape(double white, double black) {
    std::optional<LevelCurve> curve = report::bt1886Curve(white, black);
    if (!curve) return std::nullopt;
    // Taken as a copy before the loop, since the first pass turns the front element itself into 0.
    // The last value ends at 1 minus this start: with a start of 0.001 it is 0.999.
    const double start = curve->front();
    for (double& value : *curve) value -= start;
    return curve;
}

LevelCurve srgbShape() {
    LevelCurve curve = report::srgbCurve();
    const double end = curve.back();
    for (double& value : curve) value /= end;
    return curve;
}

std::optional<LevelCurve> toneShape(ToneGainCurve kind, const ValidationResultInfo& result, double targetBlack) {
    switch (kind) {
    case ToneGainCurve::Bt1886: return bt1886Shape(static_cast<double>(result.fTargetBrightness), targetBlack);
    case ToneGainCurve::Srgb: return srgbShape();
    // Leaves the switch for the return below it, so that a value outside the enumeration also gets
    // the power law.
    case ToneGainCurve::PowerGamma: break;
    }
    return report::powerLawCurve(static_cast<double>(result.fTargetGamma));
}

}  // namespace

ToneGainCurve toneGainCurveFor(float targetGamma) {
    constexpr std::int32_t kBt1886Code = 34;
    constexpr std::int32_t kSrgbCode = 33;
    // The added 0.05 keeps a float just under a tenth from truncating to the code below: 3.4 gives
    // 34.5 and so 34, while 2.4 gives 24.5 and so 24, a power law. An empty result equals neither
    // code and also ends as the power law.
    const std::optional<std::int32_t> code =
        platform::truncateClamped<std::int32_t>((static_cast<double>(targetGamma) + 0.05) * 10.0);
    if (code == kBt1886Code) return ToneGainCurve::Bt1886;
    if (code == kSrgbCode) return ToneGainCurve::Srgb;
    return ToneGainCurve::PowerGamma;
}

std::vector<double> normalisedGainCurve(const CodeCurve& values) {
    // Narrowed before the test, so that a double too small for single precision is caught here as
    // 0 and never becomes the divisor.
    const auto white = static_cast<float>(values[kLastCode]);
    if (!std::isfinite(white) || white == 0.0F) return {};
    std::vector<double> normalised(values.size(), 0.0);
    for (std::size_t code = 0; code < values.size(); ++code) {
        const float scaled = static_cast<float>(values[code]) * kGainFullScale;
        // The threshold applies to the value before the division by white, so it depends on the
        // unit: a measured 0.0005 cd/m2 gives 0.512, truncates to 0 and is left out.
        if (platform::truncateClamped<std::int32_t>(scaled).value_or(0) == 0) continue;
        // With a white of 200, a value of 50 gives 51200 / 200 = 256, and the added 0.5 makes the
        // truncation below round it. The value at code 255 itself comes to 1024.
        const double relative = static_cast<double>(scaled / white) + 0.5;
        normalised[code] = platform::truncateClamped<std::int32_t>(relative).value_or(0);
    }
    return normalised;
}

CodeCurve measuredGreyCurve(const ValidationResultInfo& result) {
    CodeCurve measured{};
    for (std::size_t step = 0; step < kValidationGreySteps; ++step) {
        // The levels run from 0 to 255 (step 1 is 12, step 20 is 255), so the last step fills the
        // entry that normalisedGainCurve divides by. The range test guards the array index.
        const std::int32_t level = validationGreyLevel(step);
        if (level >= 0 && level <= static_cast<std::int32_t>(kLastCode)) {
            measured[static_cast<std::size_t>(level)] = result.fGray_Y[step];
        }
    }
    return measured;
}

std::optional<CodeCurve> toneTarget(ToneGainCurve kind, const ValidationResultInfo& result, double targetBlack) {
    const double white = whiteLevel(result);
    if (!std::isfinite(white) || white == 0.0) return std::nullopt;
    const std::optional<LevelCurve> shape = toneShape(kind, result, targetBlack);
    if (!shape) return std::nullopt;
    CodeCurve target{};
    for (std::size_t code = 0; code < target.size(); ++code) {
        // The shape is stretched between black and white, then divided by white. With white 100
        // and black 0.5, a shape of 0 gives 0.005, 0.5 gives 0.5025 and 1 gives 1.
        target[code] = ((*shape)[code] * (white - targetBlack) + targetBlack) / white;
    }
    return target;
}

GainCurve toneGainCurve(ToneGainCurve kind, const ValidationResultInfo& result, double targetBlack) {
    GainCurve curve;
    // Without a target, only that list stays empty; the measured curve below is still filled.
    if (const std::optional<CodeCurve> target = toneTarget(kind, result, targetBlack)) {
        curve.targetValues = normalisedGainCurve(*target);
    }
    curve.monitorValues = normalisedGainCurve(measuredGreyCurve(result));
    curve.maxXValue = kToneMaxX;
    curve.maxYValue = kToneMaxY;
    return curve;
}

GainCurve hdrGainCurve(const sHDRValidation& table, int maxX, int maxY) {
    GainCurve curve;
    curve.targetValues.assign(std::begin(table.dTargetBrightness), std::end(table.dTargetBrightness));
    curve.monitorValues.assign(std::begin(table.dMeasuredBrightness), std::end(table.dMeasuredBrightness));
    curve.isHDRCurve = true;
    curve.maxXValue = maxX;
    curve.maxYValue = maxY;
    return curve;
}

LogCurve dicomGainCurve(const ValidationResultInfo& result) {
    const double lowest = luminanceToJNDIndex(result.d_DICOM_Min_Brightness);
    const double highest = luminanceToJNDIndex(result.d_DICOM_Max_Brightness);
    // There are 255 steps between 256 codes, so code 0 falls on the lowest index and code 255 on
    // the highest. From 50 to 560 the step is 2, and code 100 stands at index 250.
    const double step = (highest - lowest) / static_cast<double>(kLastCode);
    CodeCurve target{};
    for (std::size_t code = 0; code < target.size(); ++code) {
        target[code] = jndIndexToLuminance(lowest + static_cast<double>(code) * step);
    }
    return {asList(target), asList(measuredGreyCurve(result))};
}

}  // namespace app::validation
