/*
 * Checks the colour arithmetic done on instrument readings against known values: colour
 * temperature and u'v' of standard illuminants, distance to a target white, and the gamma fitted
 * to a grey ramp. Inputs without a meaningful answer must give an empty optional rather than a
 * number.
 */
#include "ReadingColorimetry.h"

#include <cmath>

#include <gtest/gtest.h>

namespace driver {
namespace {

struct Illuminant {
    const char* name;
    lab::Chromaticity xy;
    double cct;      // published correlated colour temperature, K
    UvPrime uvPrime; // published CIE 1976 u'v'
};

// CIE standard illuminants (CIE 15:2004, 2° observer).
const Illuminant kIlluminants[] = {
    {"A", {0.44757, 0.40745}, 2856.0, {0.2560, 0.5243}},
    {"D50", {0.34567, 0.35850}, 5003.0, {0.2092, 0.4881}},
    {"D65", {0.31271, 0.32902}, 6504.0, {0.1978, 0.4683}},
    {"D75", {0.29902, 0.31485}, 7504.0, {0.1935, 0.4585}},
};

TEST(ReadingColorimetry, StandardIlluminantsGiveTheirPublishedValues) {
    for (const auto& illuminant : kIlluminants) {
        SCOPED_TRACE(illuminant.name);
        const auto cct = correlatedColourTemperature(illuminant.xy);
        ASSERT_TRUE(cct.has_value());
        EXPECT_NEAR(*cct, illuminant.cct, 3.0);
        const UvPrime uv = uvPrimeOf(illuminant.xy);
        // The reference has four decimals, so half a unit of the last one is the closest agreement
        // it can prove.
        EXPECT_NEAR(uv.u, illuminant.uvPrime.u, 5e-5);
        EXPECT_NEAR(uv.v, illuminant.uvPrime.v, 5e-5);
    }
}

TEST(ReadingColorimetry, ChromaticityOutsideTheIsothermsOrWithoutLightHasNoValue) {
    EXPECT_FALSE(correlatedColourTemperature({0.64, 0.33}).has_value()) << "a red far below 1667 K";
    EXPECT_FALSE(chromaticityOf({0.0, 0.0, 0.0}).has_value());
    // The sum is 303.93, so x is 95.047 / 303.93 = 0.3127 and y is 100 / 303.93 = 0.3290.
    const auto xy = chromaticityOf({95.047, 100.0, 108.883});
    ASSERT_TRUE(xy.has_value());
    EXPECT_NEAR(xy->x, 0.3127, 1e-4);
    EXPECT_NEAR(xy->y, 0.3290, 1e-4);
}

TEST(ReadingColorimetry, DistanceToTheTargetIgnoresLuminance) {
    // Picked by position, so the order of kIlluminants must stay as it is.
    const lab::Chromaticity d65 = kIlluminants[2].xy;
    const lab::Chromaticity d50 = kIlluminants[1].xy;
    const auto same = distanceToTarget(*chromaticityOf(lab::xyzFromChromaticity(d65, 37.0)), d65);
    EXPECT_NEAR(same.deltaUvPrime, 0.0, 1e-12);
    EXPECT_NEAR(same.deltaE2000, 0.0, 1e-9);

    // Published u'v' of D50 and D65 lie 0.0229 apart.
    const auto apart = distanceToTarget(d50, d65);
    EXPECT_NEAR(apart.deltaUvPrime, std::hypot(0.2092 - 0.1978, 0.4881 - 0.4683), 1e-4);
    EXPECT_GT(apart.deltaE2000, 5.0);
    // Swapping reading and target must not change the u'v' distance; no such claim is made for
    // deltaE2000.
    EXPECT_NEAR(distanceToTarget(d65, d50).deltaUvPrime, apart.deltaUvPrime, 1e-12);
}

TEST(ReadingColorimetry, GammaOfAPowerLawRampWithBlackAndOfBrokenRamps) {
    GreyRamp ramp{};
    // The 0.2 is light at black. It has to be taken off before the fit, since a power law fitted
    // to the raw values would not give 2.2 to nine decimals.
    for (int k = 0; k < kGreyRampSteps; ++k) ramp[k] = 0.2 + 119.8 * std::pow(greyRampCode(k) / 255.0, 2.2);
    const auto gamma = fittedGamma(ramp);
    ASSERT_TRUE(gamma.has_value());
    EXPECT_NEAR(*gamma, 2.2, 1e-9);

    GreyRamp flat{};
    // Equal readings never rise above black, so there is no slope to fit.
    flat.fill(5.0);
    EXPECT_FALSE(fittedGamma(flat).has_value());
}

}  // namespace
}  // namespace driver
