#pragma once

#include <cstdint>

#include "tintor/DicomGrayscale.h"
#include "color/ToneCurveTables.h"
#include "tintor/TintorExport.h"

namespace tintor {

// DICOM PS3.14 constants: A..I of j(L), a..m of L(j).
extern const double D_A, D_B, D_C, D_D, D_E, D_F, D_G, D_H, D_I;
extern const double D_1, D_2, D_3, D_4, D_5, D_6, D_7, D_8, D_9, D_10;

// Contrast response per JND between two levels: 2|L2 − L1| / (|L2 + L1| · |j2 − j1|).
// 0 when the levels share a JND index or their luminances sum to 0.
extern "C" TINTOR_EXPORT double Calculate_K_Delta(double luminance1, double luminance2, double jnd1, double jnd2);

// How the DICOM curve's luminances L are brought to 0..1.
enum class DicomNormalisation {
    // (L − L0)/L255, negatives 0: the curve ends at 1 − L0/L255.
    ByUnshiftedWhite,
    // L − L0 (negatives 0), then divided by its own last entry: the curve ends at exactly 1.
    ByLuminanceSpan,
};

// Fills `curve` with the normalised DICOM curve between minimum and maximum
// luminance and `jndIndices` with the JND index of each point. A maximum not
// above the minimum (in JND terms) gives kToneCurveFailed and leaves both
// tables untouched.
std::int32_t buildDicomCurve(ToneCurve& curve, ToneCurve& jndIndices, double maximumLuminance,
                             double minimumLuminance, DicomNormalisation normalisation);

// Builds the DICOM target into DICOM_Out_Gamma and DICOM_New_Index, divided by
// the luminance span so that it runs from exactly 0 to exactly 1.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_Calculate_Target_DICOM_Curve(double maximumLuminance,
                                                                             double minimumLuminance);

}  // namespace tintor
