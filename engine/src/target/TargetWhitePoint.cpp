/*
 * Works out the chromaticity of full white under a target's primaries, colour temperature and tone
 * curve, and publishes it in two globals. Each public function first prepares the tone table it
 * needs and then passes its conversion to a shared template, which gathers primaries and white,
 * converts (255, 255, 255) and normalises the result. The table has to be ready before the
 * conversion runs. Both globals are written together after the last check, so a failure at any
 * step leaves the previous pair in place.
 */
#include "target/TargetWhitePoint.h"

#include <cmath>

#include "color/DicomGrayscale.h"
#include "color/GammaCode.h"
#include "color/HlgCurve.h"
#include "color/RgbXyzConversions.h"
#include "color/TargetColorSpace.h"
#include "color/TargetToneCurves.h"
#include "frame/RunGlobals.h"
#include "target/PrimaryMeasurement.h"

namespace tintor {

double g_targetWhite_X = 0.0;
double g_targetWhite_Y = 0.0;

void resetTargetWhitePoint() {
    g_targetWhite_X = 0.0;
    g_targetWhite_Y = 0.0;
}

namespace {

// DicomOnly serves the variant with the caller's curve, All the one that converts under the gamma
// code.
enum class PreparedTables { DicomOnly, All };

// Returns the curve function's own result, which the callers pass on when it is not 0. Gamma codes
// without a case here need no preparation and give 0.
std::int32_t prepareToneTable(double gamma, double brightness, float systemGamma, PreparedTables tables) {
    const std::int32_t code = gammaCodeOf(gamma);
    if (code == kGammaCodeDicom) {
        // The DICOM curve takes its range from the run's globals, not from the brightness
        // argument, and is prepared for both values of tables.
        return Kest_VEDU_Calculate_Target_DICOM_Curve(g_b_DICOM_Bright_Max, g_b_DICOM_Bright_Min);
    }
    if (tables == PreparedTables::DicomOnly) {
        return 0;
    }
    switch (code) {
        case kGammaCodeSrgb: return calculateSRGBgammaCurve(Advanced_Out_Gamma);
        case kGammaCodeBt1886: return calculateBT1886gammaCurve(Advanced_Out_Gamma, brightness, 0.0);
        case kGammaCodeHlg:
            return calculateTargetHLGToneCurve(HDR_Out_Gamma, brightness, 0.0,
                                               hlgSystemGamma(systemGamma, brightness));
        default: return 0;
    }
}

template <class Convert>
std::int32_t publishConvertedTargetWhite(stColorSpace colorSpace, stAPIColorPatchType patch,
                                         double colorTemperature, double gamma, double brightness, Convert convert) {
    _SMCClrInform information;
    information.stDataSet = {brightness, colorTemperature, gamma};
    assignTargetPrimaries(colorSpace, information, ColorSpaceTable::WhitePoint);
    if (primariesAreMeasured(colorSpace, ColorSpaceTable::WhitePoint)) {
        // Cleared so that only measured values can remain. Unlike the builders, this stops at the
        // first failed primary, since no white can be published without all three.
        information.stRed = information.stGreen = information.stBlue = {};
        if (!measureTargetPrimaries(information, patch, OnFailedPrimary::Stop)) {
            return kTargetWhitePointFailed;
        }
    }
    // Only an exact 6504 is replaced, and only for the white; stDataSet keeps the temperature as
    // given.
    const double temperature = colorTemperature == 6504.0 ? 6500.0 : colorTemperature;
    if (const std::int32_t result = assignTargetWhite(information, temperature, brightness); result != 0) {
        return result;
    }
    _sMCColorXYZ white;
    convert(white, _SMCColorRGB{255, 255, 255}, information);
    const double sum = white.X + white.Y + white.Z;
    // Rejects zero, negative, NaN and infinite sums before the division.
    if (!(sum > 0.0) || !std::isfinite(sum)) {
        return kTargetWhitePointFailed;
    }
    // For a converted white of 95, 100, 109 the sum is 304, which publishes x = 0.3125 and y =
    // 0.3289.
    g_targetWhite_X = white.X / sum;
    g_targetWhite_Y = white.Y / sum;
    return 0;
}

}  // namespace

std::int32_t Kest_VEDU_Calculate_TargetWhitePoint(stColorSpace colorSpace, stAPIColorPatchType patch,
                                                  double colorTemperature, double gamma, double brightness,
                                                  float systemGamma) {
    if (const std::int32_t result = prepareToneTable(gamma, brightness, systemGamma, PreparedTables::All);
        result != 0) {
        return result;
    }
    return publishConvertedTargetWhite(
        colorSpace, patch, colorTemperature, gamma, brightness,
        [](_sMCColorXYZ& out, const _SMCColorRGB& rgb, const _SMCClrInform& information) {
            RGB2XYZ(out, rgb, information);
        });
}

std::int32_t Kest_VEDU_Calculate_TargetWhitePointWithTargetGammaCurve(stColorSpace colorSpace,
                                                                      const ToneCurve& targetCurve,
                                                                      stAPIColorPatchType patch,
                                                                      double colorTemperature, double gamma,
                                                                      double brightness) {
    // The 0.0F is never used: with DicomOnly the function returns before the HLG case, the one
    // place that reads the system gamma.
    if (const std::int32_t result = prepareToneTable(gamma, brightness, 0.0F, PreparedTables::DicomOnly);
        result != 0) {
        return result;
    }
    return publishConvertedTargetWhite(
        colorSpace, patch, colorTemperature, gamma, brightness,
        [&targetCurve](_sMCColorXYZ& out, const _SMCColorRGB& rgb, const _SMCClrInform& information) {
            RGB2XYZwithTargetGammaCurve(out, rgb, targetCurve, information);
        });
}

}  // namespace tintor
