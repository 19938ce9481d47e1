/*
 * Checks the builders that turn a colour space, a white temperature and a luminance into a
 * target's white and primaries. The id decides whether the primaries are fixed, taken from the
 * given coordinates or measured on the panel. The white-point routine called on the way can take
 * three readings of its own, and it publishes the white's chromaticity in g_targetWhite_X and
 * g_targetWhite_Y. Scripted readings are used up in order, so a test must queue the builder's
 * readings before those of that routine.
 */
#include <cmath>

#include "TargetTest.h"
#include "color/ToneCurveTables.h"
#include "target/TargetColorSpaceBuilders.h"
#include "target/TargetWhitePoint.h"

namespace {

using namespace tintor;

ToneCurve powerCurve(double gamma, double top = 1.0) {
    ToneCurve curve{};
    // The last point is `top` itself, so a top of 0.5 gives a curve that ends at half the white.
    for (int i = 0; i < kToneCurvePoints; ++i) curve[i] = top * std::pow(i / 255.0, gamma);
    return curve;
}

class TargetColorSpaceBuilders : public TargetTest {};

TEST_F(TargetColorSpaceBuilders, StandardWhitesAtOneHundredCandelas) {
    struct Case {
        double temperature, X, Z, x, y;
    };
    // D65 and D50 as the builders' exact cases give them.
    for (const Case c : {Case{6500.0, 95.0456, 108.9058, 0.3127, 0.329}, Case{5000.0, 96.4296, 82.5105, 0.3457, 0.3585}}) {
        SCOPED_TRACE(c.temperature);
        const _SMCClrInform target = setTargetColorSpace({1}, c.temperature, 2.2, 100.0, 1.0F, {});
        // X and Z follow from the chromaticity at Y = 100: for 6500 K, X = 100 · 0.3127 / 0.329 =
        // 95.0456 and Z = 100 · 0.3583 / 0.329 = 108.9058.
        EXPECT_NEAR(target.stWhite.X, c.X, 5e-5);
        EXPECT_DOUBLE_EQ(target.stWhite.Y, 100.0);
        EXPECT_NEAR(target.stWhite.Z, c.Z, 5e-5);
        EXPECT_NEAR(target.stWhite.x, c.x, 1e-12);
        EXPECT_NEAR(target.stWhite.y, c.y, 1e-12);
    }
}

TEST_F(TargetColorSpaceBuilders, PrimariesGiveThePublishedLuminanceCoefficients) {
    struct Case {
        std::int32_t id;
        double redX, greenY;
        double red, green, blue;  // Y of each primary per unit white luminance
    };
    // Several ids share one set of primaries: 1, 6, 0, 12 and -1, then 5 and 11, then 8 and 10.
    // The three coefficients of a row add up to 1 within rounding, as the primaries together make
    // the white.
    const Case cases[] = {
        {1, 0.64, 0.60, 0.2126, 0.7152, 0.0722},   {6, 0.64, 0.60, 0.2126, 0.7152, 0.0722},
        {0, 0.64, 0.60, 0.2126, 0.7152, 0.0722},   {12, 0.64, 0.60, 0.2126, 0.7152, 0.0722},
        {-1, 0.64, 0.60, 0.2126, 0.7152, 0.0722},  {2, 0.64, 0.71, 0.29734, 0.62736, 0.07529},
        {5, 0.68, 0.69, 0.2290, 0.6917, 0.0793},   {11, 0.68, 0.69, 0.2290, 0.6917, 0.0793},
        {8, 0.708, 0.797, 0.2627, 0.6780, 0.0593}, {10, 0.708, 0.797, 0.2627, 0.6780, 0.0593},
    };
    const auto bt709 = bt709PrimaryReadings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Filled anew for each id, so readings that an id leaves unused do not carry over into the
        // next case.
        monitor.readings.assign(bt709.begin(), bt709.end());  // ids 0, 12, -1: the white-point routine measures
        stColorSpace space;
        space.iColorSpace = c.id;
        const _SMCClrInform target = setTargetColorSpace(space, 6500.0, 2.2, 100.0, 1.0F, {});
        EXPECT_EQ(target.stRed.x, c.redX);
        EXPECT_EQ(target.stGreen.y, c.greenY);
        // The tolerance covers coefficients rounded to four decimals, an error of up to 100 ·
        // 0.00005 = 0.005. The sums below need no such room, because the primaries must add up to
        // the computed white itself.
        EXPECT_NEAR(target.stRed.Y, 100.0 * c.red, 0.006);
        EXPECT_NEAR(target.stGreen.Y, 100.0 * c.green, 0.006);
        EXPECT_NEAR(target.stBlue.Y, 100.0 * c.blue, 0.006);
        EXPECT_NEAR(target.stRed.Y + target.stGreen.Y + target.stBlue.Y, 100.0, 1e-9);
        EXPECT_NEAR(target.stRed.X + target.stGreen.X + target.stBlue.X, target.stWhite.X, 1e-9);
        EXPECT_NEAR(target.stWhite.X, 95.0456, 5e-5);
        EXPECT_NEAR(target.stWhite.x, 0.3127, 1e-12);
    }
}

