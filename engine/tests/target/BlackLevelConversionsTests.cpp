/*
 * Checks the RGB to XYZ conversions that fit a colour between a black and a white luminance, here
 * 0.5 and 200 cd/m². Black must land on the lower limit with the white's chromaticity, and full
 * white on the target's white. A middle gray is compared with the same conversion without limits.
 */
#include <cmath>
#include <utility>

#include <gtest/gtest.h>

#include "color/RgbXyzConversions.h"

namespace {

using namespace tintor;

// BT.709 primaries with a D65 white of 200 cd/m².
_SMCClrInform bt709Target() {
    _SMCClrInform target;
    target.stDataSet.dGamma = 2.2;
    // X is Y · x / y and Z is Y · (1 - x - y) / y, where 1 - 0.3127 - 0.329 = 0.3583.
    target.stWhite = {200.0 * 0.3127 / 0.329, 200.0, 200.0 * 0.3583 / 0.329, 0.3127, 0.329};
    target.stRed.x = 0.64;
    target.stRed.y = 0.33;
    target.stGreen.x = 0.30;
    target.stGreen.y = 0.60;
    target.stBlue.x = 0.15;
    target.stBlue.y = 0.06;
    return target;
}

TEST(BlackLevelConversions, BlackAndWhiteLandOnTheLuminanceLimits) {
    const _SMCClrInform target = bt709Target();
    ToneCurve curve{};
    for (int i = 0; i < kToneCurvePoints; ++i) curve[i] = std::pow(i / 255.0, 2.4);
    _sMCColorXYZ black, white, gray, plain;
    RGB2XYZwitMinMaxBrightness(black, {0, 0, 0}, 0.5, 200.0, target);
    EXPECT_DOUBLE_EQ(black.Y, 0.5);
    EXPECT_NEAR(black.X / (black.X + black.Y + black.Z), 0.3127, 1e-12);
    RGB2XYZwitMinMaxBrightness(white, {255, 255, 255}, 0.5, 200.0, target);
    EXPECT_NEAR(white.X, target.stWhite.X, 1e-9);
    EXPECT_NEAR(white.Y, 200.0, 1e-9);
    EXPECT_NEAR(white.Z, target.stWhite.Z, 1e-9);
    RGB2XYZwithTargetGammaCurveAndMinMaxBrightness(gray, {128, 128, 128}, curve, 0.5, 200.0, target);
    RGB2XYZwithTargetGammaCurve(plain, {128, 128, 128}, curve, target);
    // The span from 0 to 200 is squeezed into 0.5 to 200, so a plain Y of 100 would become 99.75 +
    // 0.5 = 100.25.
    EXPECT_NEAR(gray.Y, plain.Y * 199.5 / 200.0 + 0.5, 1e-9);
}

TEST(BlackLevelConversions, DegenerateInputsGiveZero) {
    _SMCClrInform singular = bt709Target();
    // With red equal to green the matrix of the primaries has no inverse; the other case has a
    // maximum of 0. In both, even black gives 0 and not the 0.5 minimum.
    singular.stGreen = singular.stRed;
    _sMCColorXYZ out;
    for (const auto& [target, max] : {std::pair{singular, 200.0}, std::pair{bt709Target(), 0.0}}) {
        RGB2XYZwitMinMaxBrightness(out, {0, 0, 0}, 0.5, max, target);
        EXPECT_EQ(out.X, 0.0);
        EXPECT_EQ(out.Y, 0.0);
        EXPECT_EQ(out.Z, 0.0);
    }
}

}  // namespace
