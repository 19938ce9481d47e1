/*
 * Works out what the colour-space gamma stage aims at: the tone curve, the top LUT code, and
 * whether native curves are to be derived from the grey ramp. `buildColorSpaceTarget` looks up the
 * model's power-law settings first and then builds the curve the gamma code asks for. A DICOM
 * curve takes its range from run globals, which must be set beforehand.
 */
#include "tone/GammaCalibrationColorSpaceRules.h"

#include <algorithm>

#include "color/GammaCode.h"
#include "color/HlgCurve.h"
#include "color/TargetToneCurves.h"
#include "frame/RunGlobals.h"
#include "monitor/MonitorInterface.h"

namespace tintor::gamma {
namespace {

bool isOneOf(std::uint32_t id, std::initializer_list<std::uint32_t> ids) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// Panel codes are scaled to this top: an 8-bit code of 128 with a top of 4095 becomes 128 * 4095 /
// 255 = 2055.
std::int32_t colorSpaceLutTop(std::int32_t scalerType) {
    switch (scalerType) {
        case kScalerMStar:
        case kScalerMStar20: return 4095;
        case kScalerQuarnet:
        case kScalerMStar21: return 16383;
        case kScalerRealtek:
        case kScalerSTM: return 65535;
        default: return 1023;
    }
}

// The gamma code is ten times the gamma, so 22 means 2.2. Order matters: MStar20 is settled first,
// giving 2.23 for code 22, and the id lists after it never apply to that scaler type.
PowerLawTarget powerLawTargetFor(std::int32_t gammaCode, std::int32_t scalerType, std::uint32_t extendedId) {
    const double c = gammaCode / 10.0;
    if (scalerType == kScalerMStar20) return {c + 0.03, isOneOf(extendedId, {59, 60, 79, 80, 81, 82, 83, 84})};
    if (isOneOf(extendedId, {57, 72})) return {gammaCode == 26 ? 2.57 : c, false};
    if (isOneOf(extendedId, {37, 74, 78})) return {gammaCode == 22 ? 2.25 : c, false};
    if (isOneOf(extendedId, {5, 28})) return {gammaCode == 25 || gammaCode == 26 ? c + 0.03 : c, false};
    if (extendedId == 53) return {c - 0.03, true};
    if (extendedId == 46) return {c - 0.05, false};
    if (extendedId == 73) return {gammaCode == 25 || gammaCode == 26 ? c - 0.05 : c, false};
    return {c, true};
}

// `powerExponent` counts only in the default case.
std::int32_t buildTargetToneCurve(ToneCurve& curve, std::int32_t gammaCode, double powerExponent,
                                  double whiteLuminance, float systemGamma) {
    switch (gammaCode) {
        case kGammaCodeDicom: return calculateDICOMgammaCurve(curve, g_b_DICOM_Bright_Max, g_b_DICOM_Bright_Min);
        case kGammaCodeSrgb: return calculateSRGBgammaCurve(curve);
        case kGammaCodeBt1886: return calculateBT1886gammaCurve(curve, whiteLuminance, 0.0);
        case kGammaCodeHlg:
            return calculateTargetHLGToneCurve(curve, whiteLuminance, 0.0, hlgSystemGamma(systemGamma, whiteLuminance));
        default: return calculateNormalgammaCurve(curve, powerExponent);
    }
}

std::int32_t buildColorSpaceTarget(std::int32_t gammaCode, std::int32_t scalerType, std::uint32_t extendedId,
                                   double whiteLuminance, float systemGamma, ColorSpaceTarget& target) {
    target = ColorSpaceTarget{};
    const PowerLawTarget power = powerLawTargetFor(gammaCode, scalerType, extendedId);
    // Must name the same codes as the switch above. A named curve missing here would take on the
    // model's power-law flag.
    const bool isPowerLaw = gammaCode != kGammaCodeDicom && gammaCode != kGammaCodeSrgb &&
                            gammaCode != kGammaCodeBt1886 && gammaCode != kGammaCodeHlg;
    target.derivesNativeResponse = isPowerLaw && power.derivesNativeResponse;
    return buildTargetToneCurve(target.curve, gammaCode, power.exponent, whiteLuminance, systemGamma);
}

}  // namespace tintor::gamma