TEST_F(TargetColorSpaceBuilders, PanelPrimariesAreMeasuredWithAFailedOneLeftAtZero) {
    const auto bt709 = bt709PrimaryReadings();
    // Builder: red, failed green, blue; then the white-point routine's three.
    monitor.readings = {bt709[0], kFailedReading, bt709[2], bt709[0], bt709[1], bt709[2]};
    const _SMCClrInform target = setTargetColorSpace({4}, 6500.0, 2.2, 100.0, 1.0F, {});
    // The failed green neither stops the builder nor is shown again: blue follows at once, and
    // then come the three patches of the white-point routine.
    EXPECT_EQ(patchesShown(), (std::vector<std::array<int, 3>>{kRed, kGreen, kBlue, kRed, kGreen, kBlue}));
    EXPECT_NEAR(target.stRed.x, chromaticityX(bt709[0]), 1e-12);
    EXPECT_NEAR(target.stRed.y, chromaticityY(bt709[0]), 1e-12);
    EXPECT_EQ(target.stGreen.x, 0.0);
    EXPECT_EQ(target.stGreen.y, 0.0);
    EXPECT_NEAR(target.stBlue.x, chromaticityX(bt709[2]), 1e-12);
    // A primary at (0, 0) gives no matrix: the whole target is black.
    EXPECT_EQ(target.stWhite.Y, 0.0);
    EXPECT_EQ(target.stRed.Y, 0.0);
    // The white is published even though the target itself came out black, because the white-point
    // routine had three good readings of its own.
    EXPECT_NEAR(g_targetWhite_X, 0.3127, 1e-12);

    // The patch list grows from call to call; without this it would hold 12 entries below instead
    // of 6.
    monitor.hostPatches.clear();
    monitor.readings = {bt709[0], bt709[1], bt709[2], bt709[0], bt709[1], bt709[2]};
    // Id 3 without coordinates is measured just as id 4 is. With coordinates it shows no patch, as
    // the test of custom primaries checks.
    const _SMCClrInform measured = setTargetColorSpace({3}, 6500.0, 2.2, 100.0, 1.0F, {});
    EXPECT_EQ(patchesShown().size(), 6U);
    EXPECT_NEAR(measured.stGreen.x, chromaticityX(bt709[1]), 1e-12);
    EXPECT_NEAR(measured.stGreen.Y, 71.52, 0.02);
}

TEST_F(TargetColorSpaceBuilders, CustomPrimariesAreUsedAsGiven) {
    // After the id come the x and y of red, green and blue in turn.
    const stColorSpace custom{3, 0.66, 0.33, 0.27, 0.67, 0.14, 0.05};
    // Both builders must treat given coordinates alike, and the white-point routine must not
    // measure for them either, so the patch list stays empty.
    for (const _SMCClrInform& target : {setTargetColorSpace(custom, 6500.0, 2.2, 120.0, 1.0F, {}),
                                        assignTargetColorSpace(custom, 6500.0, 2.2, 120.0, 1.0F, {})}) {
        EXPECT_EQ(target.stRed.x, 0.66);
        EXPECT_EQ(target.stGreen.y, 0.67);
        EXPECT_EQ(target.stBlue.y, 0.05);
        EXPECT_NEAR(target.stRed.Y + target.stGreen.Y + target.stBlue.Y, 120.0, 1e-9);
    }
    EXPECT_TRUE(patchesShown().empty());
}

