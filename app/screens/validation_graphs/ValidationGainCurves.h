#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "tintor/ResultRecords.h"

namespace app::validation {

// One value per 8-bit input code.
using CodeCurve = std::array<double, 256>;

// What a gain-curve view is handed. An empty list draws no curve.
struct GainCurve {
    std::vector<double> targetValues;
    std::vector<double> monitorValues;
    bool isHDRCurve = false;
    int maxXValue = 0;
    int maxYValue = 0;
};

// What the logarithmic (DICOM) view is handed: luminances in cd/m2.
struct LogCurve {
    std::vector<double> targetValues;
    std::vector<double> monitorValues;
};

// The tone curve a target gamma selects: trunc((gamma + 0.05) * 10) = 34 is
// BT.1886, 33 sRGB, anything else (a gamma that is not a number included) the power law.
enum class ToneGainCurve { PowerGamma, Bt1886, Srgb };
ToneGainCurve toneGainCurveFor(float targetGamma);

// The gain-curve normalisation: each value relative to the value at code 255,
// scaled to 1024 and rounded half up, in the view's mixed single and double
// precision; a value whose product with 1024 truncates to 0 (or is not a number)
// stays 0 and is not drawn. Empty when the value at code 255 is 0 or not finite.
std::vector<double> normalisedGainCurve(const CodeCurve& values);

// The measured grey steps at their input codes (0 where nothing was measured), in cd/m2.
CodeCurve measuredGreyCurve(const ValidationResultInfo& result);

// The target of a tone curve relative to the white level, T(i) = (s(i) (Lw - Lb) + Lb) / Lw,
// with Lw the measured white for the target 1000 (else the target) and Lb
// `targetBlack` (cd/m2, the last calibration's target black). The shape s is
// v^gamma, sRGB (linear below 0.03928) divided by its value at 255, or BT.1886
// with exponent 2.4 and the target luminance (1000 included) as its white,
// (E(i) - E(0)) / E(255). Nothing for a white level of 0, or a BT.1886 white
// not above the black.
std::optional<CodeCurve> toneTarget(ToneGainCurve kind, const ValidationResultInfo& result, double targetBlack);

// The tone gain curve: the target and the measured grey steps, both normalised
// (an empty list where there is nothing to draw); views: not HDR, max x 255, max y 1023.
GainCurve toneGainCurve(ToneGainCurve kind, const ValidationResultInfo& result, double targetBlack);

// The 33 target and measured luminances of one HDR check, unchanged.
GainCurve hdrGainCurve(const sHDRValidation& table, int maxX, int maxY);

// The GSDF between the record's DICOM minimum and maximum luminance in 256
// equal JND steps, and the measured grey steps, both in cd/m2.
LogCurve dicomGainCurve(const ValidationResultInfo& result);

}  // namespace app::validation
