/*
 * Builds the panel model from measurements: a grey ramp, then the three full primaries. The white
 * reading and a gamma derived from the ramp complete the record, and some extended ids also get
 * native gamma tables, kept in shared arrays.
 */
#include "lut3d/Lut3DPanelModel.h"

#include <cmath>

#include "color/ColorTemperature.h"
#include "color/NativeGammaLuts.h"
#include "lut3d/Lut3DGrid.h"
#include "lut3d/Lut3DMeasurement.h"
#include "target/PanelNativeGamma.h"

namespace tintor {

namespace {

constexpr std::uint32_t kNativeCurveIds[] = {59, 60, 79, 80, 81, 82, 83, 84};

}  // namespace

bool usesPanelNativeCurves(bool hasExtendedId, std::uint32_t extendedId) {
    // Without an extended id the number is not looked at; the calibration driver leaves it at 0 in
    // that case.
    if (!hasExtendedId) return false;
    for (const std::uint32_t id : kNativeCurveIds) {
        if (id == extendedId) return true;
    }
    return false;
}

std::int32_t measureLut3DPanel(stAPIColorPatchType patch, double brightness, bool nativeCurves,
                               _SMCClrInform& panel) {
    S_COLOR_SAMPLE greys[kGrayRampSteps];
    for (int step = 0; step < kGrayRampSteps; ++step) {
        const std::int32_t level = grayRampLevel(step);
        greys[step].stRGB = {level, level, level};
        if (!showAndReadPatch(greys[step].stRGB, patch, greys[step].stXYZ)) return kLut3DReadingFailed;
    }
    _sMCColorXYZ* const primaries[] = {&panel.stRed, &panel.stGreen, &panel.stBlue};
    const _SMCColorRGB primaryCodes[] = {{lut3d::kTopCode, 0, 0}, {0, lut3d::kTopCode, 0}, {0, 0, lut3d::kTopCode}};
    // Readings are held here first, so a failed reading or an unusable gamma leaves the caller's
    // record unchanged.
    _sMCColorXYZ readings[3];
    for (int p = 0; p < 3; ++p) {
        if (!showAndReadPatch(primaryCodes[p], patch, readings[p])) return kLut3DReadingFailed;
    }

    // Ramp step 0 serves as the white, so the ramp has to start at the full code.
    const _sMCColorXYZ& white = greys[0].stXYZ;
    const double gamma = Kest_VEDU_Measure_Panel_Gamma(greys);
    // The negated comparison also rejects NaN, which a plain test for zero or less would let
    // through.
    if (!(gamma > 0.0) || !std::isfinite(gamma)) return kLut3DCalibrationFailed;
    panel = {};
    panel.stDataSet = {brightness, Kest_VEDU_CalculateCT(white.x, white.y), gamma};
    panel.stWhite = white;
    for (int p = 0; p < 3; ++p) *primaries[p] = readings[p];

    // A failure here comes after the record has been filled, so the caller must go by the result.
    if (nativeCurves &&
        Kest_VEDU_Generate_Panel_Native_Gamma_LUT(measuredPanelNativeGammaLUTRed, measuredPanelNativeGammaLUTGreen,
                                                  measuredPanelNativeGammaLUTBlue, lut3d::kTopCode, greys,
                                                  kGrayRampSteps, false, gamma) != 0) {
        return kLut3DCalibrationFailed;
    }
    return 0;
}

}  // namespace tintor
