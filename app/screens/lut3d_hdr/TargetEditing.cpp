/*
 * Turns numbers and typed text into values the target controls can hold. The functions keep no
 * state and fall into two kinds: those that feed a slider clamp to its range, while those that
 * take in a measured or typed value return nothing when it is unusable.
 */
#include "screens/lut3d_hdr/TargetEditing.h"

#include <algorithm>
#include <cmath>

#include "platform/NumericConversion.h"
#include "screens/setup/SetupTexts.h"

namespace app::lut3d_hdr {

namespace {

// The pole of McCamy's formula.
constexpr double kNoTemperatureY = 0.1858;
constexpr double kDimmedAlpha = 0.6;

}  // namespace

std::int32_t colorTemperatureOnSlider(std::int32_t kelvin) {
    return std::clamp(kelvin, kColorTempSliderMinimum, kColorTempSliderMaximum);
}

std::optional<std::int32_t> colorTemperatureInRange(double kelvin) {
    const std::optional<std::int32_t> whole = setup::wholeKelvin(kelvin);
    // The range is tested after the fraction is cut, so 25000.7 passes as 25000 while 3999.9
    // becomes 3999 and is refused.
    if (!whole || *whole < kColorTempSliderMinimum || *whole > kColorTempSliderMaximum) return std::nullopt;
    return whole;
}

std::optional<std::int32_t> luminanceTarget(double luminance) {
    // Comparisons with NaN are false, so the negated test refuses it along with negative numbers;
    // a plain "less than zero" would let it through.
    if (!(luminance >= 0.0)) return std::nullopt;
    return platform::truncateClamped<std::int32_t>(luminance);
}

int gammaSliderPosition(double gamma) {
    if (!std::isfinite(gamma)) return setup::kGammaSliderMinimum;
    // Rounding matters because 2.2 times 100 is not exactly 220 in binary. Clamping while still a
    // double keeps a huge gamma from overflowing the cast.
    const double position = std::round(gamma * setup::kGammaSliderScale);
    return static_cast<int>(std::clamp(position, static_cast<double>(setup::kGammaSliderMinimum),
                                       static_cast<double>(setup::kGammaSliderMaximum)));
}

double gammaOnSlider(double gamma) {
    return static_cast<double>(gammaSliderPosition(gamma)) / setup::kGammaSliderScale;
}

double draggedGamma(int position) {
    return static_cast<double>(std::clamp(position, setup::kGammaSliderMinimum, setup::kGammaDragMaximum)) /
           setup::kGammaSliderScale;
}

GammaSliderLook gammaSliderLook(std::int32_t gammaOption) {
    if (gammaCodeOfOption(gammaOption)) return {false, true, kDimmedAlpha};
    return {};
}

std::optional<float> gammaCodeOfOption(std::int32_t gammaOption) {
    if (gammaOption == setup::kGammaOptionSRGB) return setup::kSRGBGammaCode;
    if (gammaOption == setup::kGammaOptionBT1886) return setup::kBT1886GammaCode;
    return std::nullopt;
}

QString chromaticityText(double value) { return QString::asprintf("%0.4f", value); }

std::optional<ChromaticityPoint> typedWhitePoint(const QString& xText, const QString& yText) {
    bool xRead = false;
    bool yRead = false;
    const double x = xText.trimmed().toDouble(&xRead);
    const double y = yText.trimmed().toDouble(&yRead);
    if (!xRead || !yRead || !std::isfinite(x) || !std::isfinite(y) || y == kNoTemperatureY) return std::nullopt;
    return ChromaticityPoint{x, y};
}

}  // namespace app::lut3d_hdr
