/*
 * Checks the PQ and HLG target curves, tables with one entry for each 10-bit code. The PQ tests
 * build the standard curve first and use it as the yardstick: it gives the knee and clip codes,
 * and the luminances that a target curve should keep below them. The target functions take the
 * peak, the minimum and the clip luminance in that order, and refuse a peak or clip of zero.
 */
#include <memory>

#include <gtest/gtest.h>

#include "color/HlgCurve.h"
#include "tone/PqTargetCurves.h"
#include "color/ToneCurveTables.h"

using namespace tintor;

class PqCurve : public ::testing::Test {
protected:
    void SetUp() override { buildStandardPQCurve(*standard); }

    // Rising or flat, allowing for the rounding of the PQ round trip at the clip code.
    bool isNonDecreasing() const {
        // The slack is relative, one part in 10^12, so it hides rounding but not a real drop.
        for (int code = 1; code < kHdrCurveCodes; ++code) {
            if ((*table)[code].dLuminance < (*table)[code - 1].dLuminance * (1.0 - 1e-12)) return false;
        }
        return true;
    }

    std::unique_ptr<PQCurveTable> standard = std::make_unique<PQCurveTable>();
    std::unique_ptr<PQCurveTable> table = std::make_unique<PQCurveTable>();
};

TEST_F(PqCurve, StandardCurveSpansZeroTo10000Nits) {
    EXPECT_EQ((*standard)[0].dLuminance, 0.0);
    EXPECT_DOUBLE_EQ((*standard)[1023].dLuminance, 10000.0);
    EXPECT_DOUBLE_EQ((*standard)[512].dCode, 512.0 / 1023.0);
    EXPECT_DOUBLE_EQ(convertInputCodeValueToActualDisplayReferredLinearRGBfromStandardPQCurve(1023), 10000.0);
    // The search returns the last code whose luminance is not above the value, so the next code
    // has to lie above 100.
    const std::int32_t code = findInputCodeValue(*standard, 100.0);
    EXPECT_LE((*standard)[code].dLuminance, 100.0);
    EXPECT_GT((*standard)[code + 1].dLuminance, 100.0);
}

TEST_F(PqCurve, ClippingModeReachesThePeakAtTheClipCodeAndStaysThere) {
    ASSERT_EQ(calculateTargetPQCurveForClippingMode(*table, 400.0, 0.0, 400.0), 0);
    const std::int32_t clipCode = findInputCodeValue(*standard, 400.0);
    EXPECT_NEAR((*table)[clipCode].dLuminance, 400.0, 1e-9);
    for (int code = clipCode + 1; code < kHdrCurveCodes; ++code) {
        ASSERT_EQ((*table)[code].dLuminance, 400.0);
    }
    // The clip code sits at or just below 400 cd/m² on the standard curve. Reaching 400 exactly at
    // that code takes a slight lift of the codes below it, here less than 1 %.
    const double scale = (*table)[100].dLuminance / (*standard)[100].dLuminance;
    EXPECT_GT(scale, 1.0);
    EXPECT_LT(scale, 1.01);
    EXPECT_DOUBLE_EQ((*table)[1023].dNormalized, 1.0);
    // On the clipped curve, 400 cd/m² is found at the first clipped code, not at 1023.
    EXPECT_EQ(findInputCodeValue(*table, 400.0), clipCode);
}

TEST_F(PqCurve, MinimumLuminanceLiftsTheDarkCodes) {
    ASSERT_EQ(calculateTargetPQCurveForClippingMode(*table, 600.0, 0.05, 1000.0), 0);
    EXPECT_EQ((*table)[0].dLuminance, 0.05);
    EXPECT_TRUE(isNonDecreasing());
}

