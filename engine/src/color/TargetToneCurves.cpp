/*
 * Builds normalised tone curves from a gamma, the sRGB formula, BT.1886 or DICOM. The plain
 * generators fill the caller's curve directly after checking their input. The black-level variants
 * pass a plain generator to buildLiftedCurve, which works on a separate table and replaces the
 * caller's curve only when both building and lifting succeed. The DICOM variants also update the
 * shared index table.
 */
#include "color/TargetToneCurves.h"

#include <cmath>
#include <cstddef>

#include "color/DicomGrayscale.h"

namespace tintor {

namespace {

constexpr double kBt1886Exponent = 2.4;

// Needs a count of at least 2, or the division is by zero; callers check this first. With 256
// points, index 255 gives exactly 1.
double curvePosition(std::size_t index, std::size_t count) {
    return static_cast<double>(index) / static_cast<double>(count - 1);
}

// An input of 0.5 takes the power branch and gives about 0.214.
double srgbDecode(double v) {
    return v < 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// Lifts a normalised curve to the black level; fails when the lifted white is 0.
std::int32_t liftToBlackLevel(ToneCurve& curve, double white, double black, double blackOffset) {
    // With white 100, black 0.5 and black offset 0.1, the offset is 0.4 and the span 99.6. A curve
    // from 0 to 1 then starts at 0.4 / 100 = 0.004 and still ends at 1.
    const double offset = black - blackOffset;
    const double span = white - offset;
    const double liftedWhite = curve.back() * span + offset;
    // The finite test also catches a NaN in the last entry, which would pass the comparison with
    // 0.
    if (liftedWhite == 0.0 || !std::isfinite(liftedWhite)) {
        return kToneCurveFailed;
    }
    for (double& value : curve) {
        value = (value * span + offset) / liftedWhite;
    }
    return 0;
}

// Builds a plain curve into a work table, lifts it, and only then replaces `curve`.
template <class PlainCurveBuilder>
std::int32_t buildLiftedCurve(ToneCurve& curve, double white, double black, double blackOffset,
                              PlainCurveBuilder buildPlainCurve) {
    ToneCurve lifted{};
    if (buildPlainCurve(lifted) != 0 || liftToBlackLevel(lifted, white, black, blackOffset) != 0) {
        return kToneCurveFailed;
    }
    curve = lifted;
    return 0;
}

}  // namespace

std::int32_t calculateNormalgammaCurve(std::span<double> curve, double gamma) {
    if (curve.size() < 2) {
        return kToneCurveFailed;
    }
    for (std::size_t i = 0; i < curve.size(); ++i) {
        curve[i] = std::pow(curvePosition(i, curve.size()), gamma);
    }
    return 0;
}

std::int32_t calculateSRGBgammaCurve(std::span<double> curve) {
    if (curve.size() < 2) {
        return kToneCurveFailed;
    }
    for (std::size_t i = 0; i < curve.size(); ++i) {
        curve[i] = srgbDecode(curvePosition(i, curve.size()));
    }
    return 0;
}

std::int32_t calculateBT1886gammaCurve(std::span<double> curve, double whiteLuminance, double blackLuminance) {
    // The comparisons are negated so that a NaN luminance fails as well.
    if (curve.size() < 2 || !(whiteLuminance > blackLuminance) || !(blackLuminance >= 0.0)) {
        return kToneCurveFailed;
    }
    const double whiteRoot = std::pow(whiteLuminance, 1.0 / kBt1886Exponent);
    const double blackRoot = std::pow(blackLuminance, 1.0 / kBt1886Exponent);
    const double gain = std::pow(whiteRoot - blackRoot, kBt1886Exponent);
    // Gain and lift make the curve pass through both luminances: position 0 gives black and
    // position 1 gives white. After the division by the last value, white 100 and black 0.1 start
    // the curve at 0.001.
    const double lift = blackRoot / (whiteRoot - blackRoot);
    const auto eotf = [&](double v) { return gain * std::pow(std::fmax(v + lift, 0.0), kBt1886Exponent); };
    const double last = eotf(1.0);
    for (std::size_t i = 0; i < curve.size(); ++i) {
        curve[i] = eotf(curvePosition(i, curve.size())) / last;
    }
    return 0;
}

std::int32_t calculateDICOMgammaCurve(ToneCurve& curve, double maximumLuminance, double minimumLuminance) {
    // The shared index table goes straight to the builder here, whereas the black-level variant
    // works on a copy.
    return buildDicomCurve(curve, DICOM_New_Index, maximumLuminance, minimumLuminance,
                           DicomNormalisation::ByUnshiftedWhite);
}

std::int32_t calculateNormalgammaCurveWithTargetBlackBrightness(ToneCurve& curve, double gamma, double white,
                                                                double black, double blackOffset) {
    return buildLiftedCurve(curve, white, black, blackOffset,
                            [gamma](ToneCurve& plain) { return calculateNormalgammaCurve(plain, gamma); });
}

std::int32_t calculateSRGBgammaCurveWithTargetBlackBrightness(ToneCurve& curve, double white, double black,
                                                              double blackOffset) {
    return buildLiftedCurve(curve, white, black, blackOffset,
                            [](ToneCurve& plain) { return calculateSRGBgammaCurve(plain); });
}

std::int32_t calculateBT1886gammaCurveWithTargetBlackBrightness(ToneCurve& curve, double white, double black,
                                                                double blackOffset) {
    return buildLiftedCurve(curve, white, black, blackOffset, [white, black](ToneCurve& plain) {
        // The BT.1886 curve already starts at black / white, so lifting it as it stands would
        // count the black level twice. When the generator fails, the table is still all zeros and
        // the division below yields NaN, but the nonzero result makes buildLiftedCurve discard it.
        const std::int32_t result = calculateBT1886gammaCurve(plain, white, black);
        // Renormalised to run exactly from 0 to 1 before lifting.
        const double first = plain.front();
        const double span = plain.back() - first;
        for (double& value : plain) {
            value = (value - first) / span;
        }
        return result;
    });
}

std::int32_t calculateDICOMgammaCurveWithTargetBlackBrightness(ToneCurve& curve, double white, double black,
                                                               double blackOffset) {
    // Working on a copy keeps the shared indices unchanged if building or lifting fails, so they
    // change only together with the curve.
    ToneCurve indices = DICOM_New_Index;
    const std::int32_t result = buildLiftedCurve(curve, white, black, blackOffset, [&](ToneCurve& plain) {
        return buildDicomCurve(plain, indices, white, black, DicomNormalisation::ByUnshiftedWhite);
    });
    if (result == 0) {
        DICOM_New_Index = indices;
    }
    return result;
}

}  // namespace tintor
