/*
 * Exercises the color difference functions with published pairs, with triples whose result can be
 * worked out by hand, and against one another. The CIEDE2000 table is run in both orders, whereas
 * the CIE94 test expects another answer when the arguments are swapped. The ITP test first drives
 * a gray through the chain from XYZ to ITP, because it starts from luminances and compares PQ
 * signals.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "color/ColorDifferences.h"
#include "color/ItpConversions.h"

using namespace tintor;

namespace {

// The triples hold L*, a* and b* in that order; the expected difference is rounded to four
// decimals, as published.
struct DeltaE2000Case {
    ColorTriple first;
    ColorTriple second;
    double expected;
};

// Sharma, Wu and Dalal (2005), "The CIEDE2000 color-difference formula:
// implementation notes, supplementary test data, and mathematical observations", Table 1.
const DeltaE2000Case kSharmaPairs[] = {
    {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
    {{50.0000, 3.1571, -77.2803}, {50.0000, 0.0000, -82.7485}, 2.8615},
    {{50.0000, 2.8361, -74.0200}, {50.0000, 0.0000, -82.7485}, 3.4412},
    {{50.0000, -1.3802, -84.2814}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -1.1848, -84.8006}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -0.9009, -85.5211}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
    {{50.0000, -1.0000, 2.0000}, {50.0000, 0.0000, 0.0000}, 2.3669},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0009}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0010}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0011}, 7.2195},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0012}, 7.2195},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0009, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0010, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0011, -2.4900}, 4.7461},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 0.0000, -2.5000}, 4.3065},
    {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
    {{50.0000, 2.5000, 0.0000}, {61.0000, -5.0000, 29.0000}, 22.8977},
    {{50.0000, 2.5000, 0.0000}, {56.0000, -27.0000, -3.0000}, 31.9030},
    {{50.0000, 2.5000, 0.0000}, {58.0000, 24.0000, 15.0000}, 19.4535},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.1736, 0.5854}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2972, 0.0000}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 1.8634, 0.5757}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2592, 0.3350}, 1.0000},
    {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
    {{61.2901, 3.7196, -5.3901}, {61.4292, 2.2480, -4.9620}, 1.8731},
    {{35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
    {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
    {{36.4612, 47.8580, 18.3852}, {36.2715, 50.5065, 21.2231}, 1.4146},
    {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
    {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
    {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
    {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
};

}  // namespace

TEST(DeltaE2000, MatchesThePublishedTestPairsInBothOrders) {
    int pair = 1;
    for (const DeltaE2000Case& c : kSharmaPairs) {
        // Counting from 1 makes the traced number the row of the published table.
        SCOPED_TRACE(pair++);
        // 5e-5 is half a unit of the fourth decimal, the most that rounding the expected value can
        // account for.
        EXPECT_NEAR(CalculateDeltaE2000(c.first, c.second), c.expected, 5e-5);
        EXPECT_NEAR(CalculateDeltaE2000(c.second, c.first), c.expected, 5e-5);
    }
}

TEST(DeltaE94, FollowsTheSecondTriplesChroma) {
    // Pure chroma difference of 50: SC = 1 + 0.045·C2.
    const ColorTriple neutral{50.0, 0.0, 0.0};
    // C2 = hypot(30, 40) = 50, so SC = 1 + 0.045 · 50 = 3.25 and the difference is 50 / 3.25 ≈
    // 15.38.
    const ColorTriple chromatic{50.0, 30.0, 40.0};
    EXPECT_NEAR(CalculateDeltaE94(neutral, chromatic), 50.0 / 3.25, 1e-12);
    // Swapped, the second triple is the neutral one: C2 = 0 leaves SC at 1 and the full 50
    // remains, so the argument order matters to callers.
    EXPECT_NEAR(CalculateDeltaE94(chromatic, neutral), 50.0, 1e-12);
}

TEST(ColorDifferences, IdenticalTriplesGiveZeroAndChromaOnlyGivesNoHue) {
    const ColorTriple lab{40.0, 12.0, -18.0};
    EXPECT_EQ(CalculateDeltaE94(lab, lab), 0.0);
    EXPECT_EQ(CalculateDeltaE2000(lab, lab), 0.0);
    EXPECT_EQ(CalculateDeltaEITP(lab, lab), 0.0);
    // a* and b* are both doubled, so the hue angle stays the same and the chroma grows by the
    // first chroma, hypot(12, 18) ≈ 21.63.
    const ColorTriple moreChroma{40.0, 24.0, -36.0};
    // Exact equality also rejects NaN, which the square root of a slightly negative rounding
    // remainder would give.
    EXPECT_EQ(CalculateDeltaH(lab, moreChroma), 0.0);
    EXPECT_NEAR(CalculateDeltaC(lab, moreChroma), std::hypot(12.0, 18.0), 1e-12);
    EXPECT_EQ(CalculateDeltaL(lab, ColorTriple{45.0, 12.0, -18.0}), 5.0);
}

TEST(ColorDifferences, LchRecordReproducesDeltaE94) {
    const ColorTriple first{50.0, 10.0, -10.0};
    const ColorTriple second{52.0, 14.0, -5.0};
    DeltaLCHRecord record;
    CalculateDeltaLCH_E94(record, first, second);
    // atan2(-10, 10) is -45 degrees; the record holds the hue as 315.
    EXPECT_NEAR(record.dH1, 315.0, 1e-12);
    EXPECT_NEAR(record.dDeltaE94, CalculateDeltaE94(first, second), 1e-12);
    EXPECT_NEAR(CalculateDeltaEFromDeltaLCH(record), record.dDeltaE94, 1e-12);
    EXPECT_EQ(abs_double(-2.5), 2.5);
}

TEST(DeltaEItp, AchromaticWhitesDifferOnlyInIntensity) {
    // D65 white at 100 cd/m²: L = M = S, so I is the PQ signal of 100 cd/m² (0.5081) and Ct = Cp = 0.
    const auto itpOf = [](double luminance) {
        ColorTriple t;
        // X = Y·x/y and Z = Y·(1 − x − y)/y, with x = 0.3127, y = 0.329 and 1 − x − y = 0.3583.
        XYZ2BT2020RGB(t, {luminance * 0.3127 / 0.329, luminance, luminance * 0.3583 / 0.329});
        // The steps write into t and therefore get a copy of it as input; with t on both sides, a
        // component already overwritten could be read again.
        BT2020RGB2LMS(t, ColorTriple(t));
        LMS2LMSPrime(t, ColorTriple(t));
        LMSprime2ICtCp(t, ColorTriple(t));
        ICtCp2ITP(t, ColorTriple(t));
        return t;
    };
    const ColorTriple white = itpOf(100.0);
    EXPECT_NEAR(white.dFirst, 0.5081, 1e-4);
    EXPECT_NEAR(white.dSecond, 0.0, 1e-4);
    EXPECT_NEAR(white.dThird, 0.0, 1e-4);
    const ColorTriple brighter = itpOf(1000.0);
    EXPECT_NEAR(brighter.dFirst, 0.7518, 1e-4);
    // With Ct and Cp near zero the distance reduces to 720 · ΔI ≈ 720 · (0.7518 − 0.5081) ≈ 175.5;
    // the 0.1 leaves room for small chroma remainders.
    EXPECT_NEAR(CalculateDeltaEITP(white, brighter), 720.0 * std::fabs(brighter.dFirst - white.dFirst), 0.1);
}