TEST_F(PqCurve, HdrSignalModeRollsOffFromTheKneeToThePeakAtTheClip) {
    ASSERT_EQ(calculateTargetPQCurveForHDRSignalMode(*table, 400.0, 0.0, 1000.0, 50.0F), 0);
    // The knee is 50 % of the 400 cd/m² peak, so 200. Below it the curve is the standard one, and
    // from there it bends to reach 400 only at the code for 1000.
    const std::int32_t kneeCode = findInputCodeValue(*standard, 200.0);
    const std::int32_t clipCode = findInputCodeValue(*standard, 1000.0);
    for (int code = 0; code < kneeCode; ++code) {
        ASSERT_DOUBLE_EQ((*table)[code].dLuminance, (*standard)[code].dLuminance);
    }
    EXPECT_NEAR((*table)[kneeCode].dLuminance, 200.0, 1e-9);
    EXPECT_TRUE(isNonDecreasing());
    EXPECT_NEAR((*table)[clipCode].dLuminance, 400.0, 1e-9);
    EXPECT_EQ((*table)[1023].dLuminance, 400.0);
    // Halfway along the roll-off the curve must still be below the peak, which rules out a hard
    // clip at the knee.
    EXPECT_LT((*table)[(kneeCode + clipCode) / 2].dLuminance, 400.0);
}

TEST_F(PqCurve, LinearRollOffWithKneeOnTheClipCodeFails) {
    buildStandardPQCurve(*table);
    // The knee is 40 % of 1000 = 400, the same as the clip, so the straight line would have no
    // width to run over.
    EXPECT_EQ(calculateTargetPQCurveforHDRSingalWithClippingPoint(kRollOffLinear, *table, 1000.0, 0.0, 400.0, 40.0F),
              kToneCurveFailed);
    // The function works on a table already filled with the standard curve, so it is built again
    // after the failed call.
    buildStandardPQCurve(*table);
    ASSERT_EQ(calculateTargetPQCurveforHDRSingalWithClippingPoint(kRollOffLinear, *table, 400.0, 0.0, 1000.0, 50.0F),
              0);
    EXPECT_TRUE(isNonDecreasing());
}

TEST_F(PqCurve, NoPeakGivesNoCurve) {
    EXPECT_EQ(calculateTargetPQCurveForClippingMode(*table, 0.0, 0.0, 400.0), kToneCurveFailed);
    EXPECT_EQ(calculateTargetPQCurveForClippingMode(*table, 400.0, 0.0, 0.0), kToneCurveFailed);
    EXPECT_EQ(calculateTargetPQCurveForHDRSignalMode(*table, 0.0, 0.0, 1000.0, 50.0F), kToneCurveFailed);
    EXPECT_EQ(HDRPQTest(600.0, 0.05, 1000.0), 0);
}

TEST(RollOffPoints, StartPointIsTheLastNotAboveTheValue) {
    const RollOffPoint points[] = {{0.1, 0.0}, {0.2, 0.0}, {0.3, 0.0}};
    // 0.25 lies between the second and third points, giving index 1. A value below the first point
    // still gives 0, and one equal to a point gives that point.
    EXPECT_EQ(findIndexOfStartPointFromList(points, 3, 0.25), 1);
    EXPECT_EQ(findIndexOfStartPointFromList(points, 3, 0.05), 0);
    EXPECT_EQ(findIndexOfStartPointFromList(points, 3, 0.2), 1);
}

TEST(HlgCurve, NormalisedPerChannelToItsPeak) {
    auto table = std::make_unique<HLGCurveTable>();
    ASSERT_EQ(calculateTargetHLGCurve(*table, 1000.0, 0.0, 1.2), 0);
    EXPECT_NEAR((*table)[1023].dLight[1], 1000.0, 1e-4);
    EXPECT_DOUBLE_EQ((*table)[1023].dNormalized[0], 1.0);
    EXPECT_EQ((*table)[0].dNormalized[2], 0.0);
    const int reference = 767;  // 75 % signal, reference white of 203 cd/m²
    // 767 / 1023 = 0.7498 gives a scene light of 0.2646; raised to 1.2 and times 1000 that is
    // about 202.9 cd/m².
    EXPECT_NEAR((*table)[reference].dLight[0], 203.0, 0.5);
    EXPECT_EQ(buildStandardHLGCurve(*table, 1.2, 0.0, 0.0), kToneCurveFailed);
    EXPECT_EQ(HDRHLGTest(true, 400.0, 0.1, 0.0), 0);
}
