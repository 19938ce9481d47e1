/*
 * Computes the target tone curves and decides which of them a stored gamma stands for. A gamma
 * first becomes an integer code, and the code then selects the kind, so that no floating-point
 * values are compared for equality. The curve functions fill all 256 levels from the level's
 * fraction of 255.
 */
#include "report/ToneTargetCurves.h"

#include <algorithm>
#include <cmath>

#include "platform/NumericConversion.h"

namespace app::report {
namespace {

constexpr double kBt1886Gamma = 2.4;
constexpr double kSrgbLinearThreshold = 0.03928;

double levelFraction(std::size_t level) {
    return static_cast<double>(level) / 255.0;
}

}  // namespace

std::int32_t gammaCode(float targetGamma) {
    // The 0.01 lifts floats stored just under their decimal value: 2.3f is about 2.29999995 and
    // would truncate to 22 without it, but gives 23.
    return platform::truncateClamped<std::int32_t>((static_cast<double>(targetGamma) + 0.01) * 10.0).value_or(0);
}

ToneTargetKind toneTargetKind(std::int32_t code) {
    if (code >= 18 && code <= 26) return ToneTargetKind::PowerLaw;
    switch (code) {
    case 30: return ToneTargetKind::Dicom;
    case 33: return ToneTargetKind::Srgb;
    case 34: return ToneTargetKind::Bt1886;
    // Codes without a meaning of their own, such as 0 or 27, fall back to a power law.
    default: return ToneTargetKind::PowerLaw;
    }
}

LevelCurve powerLawCurve(double exponent) {
    LevelCurve curve{};
    for (std::size_t level = 0; level < curve.size(); ++level) curve[level] = std::pow(levelFraction(level), exponent);
    return curve;
}

std::optional<LevelCurve> bt1886Curve(double whiteLuminance, double blackLuminance) {
    if (!std::isfinite(whiteLuminance) || !std::isfinite(blackLuminance)) return std::nullopt;
    // White above black keeps the root difference positive, which the division for the lift needs.
    if (blackLuminance < 0.0 || whiteLuminance <= blackLuminance) return std::nullopt;
    const double whiteRoot = std::pow(whiteLuminance, 1.0 / kBt1886Gamma);
    const double blackRoot = std::pow(blackLuminance, 1.0 / kBt1886Gamma);
    const double gain = std::pow(whiteRoot - blackRoot, kBt1886Gamma);
    const double lift = blackRoot / (whiteRoot - blackRoot);
    LevelCurve curve{};
    for (std::size_t level = 0; level < curve.size(); ++level) {
        // Before the division below this is in cd/m2: fraction 0 gives the black luminance back
        // and fraction 1 the white.
        curve[level] = gain * std::pow(std::max(levelFraction(level) + lift, 0.0), kBt1886Gamma);
    }
    const double white = curve.back();
    for (double& value : curve) value /= white;
    return curve;
}

LevelCurve srgbCurve() {
    LevelCurve curve{};
    for (std::size_t level = 0; level < curve.size(); ++level) {
        const double x = levelFraction(level);
        // Level 10 (0.03922) is the last on the linear part; level 11 (0.04314) already takes the
        // power branch.
        curve[level] = x < kSrgbLinearThreshold ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    }
    return curve;
}

}  // namespace app::report
