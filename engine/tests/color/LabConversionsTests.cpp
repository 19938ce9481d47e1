/*
 * Checks the conversions between XYZ and Lab, Lab and LCh, and RGB and HSV, against known values
 * and by converting back. The first argument receives the result in all of them. XYZ is taken
 * relative to the white passed in, whose Y is 1 here except in the test of a white without
 * luminance.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "color/HsvConversions.h"
#include "color/LabConversions.h"

using namespace tintor;

namespace {

const _sMCColorXYZ kD65{0.95047, 1.0, 1.08883, 0.0, 0.0};

}  // namespace

TEST(XyzToLab, SrgbRedAndWhiteGiveTheirPublishedValues) {
    ColorTriple lab;
    XYZ2Lab(lab, {0.4124564, 0.2126729, 0.0193339, 0.0, 0.0}, kD65);
    EXPECT_NEAR(lab.dFirst, 53.2408, 1e-3);
    EXPECT_NEAR(lab.dSecond, 80.0925, 1e-2);
    EXPECT_NEAR(lab.dThird, 67.2032, 1e-2);
    XYZ2Lab(lab, kD65, kD65);
    EXPECT_NEAR(lab.dFirst, 100.0, 1e-12);
    EXPECT_NEAR(lab.dSecond, 0.0, 1e-12);
}

TEST(XyzToLab, LightnessAgreesWithTheLibraryCubeRootToFullPrecision) {
    // Starts just above 216/24389 ≈ 0.008856, below which Lab turns linear, so the cube root
    // formula holds for all samples; the factor 1.013 gives about 470 of them.
    for (double y = 0.0089; y < 4.0; y *= 1.013) {
        ColorTriple lab;
        XYZ2Lab(lab, {y, y, y, 0, 0}, {1.0, 1.0, 1.0, 0, 0});
        // 1e-12 is the error allowed in the cube root, scaled by its factor 116. ASSERT stops at
        // the first miss instead of reporting hundreds.
        ASSERT_NEAR(lab.dFirst, 116.0 * std::cbrt(y) - 16.0, 1e-12 * 116.0) << y;
    }
}

TEST(XyzToLab, RoundTripsThroughLabToXyzInBothBranches) {
    // The second sample's ratios to white, about 0.0042, 0.005 and 0.0018, lie below 0.008856 and
    // belong to the linear branch; the first sample's belong to the cube root.
    for (const _sMCColorXYZ& sample : {_sMCColorXYZ{0.3, 0.2, 0.6, 0, 0}, _sMCColorXYZ{0.004, 0.005, 0.002, 0, 0}}) {
        SCOPED_TRACE(sample.Y);
        ColorTriple lab;
        XYZ2Lab(lab, sample, kD65);
        _sMCColorXYZ back;
        Lab2XYZ(back, lab, kD65);
        EXPECT_NEAR(back.X, sample.X, 1e-5);
        EXPECT_NEAR(back.Y, sample.Y, 1e-5);
        EXPECT_NEAR(back.Z, sample.Z, 1e-5);
    }
}

TEST(XyzToLab, WhiteWithoutLuminanceGivesZero) {
    // Nonzero start values show that the zeros come from the call.
    ColorTriple lab{1, 2, 3};
    XYZ2Lab(lab, {0.3, 0.2, 0.6, 0, 0}, {0.9, 0.0, 1.0, 0, 0});
    EXPECT_EQ(lab.dFirst, 0.0);
    EXPECT_EQ(lab.dSecond, 0.0);
}

TEST(LabToLch, HueInDegreesFrom0To360AndBack) {
    ColorTriple lch;
    LAB2LCH(lch, {50.0, 0.0, -10.0});
    EXPECT_NEAR(lch.dSecond, 10.0, 1e-12);
    // atan2(-10, 0) is −90 degrees, reported as 270.
    EXPECT_NEAR(lch.dThird, 270.0, 1e-12);
    ColorTriple lab;
    LCH2LAB(lab, lch);
    EXPECT_NEAR(lab.dSecond, 0.0, 1e-12);
    EXPECT_NEAR(lab.dThird, -10.0, 1e-12);
}

TEST(RgbToHsv, PrimariesAndRoundTrip) {
    struct Case {
        _SMCColorRGB rgb;
        double hue, saturation, value;
    };
    const Case cases[] = {{{255, 0, 0}, 0, 100, 100},   {{0, 255, 0}, 120, 100, 100}, {{0, 0, 255}, 240, 100, 100},
                          {{255, 0, 255}, 300, 100, 100}, {{51, 51, 51}, 0, 0, 20},    {{0, 0, 0}, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hue);
        ColorTriple hsv;
        RGB2HSV(hsv, c.rgb);
        EXPECT_NEAR(hsv.dFirst, c.hue, 1e-9);
        EXPECT_NEAR(hsv.dSecond, c.saturation, 1e-9);
        EXPECT_NEAR(hsv.dThird, c.value, 1e-9);
        _SMCColorRGB back;
        HSV2RGB(back, hsv);
        EXPECT_NEAR(back.iRed, c.rgb.iRed, 1);
        EXPECT_NEAR(back.iGreen, c.rgb.iGreen, 1);
        EXPECT_NEAR(back.iBlue, c.rgb.iBlue, 1);
    }
}
