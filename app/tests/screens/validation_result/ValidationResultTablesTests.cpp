/*
 * Checks the texts that the standard, DICOM and HDR tables show for one measured result. The
 * helpers build the result and the calibration targets; the tests pass both to the table functions
 * and compare rows, averages and captions. The values are picked so that rounding, named curves
 * and the choice of primaries can be seen in the strings. Missing targets are passed as a null
 * pointer.
 */
#include <gtest/gtest.h>

#include <memory>

#include "screens/validation_result/ValidationResultTables.h"
#include "widgets/Localiser.h"

using namespace app::validationresult;
using app::widgets::localizedString;

namespace {

std::unique_ptr<ValidationResultInfo> measured(float targetGamma) {
    auto r = std::make_unique<ValidationResultInfo>();
    r->fTargetBrightness = 160;
    r->fResultBrightness = 158.64F;
    r->fBrightnessDeviation = -0.85F;
    r->fTargetColorTemp = 6500;
    r->fResultColorTemp = 6480.21F;
    r->fColorTempDeviation = 0.3F;
    r->fTargetGamma = targetGamma;
    r->fResultGamma = 2.18F;
    r->fGammaDeviation = 0.9F;
    r->stPrimaries = {0.6391, 0.3302, 0.3004, 0.5987, 0.1502, 0.0601};
    r->fPrimariedReddEValue = 1.234F;
    r->fPrimariedGreendEValue = 0.5F;
    r->fPrimariedBluedEValue = 2.0F;
    r->fAvgDeltaE = 0.876F;
    r->dAverageDeltaEITP = 3.456;
    return r;
}

// The two sets differ in red and green but share blue, so the red cell tells which one a table
// used: 0.6800 is stored, 0.6400 comes from the gamut code.
TableTargets targetsWithGamut(std::int32_t gamut) {
    TableTargets t;
    t.colorGamut = gamut;
    t.primaries = {0.68, 0.32, 0.265, 0.69, 0.15, 0.06};        // stored (e.g. manual)
    t.gamutPrimaries = {0.64, 0.33, 0.30, 0.60, 0.15, 0.06};    // the code's
    return t;
}

// An unset cell is replaced by a marker text, so it can't pass for one that holds an empty string.
void expectRow(const TableRow& row, const QString& target, const QString& current, const QString& deviation) {
    EXPECT_EQ(row.target.value_or("<unset>"), target);
    EXPECT_EQ(row.current.value_or("<unset>"), current);
    EXPECT_EQ(row.deviation.value_or("<unset>"), deviation);
}

}  // namespace

TEST(Screens, ValidationResultStandardTable) {
    const auto r = measured(2.2F);
    const TableTargets targets = targetsWithGamut(2);
    const TableTexts texts = standardTableTexts(*r, &targets);
    EXPECT_EQ(texts.gammaCaptionKey, "T_GAMMA");
    expectRow(texts.rows[kBrightnessRow], "160 cd/m²", "158.6 cd/m²", "-0.85%");
    expectRow(texts.rows[kColorTempRow], "6500 °K", "6480.2 °K", "0.30%");
    expectRow(texts.rows[kGammaRow], "2.20", "2.18", "0.90%");
    expectRow(texts.rows[kRedRow], "(0.6400, 0.3300)", "(0.6391, 0.3302)", "1.23");
    expectRow(texts.rows[kGreenRow], "(0.3000, 0.6000)", "(0.3004, 0.5987)", "0.50");
    expectRow(texts.rows[kBlueRow], "(0.1500, 0.0600)", "(0.1502, 0.0601)", "2.00");
    EXPECT_EQ(texts.deltaAverage, "0.88");
    EXPECT_FALSE(texts.hdrDeltaItp);
}

TEST(Screens, ValidationResultStandardTableCurvesMaxAndGamutRule) {
    auto r = measured(3.4F);
    r->fTargetBrightness = 1000;
    r->bGammaReAdjustmentNeeded = true;
    // Codes 4 and 11 take the stored primaries, where code 2 takes the gamut's own.
    for (const std::int32_t gamut : {4, 11}) {
        const TableTargets targets = targetsWithGamut(gamut);
        const TableTexts texts = standardTableTexts(*r, &targets);
        // A named curve replaces both numbers, and the flag decides the deviation: NG while
        // readjustment is needed, OK otherwise. The 0.9 deviation isn't shown.
        expectRow(texts.rows[kGammaRow], "BT.1886", "BT.1886", "NG");
        EXPECT_EQ(texts.rows[kBrightnessRow].target, localizedString("Max") + " cd/m²");
        EXPECT_EQ(texts.rows[kRedRow].target, "(0.6800, 0.3200)") << gamut;  // the stored primaries
    }
    r->fTargetGamma = 3.3F;
    r->bGammaReAdjustmentNeeded = false;
    TableTargets native = targetsWithGamut(2);
    // With code 2 and no gamut primaries to print, the cell falls back to the native text.
    native.gamutPrimaries = {};
    const TableTexts srgb = standardTableTexts(*r, &native);
    expectRow(srgb.rows[kGammaRow], "sRGB", "sRGB", "OK");
    EXPECT_EQ(srgb.rows[kRedRow].target, localizedString("T_GAMUT_TEXT_NATIVE"));
}

