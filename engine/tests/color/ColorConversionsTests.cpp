/*
 * Checks the conversions between RGB codes and XYZ, the choice of tone curve, and the primaries
 * and white of a target colour space. Most conversion cases start from one BT.709 description
 * whose gamma value selects the curve, and go through two small wrappers that return the converted
 * colour. The expected values come from published figures, round trips or table entries planted by
 * the test. The tone curve and native gamma tables are globals that stay modified afterwards, so a
 * test has to fill the entries it relies on itself.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "color/NativeGammaLuts.h"
#include "color/PrimariesMatrix.h"
#include "color/RgbXyzConversions.h"
#include "color/TargetColorSpace.h"
#include "color/ToneCurveTables.h"

using namespace tintor;

namespace {

// BT.709 primaries with a D65 white of luminance 1.
_SMCClrInform srgbInformation(double gamma) {
    // White XYZ follows from its chromaticity at Y = 1: X = x / y, about 0.9505, and Z = (1 - x -
    // y) / y, about 1.0891.
    _SMCClrInform information;
    information.stDataSet = {1.0, 6500.0, gamma};
    information.stRed.x = 0.64, information.stRed.y = 0.33;
    information.stGreen.x = 0.30, information.stGreen.y = 0.60;
    information.stBlue.x = 0.15, information.stBlue.y = 0.06;
    information.stWhite.X = 0.3127 / 0.3290;
    information.stWhite.Y = 1.0;
    information.stWhite.Z = (1.0 - 0.3127 - 0.3290) / 0.3290;
    return information;
}

_sMCColorXYZ xyzOf(const _SMCColorRGB& rgb, const _SMCClrInform& information) {
    _sMCColorXYZ out;
    return RGB2XYZ(out, rgb, information);
}

_SMCColorRGB rgbOf(const _sMCColorXYZ& xyz, const _SMCClrInform& information) {
    _SMCColorRGB out;
    // With false the conversion uses the target curve chosen by the gamma value; the native curve
    // test passes true to search the panel tables instead.
    return XYZ2RGB(out, false, xyz, information);
}

}  // namespace

TEST(RgbToXyz, Bt709PrimariesGiveThePublishedSrgbMatrix) {
    // IEC 61966-2-1 RGB-to-XYZ matrix, columns red, green, blue.
    const double expected[3][3] = {{0.4124, 0.2126, 0.0193}, {0.3576, 0.7152, 0.1192}, {0.1805, 0.0722, 0.9505}};
    // A full channel is 1 under any power law, so each primary isolates one matrix column and the
    // gamma of 2.2 has no influence.
    const _SMCColorRGB primaries[3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        const _sMCColorXYZ xyz = xyzOf(primaries[p], srgbInformation(2.2));
        EXPECT_NEAR(xyz.X, expected[p][0], 1e-4);
        EXPECT_NEAR(xyz.Y, expected[p][1], 1e-4);
        EXPECT_NEAR(xyz.Z, expected[p][2], 1e-4);
        // The conversion fills X, Y and Z only; the chromaticity fields stay at zero.
        EXPECT_EQ(xyz.x, 0.0);
    }
    const _sMCColorXYZ white = xyzOf({255, 255, 255}, srgbInformation(2.2));
    // White can be held to a far tighter tolerance than the primaries, since the matrix is scaled
    // to this exact white while the published figures are rounded to four decimals.
    EXPECT_NEAR(white.X, 0.3127 / 0.3290, 1e-12);
    EXPECT_NEAR(white.Y, 1.0, 1e-12);
}

TEST(RgbToXyz, RoundTripsThroughXyzToRgb) {
    const _SMCClrInform information = srgbInformation(2.2);
    for (const _SMCColorRGB& rgb : {_SMCColorRGB{0, 0, 0}, _SMCColorRGB{1, 128, 254}, _SMCColorRGB{200, 17, 90},
                                    _SMCColorRGB{255, 255, 255}}) {
        SCOPED_TRACE(rgb.iGreen);
        const _SMCColorRGB back = rgbOf(xyzOf(rgb, information), information);
        EXPECT_EQ(back.iRed, rgb.iRed);
        EXPECT_EQ(back.iGreen, rgb.iGreen);
        EXPECT_EQ(back.iBlue, rgb.iBlue);
        _SMCColorRGB wide;
        XYZ2RGBwithMaxRange(wide, 1023, false, xyzOf(rgb, information), information);
        // The wide result is a whole code, so it may be off by half a step: 128 scales to 513.506
        // and rounds to 514. The extra 1e-9 absorbs floating-point error.
        EXPECT_NEAR(wide.iGreen, rgb.iGreen * 1023.0 / 255.0, 0.5 + 1e-9);
    }
}

// Primaries that span no triangle have no invertible matrix. Both directions must then answer with
// zeros instead of passing infinities or NaN on.
TEST(RgbToXyz, DegeneratePrimariesGiveZeroNotNaN) {
    _SMCClrInform identical = srgbInformation(2.2);
    identical.stGreen = identical.stRed;
    _SMCClrInform zero = srgbInformation(2.2);
    // A y of zero also rules out the usual division x / y.
    zero.stRed.x = zero.stRed.y = zero.stGreen.x = zero.stGreen.y = zero.stBlue.x = zero.stBlue.y = 0.0;
    _SMCClrInform notANumber = srgbInformation(2.2);
    notANumber.stBlue.x = std::numeric_limits<double>::quiet_NaN();
    // Blue halfway between red and green: the determinant is 6e-17 after rounding, not 0.
    _SMCClrInform collinear = srgbInformation(2.2);
    // This case shows that comparing the determinant with exactly 0 is not enough; a tiny
    // remainder would otherwise be inverted into huge coefficients.
    collinear.stBlue.x = (0.64 + 0.30) / 2;
    collinear.stBlue.y = (0.33 + 0.60) / 2;
    for (const _SMCClrInform& information : {identical, zero, notANumber, collinear}) {
        const _sMCColorXYZ xyz = xyzOf({255, 128, 7}, information);
        // NaN compares unequal to everything, so these exact checks reject it as well.
        EXPECT_EQ(xyz.X, 0.0);
        EXPECT_EQ(xyz.Y, 0.0);
        EXPECT_EQ(xyz.Z, 0.0);
        const _SMCColorRGB rgb = rgbOf({0.5, 0.5, 0.5, 0.0, 0.0}, information);
        EXPECT_EQ(rgb.iRed + rgb.iGreen + rgb.iBlue, 0);
    }
}

TEST(XyzToRgb, SaturatesAboveWhiteAndClampsNegativeChannels) {
    const _SMCClrInform information = srgbInformation(2.2);
    // All three linear channels come out at about twice full scale, so each one has to be limited
    // separately.
    const _SMCColorRGB bright = rgbOf({2.0, 2.1, 2.2, 0.0, 0.0}, information);
    EXPECT_EQ(bright.iRed, 255);
    EXPECT_EQ(bright.iGreen, 255);
    EXPECT_EQ(bright.iBlue, 255);
    // Pure spectral-green XYZ lies outside the gamut: red and blue go negative.
    const _SMCColorRGB green = rgbOf({0.1, 0.5, 0.05, 0.0, 0.0}, information);
    EXPECT_EQ(green.iRed, 0);
    EXPECT_EQ(green.iBlue, 0);
}

TEST(RgbToXyz, GammaCodeSelectsTheTargetTable) {
    struct Case {
        double gamma;
        const ToneCurve* table;  // nullptr: power law of the gamma value
    };
    // The pairs straddle the switching points: 2.98 is still a power law while 2.99 already
    // selects a table.
    const Case cases[] = {{2.98, nullptr},           {2.99, &DICOM_Out_Gamma},    {3.0, &DICOM_Out_Gamma},
                          {3.2, &HDR_Out_Gamma},     {100.0, &HDR_Out_Gamma},     {3.3, &Advanced_Out_Gamma},
                          {3.4, &Advanced_Out_Gamma}};
    // Three different marker values at one index make the chosen table recognisable from the
    // result alone.
    DICOM_Out_Gamma[100] = 0.11;
    HDR_Out_Gamma[100] = 0.22;
    Advanced_Out_Gamma[100] = 0.33;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gamma);
        const double expected = c.table != nullptr ? (*c.table)[100] : std::pow(100.0 / 255.0, c.gamma);
        EXPECT_DOUBLE_EQ(channelValueForGamma(100, c.gamma), expected);
        // Equal channels scale the white, whose Y is 1, so the Y of a gray is the curve value
        // itself.
        EXPECT_NEAR(xyzOf({100, 100, 100}, srgbInformation(c.gamma)).Y, expected, 1e-12);
    }
    // Codes outside 0..255 read the nearest table entry, never past the table.
    EXPECT_EQ(channelValueForGamma(300, 3.0), DICOM_Out_Gamma[255]);
    EXPECT_EQ(channelValueForGamma(-4, 3.2), HDR_Out_Gamma[0]);
}

TEST(XyzToRgb, NativeCurveSearchResolvesTiesToTheLowerIndex) {
    for (int i = 0; i < 256; ++i) {
        const NativeGammaPoint point{i / 255.0, i / 255.0};
        measuredPanelNativeGammaLUTRed[i] = measuredPanelNativeGammaLUTBlue[i] = point;
        // A step curve: for a wanted response of 0.45, entries below 100 are off by 0.45 and those
        // above 101 by 0.55. Entries 100 and 101, set to 0.40 below, tie at 0.05.
        measuredPanelNativeGammaLUTGreen[i] = {i / 255.0, i < 100 ? 0.0 : 1.0};
    }
    // Two entries with the same response: the search keeps the first.
    measuredPanelNativeGammaLUTGreen[100].dResponse = 0.40;
    measuredPanelNativeGammaLUTGreen[101].dResponse = 0.40;
    _SMCClrInform information = srgbInformation(1.0);
    _sMCColorXYZ gray = xyzOf({0, 0, 0}, information);
    // Scaling the white by 0.45 gives a linear value of 0.45 in each channel.
    gray.X = information.stWhite.X * 0.45;
    gray.Y = 0.45;
    gray.Z = information.stWhite.Z * 0.45;
    _SMCColorRGB rgb;
    XYZ2RGB(rgb, true, gray, information);
    EXPECT_EQ(rgb.iGreen, 100);
    _sMCColorXYZ native;
    RGB2XYZwithPanelNativeGammaLUT(native, {255, 101, 255}, true, information);
    // Green code 101 contributes only 0.40 of its full light, so Y is about 0.2126 + 0.7152 * 0.40
    // + 0.0722 = 0.57 even though red and blue are at full scale.
    EXPECT_LT(native.Y, 1.0);
}

TEST(TargetColorSpace, PrimariesFollowTheColorSpaceId) {
    struct Case {
        std::int32_t id;
        double redX, greenX, blueY;
    };
    // Id 3 takes the primaries supplied in the space itself, while 1, 6 and the arbitrary 42 all
    // end at the BT.709 values.
    const Case cases[] = {{2, 0.64, 0.21, 0.06},  {5, 0.68, 0.265, 0.06}, {11, 0.68, 0.265, 0.06},
                          {8, 0.708, 0.17, 0.046}, {10, 0.708, 0.17, 0.046}, {1, 0.64, 0.30, 0.06},
                          {6, 0.64, 0.30, 0.06},  {42, 0.64, 0.30, 0.06},   {3, 0.61, 0.31, 0.07}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // These supplied primaries differ from every fixed set in the table, so a value left over
        // from the input cannot pass for an assigned one.
        stColorSpace space{c.id, 0.61, 0.33, 0.31, 0.59, 0.14, 0.07};
        _SMCClrInform information;
        assignTargetPrimaries(space, information);
        EXPECT_EQ(information.stRed.x, c.redX);
        EXPECT_EQ(information.stGreen.x, c.greenX);
        EXPECT_EQ(information.stBlue.y, c.blueY);
        // The chosen primaries are also written back into the space: for id 2 its green x has to
        // change from 0.31 to 0.21.
        EXPECT_EQ(space.dGreenX, c.greenX);
    }
}

TEST(TargetColorSpace, WhiteFromColorTemperature) {
    _SMCClrInform information;
    // 6500 K gives exactly the D65 chromaticity, with z = 1 - 0.3127 - 0.329 = 0.3583, scaled to
    // the requested luminance.
    ASSERT_EQ(assignTargetWhite(information, 6500.0, 100.0), 0);
    EXPECT_DOUBLE_EQ(information.stWhite.X, 100.0 * 0.3127 / 0.329);
    EXPECT_DOUBLE_EQ(information.stWhite.Z, 100.0 * 0.3583 / 0.329);
    ASSERT_EQ(assignTargetWhite(information, 6501.0, 100.0), 0);
    // One kelvin higher no longer gives the exact D65 value, but the result must stay within 2e-4
    // of it so that there is no visible jump.
    EXPECT_NE(information.stWhite.x, 0.3127);
    EXPECT_NEAR(information.stWhite.x, 0.3127, 2e-4);
    const _sMCColorXYZ before = information.stWhite;
    // A rejected temperature must leave the previously assigned white untouched, which the saved
    // copy verifies.
    EXPECT_NE(assignTargetWhite(information, 2700.0, 100.0), 0);
    EXPECT_EQ(information.stWhite.X, before.X);
    EXPECT_EQ(information.stWhite.x, before.x);
}
