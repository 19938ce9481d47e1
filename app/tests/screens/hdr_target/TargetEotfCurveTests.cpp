/*
 * Checks the 256-entry target luminance curves, in cd/m², that are computed for HDR signals. The
 * first tests pin the transfer functions themselves: PQ in both directions, the HLG system gamma
 * and the HLG pixel conversion. The later ones mostly go through curveOf, which runs
 * computeTargetEotfCurve and hands back the curve, and then compare single entries, whole curves
 * or a grid of arguments. Entry m belongs to the 10-bit row 4·m, except that entry 255 belongs to
 * row 1023, so an expected value follows from the signal row / 1023. Refused arguments are tested
 * by a direct call, because curveOf expects success.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "HdrTargetFixture.h"
#include "screens/hdr_target/TargetEotfCurve.h"

namespace {

using app::hdrtarget::computeTargetEotfCurve;
using app::hdrtarget::TargetCurve;

// The PQ functions work on 0..1, where 1 is 10000 cd/m². Luminances are divided by this on the way
// in and results multiplied by it on the way out.
constexpr double kFullScale = 10000.0;

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros return without a value, which a
// function returning a curve cannot do. After a refusal the caller gets the zeros out was
// initialised with.
TargetCurve curveOf(int mode, double peak, double black, double clip, float knee, double gamma) {
    TargetCurve out{};
    EXPECT_EQ(computeTargetEotfCurve(out, 256, mode, peak, black, clip, knee, gamma), 0);
    return out;
}

// Published SMPTE ST 2084 / BT.2100 values (BT.2408 reference white 203 cd/m² at 58 %).
TEST_F(Screens, HdrCurveSt2084PublishedValues) {
    struct Row {
        double luminance;
        double code;
    };
    for (const Row& row : {Row{10000.0, 1.0}, Row{1000.0, 0.751827}, Row{203.0, 0.580689}, Row{100.0, 0.508078}}) {
        SCOPED_TRACE(row.luminance);
        EXPECT_NEAR(app::hdrtarget::pqInverseEotf(row.luminance / kFullScale), row.code, 1e-6);
        // The tolerance is relative, 0.1 at 10000 and 0.001 at 100: the codes in the table are
        // rounded to six decimals, and the same error in code means more cd/m² the brighter the
        // row is.
        EXPECT_NEAR(app::hdrtarget::pqEotf(row.code) * kFullScale, row.luminance, row.luminance * 1e-5);
    }
    EXPECT_NEAR(app::hdrtarget::pqEotf(0.5) * kFullScale, 92.25, 0.005);
    EXPECT_NEAR(app::hdrtarget::pqEotf(0.75) * kFullScale, 983.38, 0.005);
    EXPECT_EQ(app::hdrtarget::pqEotf(0.0), 0.0);
}

// BT.2100 uses 1.2 + 0.42·log10(Lw/1000) on the closed interval 400..2000
// (400 -> 1.03287, 2000 -> 1.32643) and gives 300 -> 0.98; the tab's curve
// takes the open interval and the extended formula outside it.
TEST_F(Screens, HdrCurveSystemGammaOfPeak) {
    // At 1500 the logarithmic form applies: 1.2 + 0.42·log10(1.5) = 1.273958. The other form is
    // 1.2·1.111^log2(peak/1000), so 2000, one doubling above 1000, gives 1.2·1.111 = 1.3332. The
    // rows for 400 and 2000 fail if the interval is ever closed.
    for (const auto& [peak, gamma] : {std::pair{1000.0, 1.2}, std::pair{1500.0, 1.273958}, std::pair{300.0, 0.999488},
                                      std::pair{400.0, 1.04412}, std::pair{2000.0, 1.3332}}) {
        SCOPED_TRACE(peak);
        EXPECT_NEAR(app::hdrtarget::hlgSystemGammaForPeak(peak), gamma, 5e-6);
    }
}

// BT.2408: 75 % HLG on a 1000 cd/m² display with system gamma 1.2 is about 203 cd/m².
TEST_F(Screens, HdrCurveBt2408ReferenceWhite) {
    const double signal[3] = {0.75, 0.75, 0.75};
    double displayed[3] = {};
    app::hdrtarget::hlgEotfPixel(signal, 1.2, 1000.0, 0.0, displayed);
    EXPECT_NEAR(displayed[0], 203.0, 1.0);
    EXPECT_DOUBLE_EQ(displayed[0], displayed[1]);
    // A gamma argument of 100 asks for the gamma that belongs to the peak, which is 1.2 at 1000
    // cd/m². Taken literally as an exponent it would leave this entry practically black.
    const TargetCurve automatic = curveOf(2, 1000.0, 0.0, 0.0, 0.0F, 100.0);
    EXPECT_NEAR(automatic[192], 203.0, 1.5);  // row 768: signal 0.7507, automatic gamma 1.2
}

TEST_F(Screens, HdrCurveProbes) {
    struct Probe {
        int mode;
        double peak, black, clip;
        float knee;
        double gamma;
        int index;
        double expected, tolerance;
    };
    // Mode 1 scales PQ by peak / clip and holds the peak from the clip on. With peak 600 and clip
    // 1000, entry 192 is 991.07 · 0.6 = 594.64 and entry 200 is already 600. With peak and clip
    // both 1000, entry 193 is signal 772 / 1023 = 0.7546, beyond the 0.7518 of 1000 cd/m², so it
    // is the first to sit at the peak. In mode 3 the knee is a percentage of the peak: 50 of 1000
    // gives the 500 expected at entry 173.
    const Probe probes[] = {
        {1, 1000, 0, 1000, 0, 0, 192, 991.07, 0.005},  {1, 1000, 0, 1000, 0, 0, 193, 1000.0, 1e-9},
        {1, 1000, 0, 1000, 0, 0, 0, 0.0, 0.0},          {1, 600, 0, 1000, 0, 0, 128, 55.68, 0.005},
        {1, 600, 0, 1000, 0, 0, 192, 594.64, 0.005},    {1, 600, 0, 1000, 0, 0, 200, 600.0, 1e-9},
        {1, 1000, 0, 10000, 0, 0, 255, 1000.0, 1e-9},   {3, 1000, 0, 4000, 50, 0, 172, 481.556, 0.0005},
        {3, 1000, 0, 4000, 50, 0, 173, 500.0, 1e-9},    {3, 1000, 0, 4000, 50, 0, 200, 823.72, 0.005},
        {3, 1000, 0, 4000, 50, 0, 255, 1000.0, 1e-9},   {3, 1000, 0, 800, 90, 0, 255, 1000.0, 1e-9},
        {2, 1000, 0.005, 0, 0, 1.2, 0, 0.005, 1e-12},   {4, 1000, 0.005, 0, 0, 1.2, 0, 0.005, 1e-12},
        {2, 1000, 0, 0, 0, 1.2, 255, 1000.0, 1e-3},     {1, 1000, 5, 1000, 0, 0, 40, 5.0, 0.0},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << "mode " << p.mode << " peak " << p.peak << " clip " << p.clip << " knee "
                                        << p.knee << " out[" << p.index << "]");
        const TargetCurve out = curveOf(p.mode, p.peak, p.black, p.clip, p.knee, p.gamma);
        EXPECT_NEAR(out[p.index], p.expected, p.tolerance);
    }
}

// A clip at or below the knee rolls nothing off: ST 2084 up to the peak, the peak above it.
TEST_F(Screens, HdrCurveKneeAboveTheClipRollsNothingOff) {
    // The knee lies at 900, 900 and 500 cd/m² for these pairs. The second one has the clip exactly
    // on the knee, the boundary that still has to count as no roll-off.
    for (const auto& [clip, knee] : {std::pair{800.0, 90.0F}, std::pair{900.0, 90.0F}, std::pair{300.0, 50.0F}}) {
        SCOPED_TRACE(testing::Message() << "clip " << clip << " knee " << knee);
        const TargetCurve out = curveOf(3, 1000.0, 0.0, clip, knee, 0.0);
        for (int m = 0; m < 256; ++m) {
            // The last entry is read at full signal, row 1023, not at 4 · 255 = 1020.
            const int row = m < 255 ? 4 * m : 1023;
            const double st2084 = kFullScale * app::hdrtarget::pqEotf(row / 1023.0);
            ASSERT_NEAR(out[m], std::min(st2084, 1000.0), 1e-9) << "out[" << m << "]";
        }
    }
}

TEST_F(Screens, HdrCurveBlackLevelHoldsTheLowRows) {
    for (const int mode : {1, 3}) {
        const TargetCurve out = curveOf(mode, 1000.0, 5.0, 4000.0, 50.0F, 0.0);
        int held = 0;
        while (held < 256 && out[held] == 5.0) ++held;
        // More than one entry has to be held, otherwise only row 0 would have been lifted to the
        // black level. The comparison that counts them is exact, so the curve must return the
        // black level itself and not a value near it.
        ASSERT_GT(held, 1);
        EXPECT_GT(out[held], 5.0) << "mode " << mode;
    }
}

TEST_F(Screens, HdrCurveRefusedArgumentsLeaveTheOutputUntouched) {
    struct Refused {
        int mode;
        double clip;
    };
    // Modes outside 1..4, and clip points on row 0 (nothing at or below them, or above 20000 cd/m²).
    for (const Refused& r : {Refused{0, 1000}, Refused{5, 1000}, Refused{-1, 1000}, Refused{1, 0.0},
                             Refused{1, 20001.0}, Refused{3, 30000.0}}) {
        SCOPED_TRACE(testing::Message() << "mode " << r.mode << " clip " << r.clip);
        TargetCurve out;
        // A filler that none of the calls could be mistaken for having written as zero or as the
        // peak. The peak, black, knee and gamma passed below are ordinary values, so the refusal
        // can come only from the mode or the clip.
        out.fill(7.5);
        EXPECT_EQ(computeTargetEotfCurve(out, 256, r.mode, 1000.0, 0.0, r.clip, 50.0F, 1.2), -1);
        for (const double value : out) {
            ASSERT_EQ(value, 7.5);
        }
    }
}

// Over a grid of arguments the PQ curves never fall and end at the peak, the
// HLG curve ends at the peak, and no value is NaN.
TEST_F(Screens, HdrCurveGridNeverFallsAndEndsAtThePeak) {
    for (const double peak : {300.0, 600.0, 1000.0, 1600.0, 4000.0}) {
        for (const double clip : {800.0, 1000.0, 2000.0, 4000.0, 10000.0}) {
            for (const float knee : {0.0F, 25.0F, 50.0F, 75.0F, 90.0F, 100.0F}) {
                for (const int mode : {1, 3}) {
                    SCOPED_TRACE(testing::Message()
                                 << "mode " << mode << " peak " << peak << " clip " << clip << " knee " << knee);
                    const TargetCurve out = curveOf(mode, peak, 0.0, clip, knee, 0.0);
                    // Starting at 1 does not leave entry 0 out: if it were NaN, the comparison
                    // with it at m = 1 would be false and fail the test.
                    for (int m = 1; m < 256; ++m) {
                        ASSERT_FALSE(std::isnan(out[m]));
                        // The slack of peak · 1e-12 allows for rounding between neighbouring
                        // entries, not for a visible dip.
                        ASSERT_GE(out[m], out[m - 1] - peak * 1e-12) << "at " << m;
                    }
                    // With clip 10000, mode 1 reaches the clip only at signal 1.0, so its end is
                    // left out of this tight check. The probes cover that end for peak 1000.
                    if (mode == 3 || clip < 10000.0) {
                        EXPECT_NEAR(out[255], peak, peak * 1e-12);
                    }
                }
            }
        }
        // The last gamma, 100, is again the automatic one, so it takes a different system gamma
        // for each peak of the grid.
        for (const double gamma : {0.9, 1.0, 1.2, 1.5, 100.0}) {
            SCOPED_TRACE(testing::Message() << "HLG peak " << peak << " gamma " << gamma);
            const TargetCurve out = curveOf(2, peak, 0.0, 0.0, 0.0F, gamma);
            for (const double value : out) {
                ASSERT_FALSE(std::isnan(value));
            }
            EXPECT_EQ(out[0], 0.0);
            EXPECT_NEAR(out[255], peak, 1e-3);
        }
    }
}

}  // namespace
