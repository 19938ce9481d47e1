/*
 * Checks the conversion from color temperature to daylight chromaticity, the estimate in the other
 * direction and the black luminance that a contrast ratio implies. The forward conversion reports
 * success as 0 in its return value and delivers x and y through pointers; the estimate has no
 * status and answers kNoColorTemperature on failure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "color/ColorTemperature.h"

using namespace tintor;

namespace {

struct DaylightCase {
    double temperature;
    double x;
    double y;
    double tolerance;
};

// Exact overrides at 6500 and 5000 K; the CIE 15 daylight illuminants D55, D65 and
// D75, whose tabulated chromaticities come from their spectra and lie within 2e-4
// of the locus formula.
const DaylightCase kDaylight[] = {
    {6500.0, 0.3127, 0.329, 0.0},   {5000.0, 0.3457, 0.3585, 0.0}, {5503.0, 0.3324, 0.3474, 2e-4},
    {6504.0, 0.3127, 0.3290, 2e-4}, {7504.0, 0.2990, 0.3149, 2e-4},
};

}  // namespace

TEST(ColorTemperature, DaylightLocusMatchesCieIlluminants) {
    for (const DaylightCase& c : kDaylight) {
        SCOPED_TRACE(c.temperature);
        double x = -1.0;
        double y = -1.0;
        ASSERT_EQ(Kest_VEDU_CCT2xy(&x, &y, c.temperature), 0);
        // A tolerance of 0.0 demands the exact value, which is what the two override rows ask for.
        EXPECT_NEAR(x, c.x, c.tolerance);
        EXPECT_NEAR(y, c.y, c.tolerance);
    }
}

TEST(ColorTemperature, BranchesMeetAt7000Kelvin) {
    double lowX = 0.0, lowY = 0.0, highX = 0.0, highY = 0.0;
    ASSERT_EQ(Kest_VEDU_CCT2xy(&lowX, &lowY, 7000.0), 0);
    ASSERT_EQ(Kest_VEDU_CCT2xy(&highX, &highY, 7000.5), 0);
    EXPECT_LT(highX, lowX);
    // Around 7000 K, x falls by roughly 1.4e-5 per kelvin, so half a kelvin stays far below 1e-4
    // and a bigger step would mean that the branches do not join.
    EXPECT_NEAR(highX, lowX, 1e-4);
}

TEST(ColorTemperature, OutsideTheLocusFailsAndLeavesTheOutputs) {
    // The first two lie 0.1 K outside the range. NaN makes every ordered comparison false, so a
    // check for "below or above" alone would let it pass.
    for (double temperature : {3999.9, 25000.1, 0.0, -6500.0, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(temperature);
        double x = 0.25;
        double y = 0.75;
        EXPECT_NE(Kest_VEDU_CCT2xy(&x, &y, temperature), 0);
        EXPECT_EQ(x, 0.25);
        EXPECT_EQ(y, 0.75);
    }
    double y = 0.0;
    EXPECT_NE(Kest_VEDU_CCT2xy(nullptr, &y, 6500.0), 0);
}

TEST(ColorTemperature, McCamyGivesAbout6505KelvinForD65AndFailsAtItsPole) {
    EXPECT_NEAR(Kest_VEDU_CalculateCT(0.3127, 0.329), 6505.0, 2.0);
    EXPECT_NEAR(Kest_VEDU_CalculateCT(0.3457, 0.3585), 5000.0, 10.0);
    // y = 0.1858 makes the formula's denominator, 0.1858 − y, zero.
    EXPECT_EQ(Kest_VEDU_CalculateCT(0.3, 0.1858), kNoColorTemperature);
    EXPECT_EQ(Kest_VEDU_CalculateCT(std::nan(""), 0.3), kNoColorTemperature);
}

TEST(ColorTemperature, TargetBlackFromContrastRatio) {
    EXPECT_EQ(Kest_VEDU_CalculateTargetBlackBrightness(0.0, 250.0), 0.0);
    EXPECT_DOUBLE_EQ(Kest_VEDU_CalculateTargetBlackBrightness(1000.0, 250.0), 0.25);
}
