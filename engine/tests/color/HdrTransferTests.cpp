/*
 * Checks the PQ and HLG transfer functions at published points, at the ends of their range and
 * outside it, and then the system gamma derived from peak luminance. PQ works on luminance divided
 * by 10000 cd/m², while the HLG EOTF takes the peak luminance as an argument and returns cd/m².
 */
#include <cmath>

#include <gtest/gtest.h>

#include "color/HdrTransfer.h"

using namespace tintor;

TEST(PqTransfer, MatchesSmpteSt2084) {
    struct Case {
        double luminance;  // cd/m²
        double signal;
    };
    const Case cases[] = {{0.0, 0.0}, {100.0, 0.5081}, {1000.0, 0.7518}, {10000.0, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.luminance);
        EXPECT_NEAR(calculatePQInverseEOTF(c.luminance / 10000.0), c.signal, 1e-4);
        // The published signals have four decimals: within 0.05 % of the luminance.
        EXPECT_NEAR(10000.0 * calculatePQEOTF(c.signal), c.luminance, c.luminance * 5e-4);
    }
    EXPECT_EQ(calculatePQEOTF(1.0), 1.0);
    EXPECT_EQ(calculatePQInverseEOTF(1.0), 1.0);
    EXPECT_EQ(calculatePQInverseEOTF(1.5), 1.0);
    EXPECT_EQ(calculatePQEOTF(0.0), 0.0);
    // std::pow of a negative base with a fractional exponent is NaN, so negative input must not
    // reach it.
    EXPECT_FALSE(std::isnan(calculatePQInverseEOTF(-0.1)));
}

TEST(HlgTransfer, MatchesItuBt2100) {
    // 1/12 is where the square-root part ends: sqrt(3 · 1/12) = 0.5.
    EXPECT_NEAR(calculateHLGOETF(1.0 / 12.0, kHlgA, kHlgB, kHlgC), 0.5, 1e-12);
    EXPECT_NEAR(calculateHLGOETF(1.0, kHlgA, kHlgB, kHlgC), 1.0, 1e-6);
    EXPECT_NEAR(calculateHLGInverseOETF(0.5, 0.0, kHlgA, kHlgB, kHlgC), 1.0 / 12.0, 1e-12);
    EXPECT_EQ(calculateHLGOETF(-0.5, kHlgA, kHlgB, kHlgC), 0.0);
    // 75 % HLG is reference white: 203 cd/m² on a 1000 cd/m² display (BT.2408).
    const ColorTriple white = calculateHLGEOTF({0.75, 0.75, 0.75}, 1.2, 1000.0, 0.0);
    EXPECT_NEAR(white.dSecond, 203.0, 0.5);
    const ColorTriple peak = calculateHLGEOTF({1.0, 1.0, 1.0}, 1.2, 1000.0, 0.0);
    EXPECT_NEAR(peak.dFirst, 1000.0, 1e-4);
    // A gamma below 1 makes the exponent gamma − 1 negative: at black, 0 raised to −0.15 is
    // infinite, and multiplied by 0 it would give NaN.
    const ColorTriple black = calculateHLGEOTF({0.0, 0.0, 0.0}, 0.85, 100.0, 0.0);
    EXPECT_EQ(black.dFirst, 0.0);
    const ColorTriple signal = calculateHLGInverseEOTF(white, 1.2, 1000.0, 0.0);
    EXPECT_NEAR(signal.dFirst, 0.75, 1e-9);
}

TEST(HlgTransfer, SystemGammaOfPeakLuminance) {
    EXPECT_NEAR(calculateSystemGamma(1000.0), 1.2, 1e-12);
    EXPECT_NEAR(calculateSystemGamma(400.0), 1.2 * std::pow(1.111, std::log2(0.4)), 1e-12);
    EXPECT_NEAR(calculateSystemGamma(400.0), 1.044, 1e-3);
    // 400 follows 1.2 · 1.111^log2(L/1000) ≈ 1.044, while 401 already follows 1.2 + 0.42 ·
    // log10(L/1000) ≈ 1.033. The two formulas do not meet there, so it matters that 400 itself
    // belongs to the first.
    EXPECT_NEAR(calculateSystemGamma(401.0), 1.033, 1e-3);
    EXPECT_NEAR(calculateSystemGamma(2000.0), 1.2 * 1.111, 1e-12);
    EXPECT_NEAR(logB(8.0, 2.0), 3.0, 1e-12);
    EXPECT_DOUBLE_EQ(calculateQudraticBezierCurve(0.0, 1.0, 2.0, 0.5), 1.0);
}
