/*
 * Checks the colour arithmetic behind a 3D LUT target: a colour space id, a colour temperature and
 * a gamma become the XYZ of white, red, green and blue, and those turn an RGB code into XYZ. Each
 * fixture test goes through build, which fixes the brightness at 100, and examines the returned
 * record; some also read the global target white that the call publishes. The virtual lab's
 * counters show that building a target neither displays a patch nor takes a measurement. The last
 * test needs no lab and covers the text key made from three codes.
 */
#include <array>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "LabPanelTest.h"
#include "lut3d/InterpolationUtility.h"
#include "target/TargetWhitePoint.h"

namespace {

using namespace tintor;

// Columns of a published RGB-to-XYZ matrix (D65 white of Y = 1): the XYZ of
// full red, green and blue.
using PrimariesXyz = std::array<std::array<double, 3>, 3>;
// IEC 61966-2-1 (sRGB, ITU-R BT.709 primaries).
constexpr PrimariesXyz kSrgb = {{{0.4124, 0.2126, 0.0193}, {0.3576, 0.7152, 0.1192}, {0.1805, 0.0722, 0.9505}}};
// Adobe RGB (1998).
constexpr PrimariesXyz kAdobeRgb = {{{0.5767, 0.2973, 0.0270}, {0.1856, 0.6274, 0.0707}, {0.1882, 0.0753, 0.9911}}};
// SMPTE EG 432-1 primaries with the D65 white (Display P3).
constexpr PrimariesXyz kDciP3D65 = {{{0.4866, 0.2290, 0.0000}, {0.2657, 0.6917, 0.0451}, {0.1982, 0.0793, 1.0439}}};

// Luminance asked for white. The published columns belong to a white of Y = 1, so the tests
// multiply them by this: sRGB green's 0.7152 becomes Y = 71.52.
constexpr double kBrightness = 100.0;
// The published matrices have four decimals and some take the D65 white's Z
// as 1.0888 rather than 0.3583 / 0.329.
constexpr double kPublishedTolerance = 3e-4 * kBrightness;

class CInterpolationUtilityTarget : public LabPanelTest {
protected:
    void SetUp() override {
        openLab(lab::testing::defaultLab());
        // -7 is no chromaticity, so a later 0.3127 and 0.329 prove that the call under test wrote
        // the globals.
        g_targetWhite_X = g_targetWhite_Y = -7.0;
    }

    // Without primaries all six chromaticities are 0. That is enough for the ids that bring their
    // own, and leaves id 4 with nothing to work from.
    static stColorSpace colorSpace(std::int32_t id, std::array<double, 6> primaries = {}) {
        return {id, primaries[0], primaries[1], primaries[2], primaries[3], primaries[4], primaries[5]};
    }

    _SMCClrInform build(stColorSpace space, double temperature = 6500.0, double gamma = 2.2) const {
        return utility.setTargetColorSpace(space, temperature, gamma, kBrightness, 100.0F, stAPIColorPatchType{});
    }

    static void expectPrimaries(const _SMCClrInform& information, const PrimariesXyz& published) {
        const _sMCColorXYZ* primaries[3] = {&information.stRed, &information.stGreen, &information.stBlue};
        for (int p = 0; p < 3; ++p) {
            SCOPED_TRACE("primary " + std::to_string(p));
            EXPECT_NEAR(primaries[p]->X, kBrightness * published[p][0], kPublishedTolerance);
            EXPECT_NEAR(primaries[p]->Y, kBrightness * published[p][1], kPublishedTolerance);
            EXPECT_NEAR(primaries[p]->Z, kBrightness * published[p][2], kPublishedTolerance);
        }
    }