TEST_F(TargetColorSpaceBuilders, AssignTargetColorSpaceMeasuresNothingItself) {
    // Id 4 keeps the colour space's values; only the white-point routine measures.
    const auto bt709 = bt709PrimaryReadings();
    monitor.readings.assign(bt709.begin(), bt709.end());
    // The readings have a red x of about 0.64, so a result of 0.68 can come only from these
    // coordinates. setTargetColorSpace() differs here: for id 4 it measures the primaries.
    const stColorSpace native{4, 0.68, 0.32, 0.265, 0.69, 0.15, 0.06};
    const _SMCClrInform target = assignTargetColorSpace(native, 6500.0, 2.2, 100.0, 1.0F, {});
    EXPECT_EQ(patchesShown(), (std::vector<std::array<int, 3>>{kRed, kGreen, kBlue}));
    EXPECT_EQ(target.stRed.x, 0.68);
    EXPECT_NEAR(target.stGreen.Y, 69.17, 0.006);
}

TEST_F(TargetColorSpaceBuilders, IdenticalPrimariesGiveZeroXyz) {
    // Three equal primaries span no area, so their matrix has no inverse. The target must then
    // hold zeros and not the infinities or NaNs that dividing by a zero determinant would give.
    const _SMCClrInform target = setTargetColorSpace({3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3}, 6500.0, 2.2, 100.0, 1.0F, {});
    for (const _sMCColorXYZ& color : {target.stWhite, target.stRed, target.stGreen, target.stBlue}) {
        EXPECT_EQ(color.X, 0.0);
        EXPECT_EQ(color.Y, 0.0);
        EXPECT_EQ(color.Z, 0.0);
    }
}

TEST_F(TargetColorSpaceBuilders, TheTargetCurveScalesTheWhite) {
    // The two -1 arguments say that no manual white point is given, so the white follows the
    // temperature.
    const _SMCClrInform full = setTargetColorSpaceWithTargetGammaCurve({8}, 6500.0, -1.0, -1.0, 2.2, 100.0,
                                                                       powerCurve(2.4), {});
    EXPECT_NEAR(full.stWhite.X, 95.0456, 5e-5);
    EXPECT_NEAR(full.stGreen.Y, 67.80, 0.006);
    EXPECT_NEAR(g_targetWhite_X, 0.3127, 1e-12);

    const _SMCClrInform half = setTargetColorSpaceWithTargetGammaCurve({8}, 6500.0, -1.0, -1.0, 2.2, 100.0,
                                                                       powerCurve(2.4, 0.5), {});
    // The curve's last point is 0.5, so Y falls to 100 · 0.5 = 50. X, Y and Z shrink by the same
    // factor, which leaves the chromaticity unchanged.
    EXPECT_NEAR(half.stWhite.Y, 50.0, 1e-9);
    EXPECT_NEAR(half.stWhite.x, 0.3127, 1e-12);
}

TEST_F(TargetColorSpaceBuilders, AManualWhiteIsPublishedAsGiven) {
    // The pair 0.30 and 0.32 differs from the 6500 K white of 0.3127 and 0.329, so finding it in
    // the globals and in stWhite proves that the arguments were used. In this case stWhite's x and
    // y cannot be worked out again from its XYZ.
    const _SMCClrInform target = setTargetColorSpaceWithTargetGammaCurve({1}, 6500.0, 0.30, 0.32, 2.2, 100.0,
                                                                         powerCurve(2.2), {});
    EXPECT_EQ(g_targetWhite_X, 0.30);
    EXPECT_EQ(g_targetWhite_Y, 0.32);
    EXPECT_EQ(target.stWhite.x, 0.30);
    EXPECT_EQ(target.stWhite.y, 0.32);
    // The white's XYZ still follow the temperature.
    EXPECT_NEAR(target.stWhite.X, 95.0456, 5e-5);
}

}  // namespace
