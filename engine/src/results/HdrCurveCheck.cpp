/*
 * Checks one HDR target curve by showing a ramp of greys, reading each with the sensor and
 * averaging the colour differences. checkHdrCurve drives it: it loads the curve into the shared
 * HDR_Out_Gamma table, then for each point derives the codes, measures the patch and compares it
 * with a target colour computed from that table. The table must therefore be filled before any
 * target colour is computed, and it still holds this curve afterwards. The exported functions wrap
 * the same steps with null checks.
 */
#include "results/HdrCurveCheck.h"

#include <algorithm>
#include <cmath>

#include "color/RgbXyzConversions.h"
#include "color/ToneCurveTables.h"
#include "monitor/Measurement.h"
#include "monitor/PatchDisplay.h"
#include "platform/Logger.h"
#include "tone/LowGrayElement.h"

namespace tintor {
namespace {

constexpr std::int32_t kCheckIntervals = kHdrCheckPoints - 1;
// Grey step of the 8-bit check: floor(255 / 32 + 0.5).
constexpr std::int32_t k8BitStep = (2 * 255 + kCheckIntervals) / (2 * kCheckIntervals);

// Gamma of the target colour information of the HLG 8-bit check; it selects
// HDR_Out_Gamma as well.
constexpr double kHlgGamma = 3.2;

bool isPqMode(std::int32_t mode) { return mode == kHdrCheckPqClipping || mode == kHdrCheckPqSignal; }
// Relies on the check modes being consecutive, from PQ clipping up to 8-bit HLG; a new mode has to
// extend this range.
bool isKnownMode(std::int32_t mode) { return mode >= kHdrCheckPqClipping && mode <= kHdrCheckHlg8Bit; }

// floor(top · point / 32 + 0.5), in integers.
std::int32_t scaledCode(std::int32_t top, std::int32_t point) {
    // Adding half the divisor, 16, rounds to nearest: top 1023 at point 16 gives (16368 + 16) / 32
    // = 512.
    return (top * point + kCheckIntervals / 2) / kCheckIntervals;
}

// The 8-bit code of a 10-bit code: floor(code / 1023 · 255 + 0.5), in integers.
std::int32_t eightBitCode(std::int32_t code) { return (510 * code + kHdrCurveTopCode) / (2 * kHdrCurveTopCode); }

// Curve point k of the 256-point curve: code 4k, and code 1023 for the last.
std::int32_t codeOfCurvePoint(int k) { return k == kToneCurvePoints - 1 ? kHdrCurveTopCode : 4 * k; }

// The code indexes the curve directly with no bounds check, so callers must keep it within
// 0..1023.
double normalisedAt(const sHDRData& curves, std::int32_t mode, std::int32_t code) {
    return isPqMode(mode) ? curves.stPQCurve[code].dNormalized : curves.stHLGCurve[code].dNormalized[0];
}

double luminanceAt(const sHDRData& curves, std::int32_t mode, std::int32_t code) {
    return isPqMode(mode) ? curves.stPQCurve[code].dLuminance : curves.stHLGCurve[code].dLight[0];
}

// Shows a grey and reads it; false when it was not shown or the reading was rejected.
bool showAndRead(bool drawAsCalibration, std::int32_t grey, const stAPIColorPatchType& patch, _sMCColorXYZ& reading) {
    const std::int32_t shown = drawAsCalibration ? Kest_VEDU_DrawPatch(grey, grey, grey, patch)
                                                 : Kest_VEDU_Vali_DrawPatch(grey, grey, grey, patch);
    // A patch that was not shown is not measured, since the sensor would read whatever was on
    // screen before.
    if (shown != 0) return false;
    return Kest_VEDU_MeasureSensor(&reading.X, &reading.Y, &reading.Z) == 0;
}

}  // namespace

// Point 16 gives curve code 512 in every known range, but shows grey 128, 512 or 32768 for range
// 0, 1 or 2. In range 0 the step is 8, so point 32 would reach 1024 and 256; the caps bring these
// to 1023 and 255.
HdrCheckCodes hdrCheckCodes(std::int32_t patternRange, std::int32_t point) {
    switch (patternRange) {
        case 0: return {std::min(4 * k8BitStep * point, kHdrCurveTopCode), std::min(k8BitStep * point, 255)};
        case 1:
        case 2: {
            const std::int32_t shownTop = patternRange == 1 ? kHdrCurveTopCode : 65535;
            return {std::min(scaledCode(kHdrCurveTopCode, point), kHdrCurveTopCode), scaledCode(shownTop, point)};
        }
        default: return {};
    }
}

void fillHdrOutGamma(const sHDRData& curves, std::int32_t checkMode) {
    for (int k = 0; k < kToneCurvePoints; ++k) HDR_Out_Gamma[k] = normalisedAt(curves, checkMode, codeOfCurvePoint(k));
}

bool hdrCurveMeanPasses(double meanDeltaEITP) { return meanDeltaEITP <= kHdrCurveMeanLimit; }

// `target` is taken by value, so the gamma set here does not reach the caller. An unknown mode
// returns after `out` is cleared but before HDR_Out_Gamma is changed.
HdrCurveOutcome checkHdrCurve(bool drawAsCalibration, const sHDRData& curves, std::int32_t checkMode,
                              const stAPIColorPatchType& patch, sHDRValidation& out, _SMCClrInform target) {
    out = sHDRValidation{};
    if (!isKnownMode(checkMode)) {
        platform::log::plain("[ERROR] validateCurrentHDRCurve(): unknown check mode %d, the curve fails", checkMode);
        return {};
    }
    // Has to be set before the RGB2XYZ calls below, because this gamma is what selects
    // HDR_Out_Gamma for the target colours.
    target.stDataSet.dGamma = checkMode == kHdrCheckHlg8Bit ? kHlgGamma : kHdrTargetGamma;
    fillHdrOutGamma(curves, checkMode);
    for (int k = 0; k < kToneCurvePoints; ++k) {
        out.dTargetCurve[k] = luminanceAt(curves, checkMode, codeOfCurvePoint(k));
    }

    HdrCurveOutcome outcome;
    for (std::int32_t i = 0; i < kHdrCheckPoints; ++i) {
        const HdrCheckCodes codes = hdrCheckCodes(patch.nPatternRange, i);
        // Dividing by 4 brings the 10-bit code down to 8 bits: 512 shows 128, and 1023 shows 255.
        const std::int32_t grey = checkMode == kHdrCheckHlg8Bit ? codes.curveCode / 4 : codes.shownGrey;
        _sMCColorXYZ measured;
        if (!showAndRead(drawAsCalibration, grey, patch, measured)) {
            platform::log::plain("[ERROR] validateCurrentHDRCurve(): check point %d (grey %d) could not be read, "
                                 "the curve fails",
                                 i, grey);
            // Points not reached count as 0 and still divide by 32. If point 17 fails after
            // sixteen differences of 4.0, the mean is 64 / 32 = 2.0, below the limit, so `passed`
            // stays false regardless of the mean.
            outcome.meanDeltaEITP = calculateAvgdEITP(false, out.dDeltaITP);
            return outcome;
        }
        // The target colour is computed from an 8-bit code, 512 becoming 128, while the target
        // brightness is read at the full 10-bit code.
        const std::int32_t code8 = eightBitCode(codes.curveCode);
        _sMCColorXYZ targetColor;
        RGB2XYZ(targetColor, {code8, code8, code8}, target);
        out.nInputCodeValue[i] = codes.shownGrey;
        out.dTargetBrightness[i] = luminanceAt(curves, checkMode, codes.curveCode);
        out.dMeasuredBrightness[i] = measured.Y;
        out.dDeltaITP[i] = calculatedEITP(targetColor, measured, target);
    }
    outcome.meanDeltaEITP = calculateAvgdEITP(false, out.dDeltaITP);
    outcome.passed = hdrCurveMeanPasses(outcome.meanDeltaEITP);
    platform::log::plain("=========== validateCurrentHDRCurve(): mode [%d], mean dE ITP [%6.4f] -> %s", checkMode,
                         outcome.meanDeltaEITP, outcome.passed ? "pass" : "fail");
    return outcome;
}

bool validateCurrentHDRCurve(bool drawAsCalibration, const sHDRData* curves, std::int32_t checkMode,
                             stAPIColorPatchType patch, sHDRValidation* out, _SCalibrationTargetInformation /*targets*/,
                             _SMCClrInform target) {
    if (curves == nullptr || out == nullptr) return false;
    return checkHdrCurve(drawAsCalibration, *curves, checkMode, patch, *out, target).passed;
}

double calculateAvgdEITP(bool /*flag*/, const double* values) {
    if (values == nullptr) return 0.0;
    double sum = 0.0;
    // `values` must hold 33 entries. The sum starts at 1, which leaves 32 terms to match the
    // divisor.
    for (int i = 1; i < kHdrCheckPoints; ++i) sum += values[i];
    return sum / kCheckIntervals;
}

}  // namespace tintor
