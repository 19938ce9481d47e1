/*
 * Checks the validation verdicts and statistics against inputs whose right answers can be worked
 * out by hand: synthetic luminance ramps, band edges, hand-filled patch differences and a known
 * white. The ramp builders give an ideal response, and a test then spoils single levels or entries
 * to see which result reacts. The judging and summarising functions write into a result record
 * that each test or case makes anew on the heap, so nothing carries over from one test to the
 * next.
 */
#include <array>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "color/DicomGrayscale.h"
#include "results/ValidationDifferences.h"
#include "results/ValidationVerdicts.h"
#include "tintor/ValidationPatches.h"

namespace {

using namespace tintor;
using Luminances = std::array<double, kDicomValidationGreyCount>;

// 18 levels evenly spaced in JND from 0.5 to 300 cd/m²: exactly the GSDF target.
Luminances gsdfRamp() {
    const double first = Calculate_JND_Barten_Model(0.5);
    const double last = Calculate_JND_Barten_Model(300.0);
    Luminances ramp{};
    // Eighteen levels have 17 gaps, so i = 17 lands on the last JND index and every step between
    // neighbours is the same size.
    for (int i = 0; i < 18; ++i) ramp[i] = Calculate_Lumi_Barten_Model(first + i * (last - first) / 17.0);
    // The trip from luminance to JND and back through the model need not return the ends exactly,
    // so they are pinned to the values the targets are compared with.
    ramp.front() = 0.5;
    ramp.back() = 300.0;
    return ramp;
}

TEST(DicomVerdict, OutliersFailTheCheckOnlyFromIntervalFourOn) {
    // A level stuck at the one below it flattens the interval below it and doubles the one above.
    const struct {
        const char* what;
        int stuckLevel;  // -1 none
        // Interval i lies between levels i and i + 1. The pair -1, -1 matches no interval, so the
        // clean ramp expects every one to pass.
        std::array<int, 2> failingIntervals;
        double verdict;
    } cases[] = {
        {"on the GSDF", -1, {-1, -1}, 30.0},
        {"an outlier in intervals 2 and 3", 3, {2, 3}, 30.0},
        {"an outlier in intervals 3 and 4", 4, {3, 4}, -1.0},
        {"an outlier in intervals 12 and 13", 13, {12, 13}, -1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Luminances ramp = gsdfRamp();
        // With level 3 stuck, ramp[3] equals ramp[2]: interval 2 has no rise at all and interval 3
        // covers two steps at once.
        if (c.stuckLevel > 0) ramp[c.stuckLevel] = ramp[c.stuckLevel - 1];
        auto record = std::make_unique<_SValidationResult>();
        EXPECT_EQ(judgeDicomRamp(ramp, *record), c.verdict);
        for (int i = 0; i < 17; ++i) {
            const bool failing = i == c.failingIntervals[0] || i == c.failingIntervals[1];
            // Early outliers are still recorded as failed although the verdict stays 30.0; the
            // flags and the verdict have to be checked apart.
            EXPECT_EQ(record->b_DICOM_HTML_K_Delta_Result[i], !failing) << "interval " << i;
        }
        EXPECT_FALSE(record->b_DICOM_HTML_K_Delta_Result[17]);
        EXPECT_EQ(record->d_DICOM_HTML_K_Delta_Measured[17], 0.0) << "entry 17 has no interval";
        EXPECT_NEAR(record->d_DICOM_HTML_JND_Target[0], Calculate_JND_Barten_Model(0.5), 1e-9);
        EXPECT_NEAR(record->d_DICOM_HTML_JND_Target[17], Calculate_JND_Barten_Model(300.0), 1e-9);
        EXPECT_EQ(record->d_DICOM_HTML_Lumi_Measured[5], ramp[5]);
    }
}

TEST(DicomVerdict, AResponseOnABandEdgeFailsItsInterval) {
    const struct {
        double measured;
        double target;
        double tolerance;
        // Both edges are outside the band: 2.0 ± 50 % runs from 1.0 to 3.0 and 5.0 ± 40 % from 3.0
        // to 7.0, and neither end passes.
        bool passes;
    } cases[] = {
        {1.0, 2.0, 50.0, false}, {1.0001, 2.0, 50.0, true}, {2.0, 2.0, 50.0, true},
        {2.9999, 2.0, 50.0, true}, {3.0, 2.0, 50.0, false}, {3.0, 5.0, 40.0, false},
        {3.0001, 5.0, 40.0, true}, {6.9999, 5.0, 40.0, true}, {7.0, 5.0, 40.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.measured << " against " << c.target << " ± " << c.tolerance << " %");
        EXPECT_EQ(dicomIntervalPasses(c.measured, c.target, c.tolerance), c.passes);
    }
    EXPECT_EQ(dicomIntervalTolerance(4), 50.0);
    EXPECT_EQ(dicomIntervalTolerance(5), 40.0);
}

std::array<double, kValidationGreyCount> powerRamp(double gamma, double black, double white) {
    std::array<double, kValidationGreyCount> ramp{};
    for (std::size_t i = 0; i < ramp.size(); ++i) {
        // Grey 0 gives exactly the black level and grey 255 the white; black is added on top of
        // the power law, so a fit has to take it off first to find gamma again.
        ramp[i] = black + (white - black) * std::pow(kValidationGreyRamp[i] / 255.0, gamma);
    }
    return ramp;
}

TEST(PowerLawFit, RecoversTheExponentOfAPowerLawRampOverItsBlack) {
    for (const double gamma : {1.8, 2.2, 2.4}) {
        for (const double black : {0.0, 0.3}) {
            SCOPED_TRACE(::testing::Message() << "gamma " << gamma << ", black " << black);
            EXPECT_NEAR(fitPowerLawGamma(powerRamp(gamma, black, 250.0)), gamma, 1e-4);
        }
    }
}

TEST(PowerLawFit, GreysNoBrighterThanBlackCountAsZero) {
    // Every fitted grey but white sits on black: the fit is flat, not a failure.
    std::array<double, kValidationGreyCount> ramp{};
    // Black is 0.0 here and so is every other grey but the last, which leaves no light above black
    // to take a logarithm of.
    ramp.fill(0.0);
    ramp.back() = 250.0;
    EXPECT_EQ(fitPowerLawGamma(ramp), 0.0);
}

TEST(PatchStatistics, MeansLeaveBlackOutAndDivideByTheWholeList) {
    auto record = std::make_unique<_SValidationResult>();
    record->dPatchDeltaE94[0] = 100.0;  // black, never summed
    record->dPatchDeltaE2000[0] = 100.0;
    for (int i = 1; i < 45; ++i) {
        record->dPatchDeltaE94[i] = 1.0;
        // One peak among equal values tells the maximum from the mean: (43 * 2.0 + 4.0) / 45 is
        // 2.0, while the maximum is 4.0.
        record->dPatchDeltaE2000[i] = i == 30 ? 4.0 : 2.0;
        record->dPatchDeltaEITP[i] = 3.0;
    }
    // Valid indices end at 44 for a count of 45. Reading one too far would raise the maximum from
    // 1.0 to 50.0.
    record->dPatchDeltaE94[45] = 50.0;  // beyond the list
    summarisePatchDifferences(*record, 45);
    EXPECT_DOUBLE_EQ(record->dAvgDeltaE94, 44 * 1.0 / 45.0);
    EXPECT_EQ(record->dMaxDeltaE94, 1.0);
    EXPECT_DOUBLE_EQ(record->dAvgDeltaE2000, (43 * 2.0 + 4.0) / 45.0);
    EXPECT_EQ(record->dMaxDeltaE2000, 4.0);
    EXPECT_DOUBLE_EQ(record->dAvgDeltaEITP, 44 * 3.0 / 45.0);
    // The ISO list divides its 140 summed entries by 141.
    for (int i = 1; i < 141; ++i) record->dPatchDeltaE94[i] = 1.0;
    // The loop above has also replaced the 50.0 at entry 45. The same record is summarised again,
    // so the sums must start afresh instead of adding to the first result.
    summarisePatchDifferences(*record, 141);
    EXPECT_DOUBLE_EQ(record->dAvgDeltaE94, 140.0 / 141.0);
}

TEST(PatchStatistics, NothingSummedIsNoDataNotANumber) {
    EXPECT_FALSE(meanOf(0.0, 0).has_value());
    EXPECT_EQ(meanOf(3.0, 2), 1.5);
    auto record = std::make_unique<_SValidationResult>();
    record->dPatchDeltaE2000[0] = 7.0;
    // A list of one holds black alone, so no entry is summed; the 7.0 must reach neither the mean
    // nor the maximum.
    summarisePatchDifferences(*record, 1);
    EXPECT_EQ(record->dAvgDeltaE2000, 0.0);
    EXPECT_EQ(record->dMaxDeltaE2000, 0.0);
}

TEST(PatchChromaticity, AReadingOfNoLightHasChromaticityZero) {
    // The coordinates are shares of X + Y + Z, which is 0 here; dividing by it would give NaN.
    const _sMCColorXYZ dark = withChromaticity(0.0, 0.0, 0.0);
    EXPECT_EQ(dark.x, 0.0);
    EXPECT_EQ(dark.y, 0.0);
    // The sum is 303.93, so x = 95.047 / 303.93 ≈ 0.3127 and y = 100 / 303.93 ≈ 0.3290.
    const _sMCColorXYZ white = withChromaticity(95.047, 100.0, 108.883);
    EXPECT_NEAR(white.x, 0.3127, 1e-4);
    EXPECT_NEAR(white.y, 0.3290, 1e-4);
}

}  // namespace
