/*
 * Maps luminance to a JND index and back, and builds from the pair a tone curve whose points are
 * equally spaced in JND. The two luminance limits become indices, the span between them is divided
 * evenly, and each index is turned back into a luminance and normalised. The exported entry point
 * stores its result in the shared DICOM tables, so each successful call replaces the previous
 * target.
 */
#include "color/DicomGrayscale.h"

#include <cmath>

namespace tintor {

const double D_A = 71.498068;
const double D_B = 94.593053;
const double D_C = 41.912053;
const double D_D = 9.8247004;
const double D_E = 0.28175407;
const double D_F = -1.1878455;
const double D_G = -0.18014349;
const double D_H = 0.14710899;
const double D_I = -0.017046845;

const double D_1 = -1.3011877;
const double D_2 = -2.5840191e-2;
const double D_3 = 8.0242636e-2;
const double D_4 = -1.0320229e-1;
const double D_5 = 1.3646699e-1;
const double D_6 = 2.8745620e-2;
const double D_7 = -2.5468404e-2;
const double D_8 = -3.1978977e-3;
const double D_9 = 1.2992634e-4;
const double D_10 = 1.3635334e-3;

double Calculate_K_Delta(double luminance1, double luminance2, double jnd1, double jnd2) {
    const double divisor = std::fabs(luminance2 + luminance1) * std::fabs(jnd2 - jnd1);
    // The negated test also catches NaN, which would otherwise reach the division.
    if (!(divisor > 0.0)) {
        return 0.0;
    }
    return 2.0 * std::fabs(luminance2 - luminance1) / divisor;
}

std::int32_t buildDicomCurve(ToneCurve& curve, ToneCurve& jndIndices, double maximumLuminance,
                             double minimumLuminance, DicomNormalisation normalisation) {
    const double jndMaximum = Calculate_JND_Barten_Model(maximumLuminance);
    const double jndMinimum = Calculate_JND_Barten_Model(minimumLuminance);
    const double step = (jndMaximum - jndMinimum) / (GAMMA_TABLE_NUM - 1.0);
    // Refuses equal, reversed and NaN limits. Both limits can also share an index although their
    // luminances differ, since very dark levels are all held at index 1.
    if (!(step > 0.0)) {
        return kToneCurveFailed;
    }
    // The work is done in local tables so that a failure further down leaves the caller's tables
    // as they were.
    ToneCurve indices{};
    ToneCurve shifted{};
    for (int i = 0; i < kToneCurvePoints; ++i) {
        indices[i] = jndMinimum + i * step;
        shifted[i] = Calculate_Lumi_Barten_Model(indices[i]);
    }
    const double first = shifted.front();
    const double last = shifted.back();
    for (double& value : shifted) {
        value = std::fmax(value - first, 0.0);
    }
    // `last` was read before the black level was subtracted, shifted.back() is read after. For
    // luminances from 1 to 100 the divisors are 100 and 99, so the curve ends at 0.99 or at 1.
    const double divisor = normalisation == DicomNormalisation::ByUnshiftedWhite ? last : shifted.back();
    if (!(divisor > 0.0)) {
        return kToneCurveFailed;
    }
    for (int i = 0; i < kToneCurvePoints; ++i) {
        curve[i] = shifted[i] / divisor;
    }
    jndIndices = indices;
    return 0;
}

std::int32_t Kest_VEDU_Calculate_Target_DICOM_Curve(double maximumLuminance, double minimumLuminance) {
    return buildDicomCurve(DICOM_Out_Gamma, DICOM_New_Index, maximumLuminance, minimumLuminance,
                           DicomNormalisation::ByLuminanceSpan);
}

}  // namespace tintor

extern "C" double Calculate_JND_Barten_Model(double luminance) {
    using namespace tintor;
    // The logarithm needs a positive argument; zero, negative and NaN luminances get the lowest
    // index, 1.
    if (!(luminance > 0.0)) {
        return 1.0;
    }
    const double x = std::log10(luminance);
    const double j =
        D_A + x * (D_B + x * (D_C + x * (D_D + x * (D_E + x * (D_F + x * (D_G + x * (D_H + x * D_I)))))));
    if (j <= 0.0) {
        return 1.0;
    }
    if (j > 1024.0) {
        return 1023.0;
    }
    return j;
}

extern "C" double Calculate_Lumi_Barten_Model(double jndIndex) {
    using namespace tintor;
    if (!(jndIndex > 0.0)) {
        return 0.0;
    }
    // This fit uses the natural logarithm, whereas the opposite direction uses log10. Index 1
    // gives x = 0, leaving 10^D_1, about 0.05 cd/m².
    const double x = std::log(jndIndex);
    const double numerator = D_1 + x * (D_3 + x * (D_5 + x * (D_7 + x * D_10)));
    const double denominator = 1.0 + x * (D_2 + x * (D_4 + x * (D_6 + x * (D_8 + x * D_9))));
    const double luminance = std::pow(10.0, numerator / denominator);
    return luminance < 0.0 ? 0.0 : luminance;
}
