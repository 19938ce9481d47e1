/*
 * Works out the values of a profile's matrix, curve and description tags from the request and the
 * panel readings. computeProfileColorimetry has to run first: it settles the target white and the
 * Bradford matrix, which Kest_VEDU_GeneratePWB_e then applies to that white and to the measured
 * primaries. The tone curve and the description need no readings, but both branch on the gamma
 * code, and the curve may copy one of the shared target tables, which must already hold the run's
 * curve. Values that cannot be computed come back as an empty optional or false, without a log
 * line.
 */
#include "icc/ProfileTagValues.h"

#include <cmath>
#include <cstdio>

#include "color/ColorTemperature.h"
#include "color/RgbXyzConversions.h"
#include "icc/ChromaticAdaptation.h"
#include "platform/NumericConversion.h"
#include "color/GammaCode.h"
#include "color/ToneCurveTables.h"

namespace tintor {
namespace {

constexpr double kHdrExponent = 2.2;

constexpr std::int32_t kHlgOnInternalPatterns = 4;

// Any other option, the default 0 included, leaves the exponent to the gamma code.
bool isHdrRun(const _SProfilingParam& param) { return param.eHDROption >= 1 && param.eHDROption <= 4; }

// A × (x, y, z) in single precision.
icc::IccXyz adapt(const std::array<float, 9>& a, float x, float y, float z) {
    return {a[0] * x + a[1] * y + a[2] * z, a[3] * x + a[4] * y + a[5] * z, a[6] * x + a[7] * y + a[8] * z};
}

// fmax returns its numeric operand when the other is NaN, so a NaN component comes out as 0, while
// positive infinity passes through to the finite check.
icc::IccXyz clampedBelowAtZero(icc::IccXyz value) {
    return {std::fmax(value.X, 0.0F), std::fmax(value.Y, 0.0F), std::fmax(value.Z, 0.0F)};
}

// One divisor serves all three primaries, which keeps their luminances in proportion: a red of 40
// cd/m² under a white of 200 enters the adaptation with Y = 0.2. The division is done in double
// and narrowed afterwards.
icc::IccXyz adaptedPrimary(const std::array<float, 9>& a, const _sMCColorXYZ& primary, double whiteY) {
    return clampedBelowAtZero(adapt(a, static_cast<float>(primary.X / whiteY), static_cast<float>(primary.Y / whiteY),
                                    static_cast<float>(primary.Z / whiteY)));
}

bool isFiniteXyz(const icc::IccXyz& value) {
    return std::isfinite(value.X) && std::isfinite(value.Y) && std::isfinite(value.Z);
}

// The colorants as the columns of a matrix that maps device RGB to XYZ.
bool areInvertible(const icc::IccXyz& red, const icc::IccXyz& green, const icc::IccXyz& blue) {
    // Each colorant fills one column, so two equal primaries or an all-zero one make the matrix
    // singular.
    return invertFloatMatrix({red.X, green.X, blue.X, red.Y, green.Y, blue.Y, red.Z, green.Z, blue.Z}).has_value();
}

// Replaces whatever x and y the reading carried with values derived from its XYZ: (30, 15, 5) sums
// to 50 and gives x = 0.6, y = 0.3. A sum of zero gives 0, 0 instead of a division by zero.
_sMCColorXYZ colorantWithChromaticity(const _sMCColorXYZ& reading) {
    _sMCColorXYZ result = reading;
    const double sum = reading.X + reading.Y + reading.Z;
    result.x = sum > 0.0 ? reading.X / sum : 0.0;
    result.y = sum > 0.0 ? reading.Y / sum : 0.0;
    return result;
}

// Truncates rather than rounds: 0.5 gives 32767 and 1.0 gives 65535. Values beyond the 16-bit
// range are clamped.
std::optional<std::uint16_t> curveEntry(double normalised) {
    return platform::truncateClamped<std::uint16_t>(65535.0 * normalised);
}

}  // namespace

std::int32_t profileGammaCode(const _SProfilingParam& param) {
    return platform::truncateClamped<std::int32_t>((static_cast<double>(param.fGamma) + 0.05) * 10.0).value_or(0);
}

std::optional<double> profileToneExponent(const _SProfilingParam& param, bool forPcsToDevice) {
    // HDR is decided before the gamma is looked at, because fGamma need not hold a gamma in such a
    // run.
    if (isHdrRun(param)) return kHdrExponent;
    const std::int32_t code = profileGammaCode(param);
    // The two fixed exponents apply to the PCS-to-device direction alone. In the other direction
    // these codes fall through to code / 10, and buildProfileToneCurve uses its tables for them
    // before it considers the exponent.
    if (forPcsToDevice && code == kGammaCodeSrgb) return 2.2;
    if (forPcsToDevice && code == kGammaCodeBt1886) return 2.4;
    if (code <= 0) return std::nullopt;
    return code / 10.0;
}

std::optional<ProfileColorimetry> computeProfileColorimetry(const _SProfilingParam& param,
                                                            const ProfileReadings& readings) {
    _SMCClrInform target;
    target.stDataSet = {param.fBrightness, param.fColorTemperature, param.fGamma};
    double x = 0.0;
    double y = 0.0;
    if (Kest_VEDU_CCT2xy(&x, &y, param.fColorTemperature) != 0) return std::nullopt;
    const double luminance = param.fBrightness;
    // Scales the chromaticity to the requested luminance: x = 0.3127, y = 0.3290 at 100 cd/m²
    // gives about X = 95.0, Y = 100, Z = 108.9.
    target.stWhite = {x * luminance / y, luminance, (1.0 - x - y) * luminance / y, x, y};
    target.stRed = colorantWithChromaticity(readings.red);
    target.stGreen = colorantWithChromaticity(readings.green);
    target.stBlue = colorantWithChromaticity(readings.blue);

    _sMCColorXYZ white;
    // The white is taken back from the RGB conversion at full drive, so that it reflects the
    // primaries as well as the requested white.
    RGB2XYZ(white, _SMCColorRGB{255, 255, 255}, target);
    // The negated comparison also refuses a NaN luminance. Y must be positive because it is the
    // divisor of the normalisation below.
    if (!(white.Y > 0.0) || !std::isfinite(white.X) || !std::isfinite(white.Z)) return std::nullopt;

    ProfileColorimetry colorimetry;
    colorimetry.normalisedTargetWhite = {static_cast<float>(white.X / white.Y), 1.0F,
                                         static_cast<float>(white.Z / white.Y)};
    colorimetry.targetWhiteLuminance = white.Y;
    const auto adaptation = bradfordToD50(colorimetry.normalisedTargetWhite);
    if (!adaptation) return std::nullopt;
    colorimetry.adaptation = *adaptation;
    return colorimetry;
}

bool Kest_VEDU_GeneratePWB_e(const _SProfilingParam& /*param*/, const ProfileReadings& readings,
                             const ProfileColorimetry& colorimetry, icc::IccProfileContent& content) {
    const auto& a = colorimetry.adaptation;
    const auto& wn = colorimetry.normalisedTargetWhite;
    const double whiteY = readings.white.Y;
    if (!(whiteY > 0.0)) return false;
    // The matrix was derived from this same white, so the product lands on the D50 white. Unlike
    // the colorants it is not clamped at zero.
    content.mediaWhite = adapt(a, wn[0], wn[1], wn[2]);
    // The colorants are the measured primaries, also without gamut mapping: the
    // panel then shows its own primaries, which fixed colorants (an sRGB-like
    // panel's) would misdescribe, so that colour-managed colours come out wrong
    // on any other panel.
    content.redColorant = adaptedPrimary(a, readings.red, whiteY);
    content.greenColorant = adaptedPrimary(a, readings.green, whiteY);
    content.blueColorant = adaptedPrimary(a, readings.blue, whiteY);
    // This is the luminance of the target white, whereas the colorants above are relative to the
    // measured white.
    content.luminance = {0.0F, static_cast<float>(colorimetry.targetWhiteLuminance), 0.0F};
    content.chromaticAdaptation = a;
    // The content has been overwritten by now, so a caller must discard it when the answer is
    // false.
    return isFiniteXyz(content.mediaWhite) && isFiniteXyz(content.redColorant) && isFiniteXyz(content.greenColorant) &&
           isFiniteXyz(content.blueColorant) && isFiniteXyz(content.luminance) &&
           areInvertible(content.redColorant, content.greenColorant, content.blueColorant);
}

std::optional<std::array<std::uint16_t, icc::kToneCurveEntries>> buildProfileToneCurve(
    const _SProfilingParam& param) {
    const std::int32_t code = profileGammaCode(param);
    const std::optional<double> exponent = profileToneExponent(param, false);
    // HLG on internal patterns passes its check verdict (100.0 or a failure) as
    // the gamma, which is no exponent: its curve is the run's HLG target curve.
    const bool hlgTarget = param.eHDROption == kHlgOnInternalPatterns;
    // The last point serves as the sign that the table is filled: zero or NaN there refuses the
    // curve before any entry is read.
    if (hlgTarget && !(HDR_Out_Gamma[kLastToneCurvePoint] > 0.0)) return std::nullopt;
    std::array<std::uint16_t, icc::kToneCurveEntries> curve{};
    for (std::size_t i = 0; i < curve.size(); ++i) {
        double value = 0.0;
        // The first match decides. HLG comes first because its fGamma is no gamma, and the table
        // codes come before the exponent, so they use their table even where profileToneExponent
        // has a value.
        if (hlgTarget) {
            value = HDR_Out_Gamma[i];
        } else if (code == kGammaCodeDicom) {
            value = DICOM_Out_Gamma[i];
        } else if (code == kGammaCodeSrgb || code == kGammaCodeBt1886) {
            // sRGB and BT.1886 share this table, so it must hold the curve of the standard being
            // requested.
            value = Advanced_Out_Gamma[i];
        } else if (exponent) {
            // With exponent 2.2, i = 128 gives (128 / 255)^2.2, about 0.2195, and so an entry near
            // 14386.
            value = std::pow(static_cast<float>(i) / 255.0F, static_cast<float>(*exponent));
        } else {
            return std::nullopt;
        }
        const auto entry = curveEntry(value);
        // A single value that cannot be converted drops the whole curve, so no partly filled curve
        // is returned.
        if (!entry) return std::nullopt;
        curve[i] = *entry;
    }
    return curve;
}

std::string formatProfileDescription(const _SProfilingParam& param) {
    const std::int32_t code = profileGammaCode(param);
    const int brightness = platform::truncateClamped<int>(param.fBrightness).value_or(0);
    const int temperature = platform::truncateClamped<int>(param.fColorTemperature).value_or(0);
    const char* name = nullptr;
    // The gamma codes take precedence over the HDR options. An option without a name here shows
    // its gamma code, so gamma 2.2 at 250 cd/m² and 6500 K ends in "22-250-6500".
    if (code == kGammaCodeDicom) {
        name = "DICOM";
    } else if (code == kGammaCodeSrgb) {
        name = "SRGB";
    } else if (code == kGammaCodeBt1886) {
        name = "BT1886";
    } else if (param.eHDROption == 1 || param.eHDROption == 3) {
        name = "HDR-PQ";
    } else if (param.eHDROption == 2) {
        name = "HDR-HLG";
    }
    // The longest text is 53 characters: three 16-bit numbers of 5 digits, three ints of 11
    // characters and five hyphens. A longer name or another field has to stay within the 99
    // available.
    char text[100] = {};
    if (name != nullptr) {
        std::snprintf(text, sizeof text, "%d-%d-%d-%s-%d-%d", param.usYear, param.usMonth, param.usDay, name,
                      brightness, temperature);
    } else {
        std::snprintf(text, sizeof text, "%d-%d-%d-%d-%d-%d", param.usYear, param.usMonth, param.usDay, code,
                      brightness, temperature);
    }
    return text;
}

}  // namespace tintor
