/*
 * Picks the target tone curve for a gamma code and hands back a pointer to the shared engine table
 * that holds it. An HDR run has an order to keep: prepareHdrTargetCurve fills HDR_Out_Gamma first,
 * and prepareLut3DTargetCurve later just checks that table for the HDR code. The HLG code writes
 * to the same table, so it replaces a curve prepared for HDR. The remaining codes share
 * Advanced_Out_Gamma, so a returned pointer shows the curve built last, not a copy of its own.
 */
#include "lut3d/Lut3DTargetCurve.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "color/DicomGrayscale.h"
#include "color/GammaCode.h"
#include "color/HlgCurve.h"
#include "color/TargetToneCurves.h"
#include "frame/RunGlobals.h"
#include "results/HdrCurveCheck.h"
#include "tone/HdrCalibration.h"
#include "tone/PqTargetCurves.h"

namespace tintor {

namespace {

// Power codes hold ten times the exponent: code 22 gives 22 / 10.0 = 2.2.
constexpr double kPowerCodeScale = 10.0;

}  // namespace

// Starting `previous` at 0 makes the falling test refuse a negative first entry as well. An
// all-zero table passes the loop and is refused by the last test, which is how a cleared
// HDR_Out_Gamma counts as no curve.
bool isToneCurve(const ToneCurve& curve) {
    double previous = 0.0;
    for (const double value : curve) {
        if (!std::isfinite(value) || value < previous || value > 1.0) return false;
        previous = value;
    }
    return curve.back() > 0.0;
}

const ToneCurve* prepareLut3DTargetCurve(double gamma, double brightness, float systemGamma) {
    const std::int32_t code = gammaCodeOf(gamma);
    switch (code) {
        case kGammaCodeDicom:
            // The conversions read DICOM_Out_Gamma for this code: build it here, never use an earlier one.
            if (Kest_VEDU_Calculate_Target_DICOM_Curve(g_b_DICOM_Bright_Max, g_b_DICOM_Bright_Min) != 0) {
                return nullptr;
            }
            Advanced_Out_Gamma = DICOM_Out_Gamma;
            return &Advanced_Out_Gamma;
        case kGammaCodeSrgb:
            return calculateSRGBgammaCurve(Advanced_Out_Gamma) == 0 ? &Advanced_Out_Gamma : nullptr;
        case kGammaCodeBt1886:
            return calculateBT1886gammaCurve(Advanced_Out_Gamma, brightness, 0.0) == 0 ? &Advanced_Out_Gamma
                                                                                      : nullptr;
        case kGammaCodeHlg:
            return calculateTargetHLGToneCurve(HDR_Out_Gamma, brightness, 0.0,
                                               hlgSystemGamma(systemGamma, brightness)) == 0
                       ? &HDR_Out_Gamma
                       : nullptr;
        case kGammaCodeHdr:
            return isToneCurve(HDR_Out_Gamma) ? &HDR_Out_Gamma : nullptr;
        default: {
            const double exponent = code / kPowerCodeScale;
            if (!(exponent > 0.0)) return nullptr;
            return calculateNormalgammaCurve(Advanced_Out_Gamma, exponent) == 0 ? &Advanced_Out_Gamma : nullptr;
        }
    }
}

bool prepareHdrTargetCurve(std::int32_t hdrOption, double peakLuminance, float systemGamma) {
    // Cleared before the option is looked at, so an unknown option or a failed allocation cannot
    // leave an earlier run's curve that would pass isToneCurve later.
    HDR_Out_Gamma.fill(0.0);
    if (hdrOption == kHdrModeHlg) {
        return calculateTargetHLGToneCurve(HDR_Out_Gamma, peakLuminance, 0.0,
                                           hlgSystemGamma(systemGamma, peakLuminance)) == 0 &&
               isToneCurve(HDR_Out_Gamma);
    }
    if (hdrOption != kHdrModePq && hdrOption != kHdrModePqSignalOnly) return false;
    const std::unique_ptr<sHDRData> curves(new (std::nothrow) sHDRData);
    if (!curves || calculateTargetPQCurveForClippingMode(curves->stPQCurve, peakLuminance, 0.0, peakLuminance) != 0) {
        return false;
    }
    fillHdrOutGamma(*curves, kHdrCheckPqClipping);
    // The round trip through the PQ curve can leave the clip point a rounding step above 1.
    for (double& value : HDR_Out_Gamma) value = std::min(value, 1.0);
    if (isToneCurve(HDR_Out_Gamma)) return true;
    // Wiped again so that the later check for the HDR code refuses this table too.
    HDR_Out_Gamma.fill(0.0);
    return false;
}

}  // namespace tintor