TEST(Screens, ValidationResultTableWithoutLastCalibrationShowsTheMeasuredResult) {
    const auto r = measured(2.2F);
    for (const TableTexts& texts : {standardTableTexts(*r, nullptr), dicomTableTexts(*r, nullptr)}) {
        // The target must be set to empty text; an unset value would not compare equal.
        EXPECT_EQ(texts.rows[kBrightnessRow].target, QString());
        EXPECT_EQ(texts.rows[kBrightnessRow].current, "158.6 cd/m²");
        EXPECT_EQ(texts.rows[kRedRow].target, QString());
        EXPECT_EQ(texts.rows[kRedRow].current, "(0.6391, 0.3302)");
    }
    // Without targets the HDR table takes its gamma target from the result's own 2.2.
    EXPECT_EQ(hdrTableTexts(*r, nullptr).rows[kGammaRow].target, "2.20");
}

TEST(Screens, ValidationResultHdrTable) {
    auto r = measured(2.2F);
    r->fTargetBrightness = 1000;
    struct Case {
        std::int32_t option;
        QString gamma;
    };
    for (const Case& c : {Case{1, "PQ"}, Case{3, "PQ"}, Case{2, "HLG"}, Case{4, "HLG"}, Case{0, "2.20"}}) {
        TableTargets targets = targetsWithGamut(2);
        targets.hdrOption = c.option;
        const TableTexts texts = hdrTableTexts(*r, &targets);
        EXPECT_EQ(texts.gammaCaptionKey, "T_GAMMA_EOTF");
        EXPECT_EQ(texts.rows[kGammaRow].target, c.gamma) << c.option;
        EXPECT_EQ(texts.rows[kGammaRow].current, c.option == 0 ? QString("2.18") : c.gamma);
        // OK even for option 0, where the standard table would print 0.90%.
        EXPECT_EQ(texts.rows[kGammaRow].deviation, "OK");
        EXPECT_EQ(texts.rows[kBrightnessRow].target, localizedString("Max") + " cd/m²");
        // All three primaries against their targets, as on the standard table.
        expectRow(texts.rows[kRedRow], "(0.6400, 0.3300)", "(0.6391, 0.3302)", "1.23");
        expectRow(texts.rows[kGreenRow], "(0.3000, 0.6000)", "(0.3004, 0.5987)", "0.50");
        expectRow(texts.rows[kBlueRow], "(0.1500, 0.0600)", "(0.1502, 0.0601)", "2.00");
        EXPECT_EQ(texts.hdrDeltaItp.value_or(""), localizedString("T_D_AVERAGE_DELTA_ITP") + ": 3.46");
        EXPECT_EQ(texts.deltaAverage, "0.88");
    }
}

TEST(Screens, ValidationResultDicomTable) {
    auto r = measured(3.0F);
    r->fTargetBrightness = 1000;
    TableTargets targets = targetsWithGamut(2);
    TableTexts texts = dicomTableTexts(*r, &targets);
    // Here 1000 stays a number, while the standard and HDR tables print the Max text for it.
    EXPECT_EQ(texts.rows[kBrightnessRow].target, "1000 cd/m²");
    expectRow(texts.rows[kGammaRow], "DICOM", "DICOM", "OK");
    expectRow(texts.rows[kColorTempRow], "6500 °K", "6480.2 °K", "0.30%");
    EXPECT_EQ(texts.rows[kRedRow].target, "(0.6800, 0.3200)");  // stored, whatever the gamut code
    // A manual white point replaces the target and the current temperature, but the deviation
    // keeps its number.
    targets.manualWhitePoint = true;
    texts = dicomTableTexts(*r, &targets);
    const QString manual = localizedString("T_GAMUT_TEXT_MANUAL");
    expectRow(texts.rows[kColorTempRow], manual, manual, "0.30%");
}
