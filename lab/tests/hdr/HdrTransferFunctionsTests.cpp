/*
 * Checks the PQ and HLG conversion functions as pure arithmetic, without a monitor. Reference
 * points fix the curves, conversions in both directions show that the functions are inverses
 * there, and out-of-range signals and zero black show the behaviour at the ends. The rendering
 * tests calculate expected values with these same functions, so an error here would affect those
 * as well.
 */
#include <gtest/gtest.h>

#include "lab/monitor/HdrTransferFunctions.h"

namespace lab::hdr {
namespace {

// SMPTE ST 2084 as tabulated in ITU-R BT.2100 and BT.2408 (PQ signal of a luminance).
TEST(St2084Decoding, MeetsThePublishedSignalsOfItsLuminances) {
    const struct {
        double luminance;
        double signal;
    } published[] = {{0.0, 0.0}, {100.0, 0.5081}, {203.0, 0.5807}, {1000.0, 0.7518}, {4000.0, 0.9026},
                     {10000.0, 1.0}};
    for (const auto& p : published) {
        SCOPED_TRACE(p.luminance);
        EXPECT_NEAR(pqSignal(p.luminance), p.signal, 5e-5);
        // The relative tolerance is zero for a luminance of zero, so a tiny absolute part is
        // added. At 1000 cd/m2 the allowance is 0.5, which absorbs the rounding of the signal to
        // four decimals.
        EXPECT_NEAR(pqLuminance(p.signal), p.luminance, p.luminance * 5e-4 + 1e-9);
    }
    EXPECT_DOUBLE_EQ(pqLuminance(1023 / 1023.0), 10000.0) << "10-bit code 1023";
    EXPECT_NEAR(pqLuminance(520 / 1023.0), 100.0, 0.5) << "10-bit code 520 is the 100 cd/m2 of SDR white";
    EXPECT_DOUBLE_EQ(pqLuminance(1.5), 10000.0) << "a signal above 1 is clamped";
    EXPECT_DOUBLE_EQ(pqLuminance(-0.2), 0.0);
}

// ITU-R BT.2100 HLG: OETF(1/12) = 0.5 and OETF(1) = 1; BT.2408: the 75 % signal
// is HDR reference white, 203 cd/m2 on a 1000 cd/m2 display (system gamma 1.2).
TEST(Bt2100HlgDecoding, MeetsTheBt2100AndBt2408ReferencePoints) {
    EXPECT_NEAR(hlgSignal(1.0 / 12.0), 0.5, 1e-12);
    EXPECT_NEAR(hlgSignal(1.0), 1.0, 1e-7);
    EXPECT_NEAR(hlgSceneLight(0.5), 1.0 / 12.0, 1e-12);
    EXPECT_NEAR(hlgSignal(hlgSceneLight(0.75)), 0.75, 1e-12);

    // The 75 % signal is a scene light of about 0.265; raised to 1.2 that is 0.203, and times 1000
    // it is 203 cd/m2.
    const Rgb referenceWhite = hlgDisplayLight({0.75, 0.75, 0.75}, 1.2, 1000.0, 0.0);
    EXPECT_NEAR(referenceWhite.green, 203.0, 0.5);
    EXPECT_DOUBLE_EQ(referenceWhite.red, referenceWhite.blue) << "a grey stays grey";
    EXPECT_NEAR(hlgDisplayLight({1.0, 1.0, 1.0}, 1.2, 1000.0, 0.0).green, 1000.0, 1e-3);
}

TEST(Bt2100HlgDecoding, TheBlackLiftShowsSignalZeroAtTheDisplaysBlack) {
    for (const double gamma : {1.0, 1.1, 1.2, 1.33}) {
        SCOPED_TRACE(gamma);
        EXPECT_NEAR(hlgDisplayLight({0.0, 0.0, 0.0}, gamma, 600.0, 0.05).green, 0.05, 1e-9);
        // The lift must not be added on top of white: full signal stays at 600, not 600.05.
        EXPECT_NEAR(hlgDisplayLight({1.0, 1.0, 1.0}, gamma, 600.0, 0.05).green, 600.0, 1e-3);
    }
}

TEST(Bt2100HlgDecoding, SystemGammaCodesStepBy0Point00787) {
    // 152 * 0.00787 is 1.19624, just inside the tolerance. Code 153 would give 1.20411 and fall
    // outside it.
    EXPECT_NEAR(hlgSystemGammaOfCode(152), 1.2, 0.004) << "the code sent for 1.2";
    EXPECT_DOUBLE_EQ(hlgSystemGammaOfCode(0), 0.0);
}

}  // namespace
}  // namespace lab::hdr
