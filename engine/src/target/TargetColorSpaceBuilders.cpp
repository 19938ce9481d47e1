/*
 * Assembles the complete target record: primaries, white, and the X, Y, Z of white, red, green and
 * blue. The three public builders differ only in how primaries are obtained, how the target white
 * is published and which tone conversion is used, and they hand these choices to one shared
 * template. The white travels through the globals g_targetWhite_X and g_targetWhite_Y, so
 * publishing has to come before the record's white is set, and the conversions come last because
 * they are given the finished record.
 */
#include "target/TargetColorSpaceBuilders.h"

#include "color/RgbXyzConversions.h"
#include "color/TargetColorSpace.h"
#include "monitor/TargetInformation.h"
#include "target/PrimaryMeasurement.h"
#include "target/TargetWhitePoint.h"

namespace tintor {

namespace {

// Governs only the builder's own primaries. The white-point calculation decides by its own table
// and may still show primaries, which is why the patch type is passed on even with TakeAsGiven.
enum class PanelPrimaries { Measure, TakeAsGiven };

// The build shared by the three builders; `publishWhite` publishes the target
// white for the colour space as completed, `convert` turns a code into XYZ.
template <class PublishWhite, class Convert>
_SMCClrInform buildTarget(stColorSpace colorSpace, double colorTemperature, double gamma, double brightness,
                          stAPIColorPatchType patch, PanelPrimaries panelPrimaries, PublishWhite publishWhite,
                          Convert convert) {
    _SMCClrInform information;
    information.stDataSet = {brightness, colorTemperature, gamma};
    assignTargetPrimaries(colorSpace, information);
    if (panelPrimaries == PanelPrimaries::Measure && primariesAreMeasured(colorSpace, ColorSpaceTable::Builders)) {
        // Cleared first because measureTargetPrimaries leaves a failed primary as it was; without
        // this, a failed one would keep the colour space's value. With Continue the other
        // primaries are still measured, and the result is not needed.
        information.stRed = information.stGreen = information.stBlue = {};
        measureTargetPrimaries(information, patch, OnFailedPrimary::Continue);
    }
    // Has to run before the globals are read below. The calculation writes them only on success,
    // so after a failed one the record's white takes the chromaticity published earlier.
    publishWhite(colorSpace);
    assignTargetWhite(information, colorTemperature, brightness);
    // Replaces the chromaticity that belongs to the colour temperature with the published one;
    // this has to follow assignTargetWhite, which sets the white.
    information.stWhite.x = g_targetWhite_X;
    information.stWhite.y = g_targetWhite_Y;

    struct Entry {
        // Refers into information, so the loop below writes its results directly into the record
        // that is returned.
        _sMCColorXYZ& record;
        _SMCColorRGB code;
    };
    const Entry entries[] = {{information.stWhite, {255, 255, 255}},
                             {information.stRed, {255, 0, 0}},
                             {information.stGreen, {0, 255, 0}},
                             {information.stBlue, {0, 0, 255}}};
    for (const Entry& entry : entries) {
        _sMCColorXYZ xyz;
        // Converts into a local and copies only X, Y, Z, so the x, y set above stay untouched. The
        // white comes first, so its X, Y, Z are already in information when the primaries are
        // converted.
        convert(xyz, entry.code, information);
        entry.record.X = xyz.X;
        entry.record.Y = xyz.Y;
        entry.record.Z = xyz.Z;
    }
    return information;
}

void convertUnderGammaCode(_sMCColorXYZ& out, const _SMCColorRGB& rgb, const _SMCClrInform& information) {
    RGB2XYZ(out, rgb, information);
}

// systemGamma goes only to the white-point calculation, which prepares the tone table of the gamma
// code; the conversion itself is not given it. The lambda may capture by reference because
// buildTarget calls it before returning.
_SMCClrInform buildUnderGammaCode(stColorSpace colorSpace, double colorTemperature, double gamma,
                                  double brightness, float systemGamma, stAPIColorPatchType patch,
                                  PanelPrimaries panelPrimaries) {
    return buildTarget(
        colorSpace, colorTemperature, gamma, brightness, patch, panelPrimaries,
        [&](const stColorSpace& completed) {
            Kest_VEDU_Calculate_TargetWhitePoint(completed, patch, colorTemperature, gamma, brightness,
                                                 systemGamma);
        },
        convertUnderGammaCode);
}

}  // namespace

_SMCClrInform setTargetColorSpace(stColorSpace colorSpace, double colorTemperature, double gamma,
                                  double brightness, float systemGamma, stAPIColorPatchType patch) {
    return buildUnderGammaCode(colorSpace, colorTemperature, gamma, brightness, systemGamma, patch,
                               PanelPrimaries::Measure);
}

_SMCClrInform assignTargetColorSpace(stColorSpace colorSpace, double colorTemperature, double gamma,
                                     double brightness, float systemGamma, stAPIColorPatchType patch) {
    return buildUnderGammaCode(colorSpace, colorTemperature, gamma, brightness, systemGamma, patch,
                               PanelPrimaries::TakeAsGiven);
}

_SMCClrInform setTargetColorSpaceWithTargetGammaCurve(stColorSpace colorSpace, double colorTemperature,
                                                      double whiteX, double whiteY, double gamma,
                                                      double brightness, const ToneCurve& targetCurve,
                                                      stAPIColorPatchType patch) {
    return buildTarget(
        colorSpace, colorTemperature, gamma, brightness, patch, PanelPrimaries::Measure,
        [&](const stColorSpace& completed) {
            // A manual white skips the calculation altogether, so this step then neither shows
            // primaries nor prepares the DICOM table.
            if (bIsManualWhitePoint(whiteX, whiteY)) {
                g_targetWhite_X = whiteX;
                g_targetWhite_Y = whiteY;
                return;
            }
            Kest_VEDU_Calculate_TargetWhitePointWithTargetGammaCurve(completed, targetCurve, patch,
                                                                     colorTemperature, gamma, brightness);
        },
        [&targetCurve](_sMCColorXYZ& out, const _SMCColorRGB& rgb, const _SMCClrInform& information) {
            RGB2XYZwithTargetGammaCurve(out, rgb, targetCurve, information);
        });
}

}  // namespace tintor
