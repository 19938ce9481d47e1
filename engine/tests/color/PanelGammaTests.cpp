/*
 * Checks the gamma measured from a gray ramp by building ramps from a known power law and
 * expecting the exponent back, or 0 when the readings allow no fit.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "color/PanelGamma.h"

using namespace tintor;

namespace {

void fillRamp(S_COLOR_SAMPLE (&ramp)[kGrayRampSteps], double gamma, double white, double black) {
    for (int step = 0; step < kGrayRampSteps; ++step) {
        const int level = grayRampLevel(step);
        ramp[step].stRGB = {level, level, level};
        // With gamma 2.2, white 250 and black 0.3, level 204 gives 0.3 + 249.7 · 0.8^2.2 ≈ 153.1.
        ramp[step].stXYZ.Y = black + (white - black) * std::pow(level / 255.0, gamma);
    }
}

}  // namespace

TEST(PanelGamma, RampLevelsRunFromWhiteToBlack) {
    EXPECT_EQ(grayRampLevel(0), 255);
    EXPECT_EQ(grayRampLevel(4), 204);
    // 15 steps of 12.75 below 255 end at 63.75, which is cut to 63 and not rounded.
    EXPECT_EQ(grayRampLevel(15), 63);
    EXPECT_EQ(grayRampLevel(20), 0);
}

TEST(PanelGamma, RecoversThePowerLawOfARamp) {
    for (double gamma : {1.8, 2.2, 2.6}) {
        SCOPED_TRACE(gamma);
        S_COLOR_SAMPLE ramp[kGrayRampSteps];
        fillRamp(ramp, gamma, 250.0, 0.0);
        EXPECT_NEAR(Kest_VEDU_Measure_Panel_Gamma(ramp), gamma, 1e-6);
        // The raised black bends the curve, so the exponent comes back to 1e-6 only if black is
        // taken off first.
        fillRamp(ramp, gamma, 250.0, 0.3);
        EXPECT_NEAR(Kest_VEDU_Measure_Panel_Gamma(ramp), gamma, 1e-6);
    }
}

TEST(PanelGamma, FlatOrDarkReadingsGiveZero) {
    S_COLOR_SAMPLE ramp[kGrayRampSteps];
    fillRamp(ramp, 2.2, 0.0, 0.0);
    EXPECT_EQ(Kest_VEDU_Measure_Panel_Gamma(ramp), 0.0);
    fillRamp(ramp, 2.2, 100.0, 0.5);
    ramp[15].stXYZ.Y = 0.4;  // level 63 below black
    EXPECT_EQ(Kest_VEDU_Measure_Panel_Gamma(ramp), 0.0);
}
