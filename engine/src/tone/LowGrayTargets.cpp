/*
 * Supplies the low-grey correction with its aim: a tone curve picked by gamma code, and a colour
 * description of the panel made from four measured patches. That description is what code triples
 * are converted to target XYZ with, so the measuring has to come first.
 */
#include "tone/LowGrayTargets.h"

#include <array>
#include <optional>

#include "color/ColorTemperature.h"
#include "color/GammaCode.h"
#include "color/RgbXyzConversions.h"
#include "tone/GammaCalibrationColorSpaceRules.h"
#include "tone/LowGrayMeasurement.h"

namespace tintor {

std::int32_t buildLowGrayTargetCurve(ToneCurve& curve, double gamma, double whiteLuminance, float systemGamma) {
    // The exponent passed on comes from the integer code and not from `gamma` itself: code 22
    // gives 2.2.
    const std::int32_t code = gammaCodeOf(gamma);
    return gamma::buildTargetToneCurve(curve, code, code / 10.0, whiteLuminance, systemGamma);
}

std::int32_t getMeasuredPanelColorSpace(_SMCClrInform& information, stAPIColorPatchType patch, double luminance,
                                        double gamma) {
    constexpr std::array<_SMCColorRGB, 4> kCodes = {
        _SMCColorRGB{255, 255, 255}, _SMCColorRGB{255, 0, 0}, _SMCColorRGB{0, 255, 0}, _SMCColorRGB{0, 0, 255}};
    // Readings are gathered here first, so a failure at the third patch has not yet touched
    // `information`.
    std::array<S_COLOR_SAMPLE, 4> samples{};
    for (std::size_t k = 0; k < kCodes.size(); ++k) {
        const std::optional<_sMCColorXYZ> reading = showAndMeasure(kCodes[k], patch);
        // A reading without light has no chromaticity to build a colour space from.
        if (!reading || !(reading->X + reading->Y + reading->Z > 0.0)) return -1;
        samples[k] = S_COLOR_SAMPLE{kCodes[k], *reading};
    }
    information.stWhite = samples[0].stXYZ;
    information.stRed = samples[1].stXYZ;
    information.stGreen = samples[2].stXYZ;
    information.stBlue = samples[3].stXYZ;
    // The check in the loop ensures that white has a positive sum, without which its x and y would
    // not be set.
    information.stDataSet = {luminance, Kest_VEDU_CalculateCT(information.stWhite.x, information.stWhite.y), gamma};
    return 0;
}

_sMCColorXYZ getTargetXYZ(const _SMCColorRGB& code, const _SMCClrInform& information) {
    _sMCColorXYZ target;
    RGB2XYZ(target, code, information);
    return target;
}

}  // namespace tintor
