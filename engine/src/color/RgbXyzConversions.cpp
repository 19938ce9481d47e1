/*
 * Converts RGB codes to XYZ and back for a described display. Forward conversions share one path:
 * each code is linearised by a curve passed in as a callable, then multiplied by the primaries
 * matrix, which is rebuilt on every call. The black-level variants adjust that result in place.
 * The reverse path inverts the matrix, clamps, and encodes by a power or by searching the measured
 * curves. Those curves are shared globals, so they must be filled before a native-curve
 * conversion.
 */
#include "color/RgbXyzConversions.h"

#include <algorithm>
#include <cmath>

#include "color/NativeGammaLuts.h"
#include "color/PrimariesMatrix.h"
#include "platform/NumericConversion.h"
#include "color/GammaCode.h"

namespace tintor {

namespace {

// Codes below 0 read the first point and codes past the end read the last, which keeps the table
// lookups here in bounds.
std::size_t curveIndex(std::int32_t code) {
    return static_cast<std::size_t>(std::clamp(code, 0, kToneCurvePoints - 1));
}

double powerLaw(std::int32_t code, double gamma) {
    return std::pow(static_cast<double>(curveIndex(code)) / 255.0, gamma);
}

// channelValue receives the code and the channel number, 0 red, 1 green, 2 blue, and returns the
// linear value. The channel matters only to curves that differ per channel.
template <class ChannelValue>
_sMCColorXYZ& convertToXyz(_sMCColorXYZ& out, const _SMCColorRGB& rgb, const _SMCClrInform& information,
                           ChannelValue channelValue) {
    // Clearing first means a failed matrix leaves zeros, and fields other than X, Y and Z do not
    // keep old values.
    out = {};
    Matrix3x3 matrix{};
    if (!buildPrimariesMatrix(information, matrix)) {
        return out;
    }
    const ColorTriple xyz =
        multiply(matrix, channelValue(rgb.iRed, 0), channelValue(rgb.iGreen, 1), channelValue(rgb.iBlue, 2));
    out.X = xyz.dFirst;
    out.Y = xyz.dSecond;
    out.Z = xyz.dThird;
    return out;
}

const NativeGammaLut& nativeLutOfChannel(int channel) {
    if (channel == 0) return measuredPanelNativeGammaLUTRed;
    if (channel == 1) return measuredPanelNativeGammaLUTGreen;
    return measuredPanelNativeGammaLUTBlue;
}

// The first native-curve entry whose response comes closest to the value.
double nativeCodeFraction(const NativeGammaLut& lut, double value) {
    std::size_t chosen = 0;
    // Only entries nearer than 1.0 can win, so if none is, entry 0 stays chosen. The strict
    // comparison below keeps the earliest of equally near entries, as on a flat stretch of the
    // curve.
    double bestDifference = 1.0;
    for (std::size_t i = 0; i < lut.size(); ++i) {
        const double difference = std::fabs(lut[i].dResponse - value);
        if (difference < bestDifference) {
            bestDifference = difference;
            chosen = i;
        }
    }
    return lut[chosen].dCode;
}

// Adds the black level to a colour converted at full scale.
_sMCColorXYZ& withBlackLevel(_sMCColorXYZ& out, double minLuminance, double maxLuminance,
                             const _SMCClrInform& information) {
    const _sMCColorXYZ& white = information.stWhite;
    Matrix3x3 matrix{};
    // The negated tests also catch NaN. The matrix is built again only to learn whether the
    // conversion failed: its zeros look just like black, and the black level would otherwise be
    // added to them.
    if (!(maxLuminance > 0.0) || !(white.Y > 0.0) || std::isnan(minLuminance) ||
        !buildPrimariesMatrix(information, matrix)) {
        out = {};
        return out;
    }
    const double black = std::clamp(minLuminance, 0.0, maxLuminance);
    // With a minimum of 0.5, a maximum of 100 and a white Y of 100, the scale is 0.995: code 0
    // ends at Y = 0.5 and full white at 99.5 + 0.5 = 100.
    const double scale = (maxLuminance - black) / maxLuminance;
    const double blackOfWhite = black / white.Y;
    // X and Z get the white's own proportions at the black luminance, so black has the white's
    // chromaticity.
    out.X = out.X * scale + white.X * blackOfWhite;
    out.Y = out.Y * scale + black;
    out.Z = out.Z * scale + white.Z * blackOfWhite;
    return out;
}

}  // namespace

// HLG and HDR share one table, as do sRGB and BT.1886. Other gammas fall through to a plain power
// of code/255.
double channelValueForGamma(std::int32_t code, double gamma) {
    switch (gammaCodeOf(gamma)) {
        case kGammaCodeDicom: return DICOM_Out_Gamma[curveIndex(code)];
        case kGammaCodeHlg:
        case kGammaCodeHdr: return HDR_Out_Gamma[curveIndex(code)];
        case kGammaCodeSrgb:
        case kGammaCodeBt1886: return Advanced_Out_Gamma[curveIndex(code)];
        default: return powerLaw(code, gamma);
    }
}

_sMCColorXYZ& RGB2XYZ(_sMCColorXYZ& out, const _SMCColorRGB& rgb, const _SMCClrInform& information) {
    const double gamma = information.stDataSet.dGamma;
    return convertToXyz(out, rgb, information,
                        [gamma](std::int32_t code, int) { return channelValueForGamma(code, gamma); });
}

_sMCColorXYZ& RGB2XYZwithTargetGammaCurve(_sMCColorXYZ& out, const _SMCColorRGB& rgb, const ToneCurve& curve,
                                          const _SMCClrInform& information) {
    return convertToXyz(out, rgb, information,
                        [&curve](std::int32_t code, int) { return curve[curveIndex(code)]; });
}

_sMCColorXYZ& RGB2XYZwitMinMaxBrightness(_sMCColorXYZ& out, const _SMCColorRGB& rgb, double minLuminance,
                                         double maxLuminance, const _SMCClrInform& information) {
    // The inner call returns out itself, so the black level is applied to the colour just written
    // there.
    return withBlackLevel(RGB2XYZ(out, rgb, information), minLuminance, maxLuminance, information);
}

_sMCColorXYZ& RGB2XYZwithTargetGammaCurveAndMinMaxBrightness(_sMCColorXYZ& out, const _SMCColorRGB& rgb,
                                                             const ToneCurve& curve, double minLuminance,
                                                             double maxLuminance,
                                                             const _SMCClrInform& information) {
    return withBlackLevel(RGB2XYZwithTargetGammaCurve(out, rgb, curve, information), minLuminance, maxLuminance,
                          information);
}

_sMCColorXYZ& RGB2XYZwithPanelNativeGammaLUT(_sMCColorXYZ& out, const _SMCColorRGB& rgb, bool useNativeCurve,
                                             const _SMCClrInform& information) {
    const double gamma = information.stDataSet.dGamma;
    return convertToXyz(out, rgb, information, [&](std::int32_t code, int channel) {
        // The native curve takes precedence over the gamma. Without it only a gamma of 3.0 selects
        // a table, and other values are used as an exponent, unlike in channelValueForGamma.
        if (useNativeCurve) return nativeLutOfChannel(channel)[curveIndex(code)].dResponse;
        if (10.0 * gamma == 30.0) return DICOM_Out_Gamma[curveIndex(code)];
        return powerLaw(code, gamma);
    });
}

_SMCColorRGB& XYZ2RGBwithMaxRange(_SMCColorRGB& out, std::int32_t topCode, bool useNativeCurve,
                                  const _sMCColorXYZ& color, const _SMCClrInform& information) {
    out = {};
    Matrix3x3 matrix{};
    if (!buildPrimariesMatrix(information, matrix)) {
        return out;
    }
    Matrix3x3 inverse{};
    // If the matrix has no usable inverse this yields zeros, and the channels then come out as
    // linear 0.
    CalculateInverseMatrix3x3(inverse, matrix);
    const ColorTriple linear = multiply(inverse, color.X, color.Y, color.Z);
    const double channels[3] = {linear.dFirst, linear.dSecond, linear.dThird};
    std::int32_t* codes[3] = {&out.iRed, &out.iGreen, &out.iBlue};
    for (int channel = 0; channel < 3; ++channel) {
        // Colours outside the display's gamut give components below 0 or above 1; each channel is
        // limited separately, which also keeps pow away from negative bases.
        const double value = std::clamp(channels[channel], 0.0, 1.0);
        // The result is a fraction of topCode, and the 0.5 added below turns truncation into
        // rounding: 0.5 with a top of 255 gives code 128. A value that cannot be converted becomes
        // 0.
        const double encoded = useNativeCurve ? nativeCodeFraction(nativeLutOfChannel(channel), value)
                                              : std::pow(value, 1.0 / information.stDataSet.dGamma);
        *codes[channel] = platform::truncateClamped<std::int32_t>(topCode * encoded + 0.5, 0, topCode).value_or(0);
    }
    return out;
}

_SMCColorRGB& XYZ2RGB(_SMCColorRGB& out, bool useNativeCurve, const _sMCColorXYZ& color,
                      const _SMCClrInform& information) {
    return XYZ2RGBwithMaxRange(out, 255, useNativeCurve, color, information);
}

}  // namespace tintor