    CInterpolationUtility utility;
};

TEST_F(CInterpolationUtilityTarget, IdsGiveTheirPublishedPrimariesWithoutShowingAPatch) {
    struct Case {
        std::int32_t id;
        const PrimariesXyz* published;
    };
    const Case cases[] = {{8, &kSrgb},      {10, &kSrgb},     {0, &kSrgb},  {1, &kSrgb},      {6, &kSrgb},
                          {12, &kSrgb},     {-1, &kSrgb},     {2, &kAdobeRgb}, {5, &kDciP3D65}, {11, &kDciP3D65}};
    for (const Case& c : cases) {
        SCOPED_TRACE("colour space " + std::to_string(c.id));
        // Reset for each case, or the white left by the case before would satisfy the checks
        // below.
        g_targetWhite_X = g_targetWhite_Y = -7.0;
        const _SMCClrInform information = build(colorSpace(c.id));
        expectPrimaries(information, *c.published);
        // Held far tighter than the 0.03 allowed for each primary: whatever the published
        // rounding, the three luminances have to add up to white's.
        EXPECT_NEAR(information.stRed.Y + information.stGreen.Y + information.stBlue.Y, kBrightness, 1e-9);
        EXPECT_NEAR(g_targetWhite_X, 0.3127, 1e-12) << "the target white is published";
        EXPECT_NEAR(g_targetWhite_Y, 0.329, 1e-12);
    }
    EXPECT_EQ(patchesShown(), 0);
    EXPECT_EQ(application->instrument().measurementCount(), 0);
}

TEST_F(CInterpolationUtilityTarget, CustomAndNativeIdsTakeTheRecordsPrimariesAsTheyAre) {
    const std::array<double, 6> own = {0.7, 0.29, 0.17, 0.78, 0.135, 0.05};
    for (std::int32_t id : {3, 4}) {
        SCOPED_TRACE("colour space " + std::to_string(id));
        const _SMCClrInform information = build(colorSpace(id, own));
        EXPECT_EQ(information.stRed.x, own[0]);
        EXPECT_EQ(information.stRed.y, own[1]);
        EXPECT_EQ(information.stGreen.x, own[2]);
        EXPECT_EQ(information.stGreen.y, own[3]);
        EXPECT_EQ(information.stBlue.x, own[4]);
        EXPECT_EQ(information.stBlue.y, own[5]);
        EXPECT_NEAR(information.stRed.Y + information.stGreen.Y + information.stBlue.Y, kBrightness, 1e-9);
        EXPECT_NEAR(g_targetWhite_X, 0.3127, 1e-12);
    }
    const _SMCClrInform none = build(colorSpace(4));
    EXPECT_EQ(none.stWhite.X + none.stRed.Y + none.stGreen.Y + none.stBlue.Y, 0.0) << "no primaries, no colours";
    EXPECT_EQ(patchesShown(), 0);
    EXPECT_EQ(application->instrument().measurementCount(), 0);
}

TEST_F(CInterpolationUtilityTarget, WhiteFollowsTheColourTemperatureAndBrightness) {
    struct Case {
        double temperature;
        double X, Z, x, y;  // published white at 100 cd/m²
    };
    // With Y = 100 the rest follows from the chromaticity: X = 100 x / y and Z = 100 (1 - x - y) /
    // y. At 6500 K that is 100 * 0.3127 / 0.329 = 95.0456 and 100 * 0.3583 / 0.329 = 108.9058.
    const Case cases[] = {{6500.0, 95.0456, 108.9058, 0.3127, 0.329}, {5000.0, 96.4296, 82.5105, 0.3457, 0.3585}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.temperature);
        const _SMCClrInform information = build(colorSpace(1), c.temperature);
        EXPECT_NEAR(information.stWhite.X, c.X, 1e-4);
        EXPECT_NEAR(information.stWhite.Y, kBrightness, 1e-9);
        EXPECT_NEAR(information.stWhite.Z, c.Z, 1e-4);
        EXPECT_NEAR(information.stWhite.x, c.x, 1e-12);
        EXPECT_NEAR(information.stWhite.y, c.y, 1e-12);
    }
}

TEST_F(CInterpolationUtilityTarget, TemperatureOffTheDaylightLocusGivesZeroColours) {
    // One temperature on each side of the 4000 K to 25000 K for which the CIE defines daylight.
    // The call has no error status to check, so a caller recognises the case by the zeros.
    for (double temperature : {3000.0, 30000.0}) {
        SCOPED_TRACE(temperature);
        const _SMCClrInform information = build(colorSpace(1), temperature);
        for (const _sMCColorXYZ* colour :
             {&information.stWhite, &information.stRed, &information.stGreen, &information.stBlue}) {
            EXPECT_EQ(colour->X, 0.0);
            EXPECT_EQ(colour->Y, 0.0);
            EXPECT_EQ(colour->Z, 0.0);
        }
    }
}

TEST_F(CInterpolationUtilityTarget, ConversionIsAPurePowerLawEvenForCurveCodes) {
    for (double gamma : {2.2, 3.3, 3.0}) {
        SCOPED_TRACE(gamma);
        const _SMCClrInform information = build(colorSpace(1), 6500.0, gamma);
        const _sMCColorXYZ grey = utility.RGB2XYZ({128, 128, 128}, information);
        // 128 / 255 = 0.50196, so gamma 2.2 expects Y = 21.95 and gamma 3.0 expects 12.65.
        EXPECT_NEAR(grey.Y, kBrightness * std::pow(128.0 / 255.0, gamma), 1e-9);
        EXPECT_NEAR(grey.X / grey.Y, 0.3127 / 0.329, 1e-9) << "a grey has the white's chromaticity";
        EXPECT_EQ(grey.x, 0.0);
        EXPECT_EQ(grey.y, 0.0);
    }
}

TEST_F(CInterpolationUtilityTarget, IdenticalPrimariesGiveZeroColours) {
    // Three equal points span no triangle, so no mix of them can be solved for white. The result
    // has to be zeros, not infinities or NaN, and RGB2XYZ then gives zero even for full white.
    const std::array<double, 6> same = {0.3, 0.4, 0.3, 0.4, 0.3, 0.4};
    const _SMCClrInform information = build(colorSpace(3, same));
    EXPECT_EQ(information.stWhite.X + information.stWhite.Y + information.stWhite.Z, 0.0);
    EXPECT_EQ(information.stRed.Y + information.stGreen.Y + information.stBlue.Y, 0.0);
    const _sMCColorXYZ white = utility.RGB2XYZ({255, 255, 255}, information);
    EXPECT_EQ(white.X + white.Y + white.Z, 0.0);
}

// The blanks keep keys apart that would otherwise run together: 1, 23, 4 and 12, 3, 4 would both
// read 1234.
TEST(CInterpolationUtilityKey, JoinsTheDecimalCodesWithSingleBlanks) {
    const CInterpolationUtility utility;
    EXPECT_EQ(utility.ConvertToString(0, 32, 255), "0 32 255");
    EXPECT_EQ(utility.ConvertToString(-1, 0, 7), "-1 0 7");
}

}  // namespace
