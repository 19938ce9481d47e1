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
constexpr icc::IccXyz kFixedRed = {0.446F, 0.227F, 0.006F};
constexpr icc::IccXyz kFixedGreen = {0.365F, 0.704F, 0.061F};
constexpr icc::IccXyz kFixedBlue = {0.154F, 0.070F, 0.760F};

bool isHdrRun(const _SProfilingParam& param) {
    if (param.eHDROption >= 1 && param.eHDROption <= 3) return true;
    // HLG on internal patterns passes its check result (100.0 or a failure) as the gamma.
    const std::int32_t code = profileGammaCode(param);
    return param.eHDROption == 4 && (code == kGammaCodeHdr || code <= 0);
}

// A × (x, y, z) in single precision.
icc::IccXyz adapt(const std::array<float, 9>& a, float x, float y, float z) {
    return {a[0] * x + a[1] * y + a[2] * z, a[3] * x + a[4] * y + a[5] * z, a[6] * x + a[7] * y + a[8] * z};
}

icc::IccXyz clampedBelowAtZero(icc::IccXyz value) {
    return {std::fmax(value.X, 0.0F), std::fmax(value.Y, 0.0F), std::fmax(value.Z, 0.0F)};
}

icc::IccXyz adaptedPrimary(const std::array<float, 9>& a, const _sMCColorXYZ& primary, double whiteY) {
    return clampedBelowAtZero(adapt(a, static_cast<float>(primary.X / whiteY), static_cast<float>(primary.Y / whiteY),
                                    static_cast<float>(primary.Z / whiteY)));
}

bool isFinite(const icc::IccXyz& value) {
    return std::isfinite(value.X) && std::isfinite(value.Y) && std::isfinite(value.Z);
}

_sMCColorXYZ withChromaticity(const _sMCColorXYZ& reading) {
    _sMCColorXYZ result = reading;
    const double sum = reading.X + reading.Y + reading.Z;
    result.x = sum > 0.0 ? reading.X / sum : 0.0;
    result.y = sum > 0.0 ? reading.Y / sum : 0.0;
    return result;
}

std::optional<std::uint16_t> curveEntry(double normalised) {
    return platform::truncateClamped<std::uint16_t>(65535.0 * normalised);
}

}  // namespace

std::int32_t profileGammaCode(const _SProfilingParam& param) { return gammaCodeOf(param.fGamma); }

std::optional<double> profileToneExponent(const _SProfilingParam& param, bool forPcsToDevice) {
    if (isHdrRun(param)) return kHdrExponent;
    const std::int32_t code = profileGammaCode(param);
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
    target.stWhite = {x * luminance / y, luminance, (1.0 - x - y) * luminance / y, x, y};
    target.stRed = withChromaticity(readings.red);
    target.stGreen = withChromaticity(readings.green);
    target.stBlue = withChromaticity(readings.blue);

    _sMCColorXYZ white;
    RGB2XYZ(white, _SMCColorRGB{255, 255, 255}, target);
    if (!(white.Y > 0.0) || !std::isfinite(white.X) || !std::isfinite(white.Z)) return std::nullopt;

    ProfileColorimetry colorimetry;
    colorimetry.normalisedTargetWhite = {static_cast<float>(white.X / white.Y), 1.0F,
                                         static_cast<float>(white.Z / white.Y)};
    colorimetry.targetWhiteLuminance = white.Y;
    Kest_VEDU_chromAdaptMatrix_wXYZ(colorimetry.normalisedTargetWhite.data(), colorimetry.adaptation.data());
    return colorimetry;
}

bool Kest_VEDU_GeneratePWB_e(const _SProfilingParam& param, const ProfileReadings& readings,
                             const ProfileColorimetry& colorimetry, icc::IccProfileContent& content) {
    const auto& a = colorimetry.adaptation;
    const auto& wn = colorimetry.normalisedTargetWhite;
    const double whiteY = readings.white.Y;
    if (!(whiteY > 0.0)) return false;
    content.mediaWhite = adapt(a, wn[0], wn[1], wn[2]);
    if (param.bNoGamutMapping) {
        content.redColorant = kFixedRed;
        content.greenColorant = kFixedGreen;
        content.blueColorant = kFixedBlue;
    } else {
        content.redColorant = adaptedPrimary(a, readings.red, whiteY);
        content.greenColorant = adaptedPrimary(a, readings.green, whiteY);
        content.blueColorant = adaptedPrimary(a, readings.blue, whiteY);
    }
    content.luminance = {0.0F, static_cast<float>(colorimetry.targetWhiteLuminance), 0.0F};
    content.chromaticAdaptation = a;
    return isFinite(content.mediaWhite) && isFinite(content.redColorant) && isFinite(content.greenColorant) &&
           isFinite(content.blueColorant) && isFinite(content.luminance);
}

std::optional<std::array<std::uint16_t, icc::kToneCurveEntries>> buildProfileToneCurve(
    const _SProfilingParam& param) {
    const std::int32_t code = profileGammaCode(param);
    const std::optional<double> exponent = profileToneExponent(param, false);
    std::array<std::uint16_t, icc::kToneCurveEntries> curve{};
    for (std::size_t i = 0; i < curve.size(); ++i) {
        double value = 0.0;
        if (code == kGammaCodeDicom) {
            value = DICOM_Out_Gamma[i];
        } else if (code == kGammaCodeSrgb || code == kGammaCodeBt1886) {
            value = Advanced_Out_Gamma[i];
        } else if (exponent) {
            value = std::pow(static_cast<float>(i) / 255.0F, static_cast<float>(*exponent));
        } else {
            return std::nullopt;
        }
        const auto entry = curveEntry(value);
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
