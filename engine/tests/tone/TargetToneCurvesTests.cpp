/*
 * Checks the target tone curves (power law, sRGB, BT.1886 and DICOM, plain and with a lifted black
 * level), the rule that turns a gamma into an integer code, and the selectors that map such codes
 * to reference tables. The curve functions fill the caller's buffer and return 0 or
 * kToneCurveFailed, so the tests assert the status before they look at values. A DICOM call also
 * leaves its JND indices in the shared DICOM_New_Index. The selectors return references, so a test
 * compares addresses where the identity of the table counts and samples entry 51 where the
 * exponent is enough.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "color/DicomGrayscale.h"
#include "color/GammaCode.h"
#include "tone/ReferenceGammaTables.h"
#include "color/TargetToneCurves.h"

using namespace tintor;

// The code is ten times the gamma with the fraction dropped: 1.77 gives 17.7 and so 17, where
// rounding would give 18. A product too large for the code saturates at INT32_MAX.
TEST(GammaCode, TruncatesTheScaledSum) {
    const std::pair<double, std::int32_t> cases[] = {{2.2, 22}, {1.8, 18}, {2.19, 21}, {2.25, 22},
                                                     {1.77, 17}, {3.0, 30}, {100.0, 1000}, {1e300, INT32_MAX}};
    for (const auto& [gamma, code] : cases) {
        SCOPED_TRACE(gamma);
        EXPECT_EQ(gammaCodeOf(gamma), code);
    }
    // NaN has no integer value to convert to, so it must map to a defined code, 0.
    EXPECT_EQ(gammaCodeOf(std::nan("")), 0);
}

TEST(TargetToneCurves, SrgbFollowsIec61966WithItsLowThreshold) {
    ToneCurve curve{};
    ASSERT_EQ(calculateSRGBgammaCurve(curve), 0);
    EXPECT_EQ(curve[0], 0.0);
    EXPECT_DOUBLE_EQ(curve[10], 10.0 / 255.0 / 12.92);  // 0.0392 lies below 0.03928
    // Above the threshold the power branch applies: ((0.50196 + 0.055) / 1.055)^2.4 is about
    // 0.21586.
    EXPECT_NEAR(curve[128], 0.2158605, 1e-6);           // 128/255 decoded
    EXPECT_DOUBLE_EQ(curve[255], 1.0);
}

// With a black of 0 the BT.1886 formula reduces to a pure 2.4 power, which is why the plain curve
// must agree with the power curve at every point.
TEST(TargetToneCurves, Bt1886MatchesItsEotf) {
    ToneCurve plain{};
    ToneCurve power{};
    ASSERT_EQ(calculateBT1886gammaCurve(plain, 100.0, 0.0), 0);
    ASSERT_EQ(calculateNormalgammaCurve(power, 2.4), 0);
    for (int i = 0; i < kToneCurvePoints; ++i) {
        EXPECT_NEAR(plain[i], power[i], 1e-12);
    }
    ToneCurve lifted{};
    ASSERT_EQ(calculateBT1886gammaCurve(lifted, 100.0, 0.5), 0);
    EXPECT_NEAR(lifted[0], 0.005, 1e-12);  // Lb / Lw
    EXPECT_DOUBLE_EQ(lifted[255], 1.0);
    // Equal black and white leave no range: the formula divides by the difference of their 2.4th
    // roots, which is 0 here.
    EXPECT_EQ(calculateBT1886gammaCurve(lifted, 100.0, 100.0), kToneCurveFailed);
}

TEST(TargetToneCurves, CurvesOfAnyLengthAndTooShortOnes) {
    std::vector<double> curve(5);
    ASSERT_EQ(calculateNormalgammaCurve(curve, 2.0), 0);
    // Five points sit at i / 4, so the second is 0.25 squared, 0.0625, and the fourth 0.75
    // squared, 0.5625. These values are exact in binary, so plain equality holds.
    EXPECT_EQ(curve, (std::vector<double>{0.0, 0.0625, 0.25, 0.5625, 1.0}));
    // One point has no span from black to white. The 7.0 is a marker: it must survive both failing
    // calls.
    std::vector<double> single(1, 7.0);
    EXPECT_EQ(calculateNormalgammaCurve(single, 2.2), kToneCurveFailed);
    EXPECT_EQ(calculateSRGBgammaCurve(single), kToneCurveFailed);
    EXPECT_EQ(single[0], 7.0);
}

// Each value is (L[i] - L[0]) / L[255]. The divisor is not reduced by L[0], so the curve starts at
// 0 but ends short of 1: 1 - 0.5 / 500 = 0.999.
TEST(TargetToneCurves, DicomCurveIsDividedByItsUnshiftedLastLuminance) {
    ToneCurve curve{};
    ASSERT_EQ(calculateDICOMgammaCurve(curve, 500.0, 0.5), 0);
    const double first = Calculate_Lumi_Barten_Model(Calculate_JND_Barten_Model(0.5));
    const double last = Calculate_Lumi_Barten_Model(Calculate_JND_Barten_Model(500.0));
    EXPECT_EQ(curve.front(), 0.0);
    EXPECT_DOUBLE_EQ(curve.back(), 1.0 - first / last);  // about 0.999, not 1
    EXPECT_NEAR(curve.back(), 0.999, 1e-4);
    // DICOM_New_Index belongs to the latest DICOM curve, so it is read here before another call is
    // made.
    EXPECT_DOUBLE_EQ(curve[128], (Calculate_Lumi_Barten_Model(DICOM_New_Index[128]) - first) / last);
    EXPECT_DOUBLE_EQ(DICOM_New_Index.back(), Calculate_JND_Barten_Model(500.0));
    ToneCurve untouched = curve;
    // White equal to black is refused, and the curve from the earlier call must stay as it was.
    EXPECT_EQ(calculateDICOMgammaCurve(curve, 80.0, 80.0), kToneCurveFailed);
    EXPECT_EQ(curve, untouched);
}

// Lifting maps a plain value p to p * (white - black) + black and then divides by the lifted
// white. For the power curve that is 0.5 / 100 = 0.005 at the start and 1 at the end.
TEST(TargetToneCurves, LiftedCurvesStartAtTheBlackLevel) {
    ToneCurve curve{};
    ASSERT_EQ(calculateNormalgammaCurveWithTargetBlackBrightness(curve, 2.2, 100.0, 0.5, 0.0), 0);
    EXPECT_NEAR(curve[0], 0.005, 1e-12);
    EXPECT_DOUBLE_EQ(curve[255], 1.0);
    ASSERT_EQ(calculateBT1886gammaCurveWithTargetBlackBrightness(curve, 100.0, 0.5, 0.0), 0);
    EXPECT_NEAR(curve[0], 0.005, 1e-12);
    // The plain DICOM curve ends at 1 - L0/L255, so its lifted white t[255] lies below w.
    ToneCurve plainDicom{};
    ASSERT_EQ(calculateDICOMgammaCurve(plainDicom, 100.0, 0.5), 0);
    ASSERT_EQ(calculateDICOMgammaCurveWithTargetBlackBrightness(curve, 100.0, 0.5, 0.0), 0);
    // The plain curve ends near 0.995, so the lifted white is about 0.995 * 99.5 + 0.5 = 99.5
    // instead of 100, and the start is about 0.00503 instead of 0.005.
    EXPECT_NEAR(curve[0], 0.5 / (plainDicom[255] * 99.5 + 0.5), 1e-12);
    EXPECT_DOUBLE_EQ(curve[255], 1.0);
    ASSERT_EQ(calculateSRGBgammaCurveWithTargetBlackBrightness(curve, 100.0, 0.5, 0.25), 0);
    EXPECT_NEAR(curve[0], 0.25 / 100.0, 1e-12);
    // A lifted white of 0 gives no curve.
    EXPECT_EQ(calculateNormalgammaCurveWithTargetBlackBrightness(curve, 2.2, 0.0, 0.0, 0.0), kToneCurveFailed);
}

TEST(ReferenceGammaTables, HoldThePowerLawsToEightDecimals) {
    for (int k = 0; k < kReferenceGammaTableCount; ++k) {
        SCOPED_TRACE(k);
        const ToneCurve& table = referenceGammaTable(k);
        EXPECT_EQ(table[0], 0.0);
        EXPECT_EQ(table[255], 1.0);
        // Entry 51 is the sample because 51 / 255 is exactly 0.2. The tolerance is half a unit of
        // the eighth decimal, the largest error rounding can cause.
        EXPECT_NEAR(table[51], std::pow(0.2, referenceGammaExponent(k)), 5e-9);
        // Rounding again must change nothing, which shows that the table holds the rounded value
        // and not the full result of pow.
        EXPECT_EQ(table[51], std::round(table[51] * 1e8) / 1e8);
    }
}

TEST(ReferenceGammaTables, StandInTheirFixedOrderWithoutA15Table) {
    // The order is not sorted, and the position is what identifies a table: index 1 is 1.05 and
    // index 8 is 2.2.
    const double exponents[] = {1.0, 1.05, 1.77, 1.8, 1.9, 2.0, 2.1, 2.15, 2.2, 2.3, 2.4,
                                2.5, 2.57, 2.6, 1.2, 1.3, 1.6, 1.4, 1.65, 1.7, 2.7, 1.95};
    // This has to stop the test on a mismatch, since the loop below indexes the local list by the
    // same count.
    ASSERT_EQ(kReferenceGammaTableCount, 22);
    for (int k = 0; k < kReferenceGammaTableCount; ++k) {
        EXPECT_EQ(referenceGammaExponent(k), exponents[k]) << k;
    }
    // Gamma 1.5 has no table of its own: the table method takes 1.05, the curve method 2.2.
    EXPECT_EQ(&selectReferenceTableForTableMethod(15, 1), &referenceGammaTable(1));
    EXPECT_EQ(&selectReferenceTableForCurveMethod(15), &referenceGammaTable(8));
}

TEST(ReferenceGammaTables, TableMethodPicksByCodeAndScaler) {
    struct Case {
        std::int32_t code, scaler;
        double exponent;
    };
    // The scaler can change the table for one code: 18 gives 1.77 on scaler 5 but 1.8 on scaler 9.
    // Code 17 falls back to 2.2 although a 1.7 table exists.
    const Case cases[] = {{10, 1, 1.0},  {15, 1, 1.05},  {18, 5, 1.77}, {18, 9, 1.8},  {22, 9, 2.15},
                          {22, 5, 2.2},  {26, 21, 2.57}, {26, 13, 2.6}, {24, 1, 2.4}, {17, 1, 2.2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code * 100 + c.scaler);
        EXPECT_NEAR(selectReferenceTableForTableMethod(c.code, c.scaler)[51], std::pow(0.2, c.exponent), 5e-9);
    }
    // Code 30 leaves the power tables and yields the shared DICOM output table itself.
    EXPECT_EQ(&selectReferenceTableForTableMethod(30, 9), &DICOM_Out_Gamma);
}

TEST(ReferenceGammaTables, CurveMethodsPickByCode) {
    EXPECT_EQ(&selectReferenceTableForCurveMethod(23), &selectReferenceTableForTableMethod(23, 1));
    // Codes 10 and 15 have tables in the table method, yet here they end at 2.2 like 22 and 27.
    for (std::int32_t code : {10, 15, 22, 27}) {
        EXPECT_EQ(&selectReferenceTableForCurveMethod(code), &selectReferenceTableForTableMethod(22, 1));
    }
    EXPECT_EQ(&selectReferenceTableForCurveMethod(30), &DICOM_Out_Gamma);
}

TEST(ReferenceGammaTables, RealtekCurveMethodPicksByMonitorId) {
    struct Case {
        std::int32_t code, scaler, monitorId, extendedId;
        double exponent;
        bool overridesExponent;
    };
    // Monitor ids refine the choice: code 26 gives 2.4 on monitor 46 but 2.2 on monitor 39. The
    // extended id can decide too, as with 20 and code 22.
    const Case cases[] = {{18, 9, 1, 0, 1.9, false},  {21, 9, 17, 0, 1.65, false}, {22, 9, 0, 20, 1.6, false},
                          {24, 9, 46, 0, 2.3, true},  {26, 9, 46, 0, 2.4, true},   {26, 9, 39, 0, 2.2, false},
                          {25, 9, 3, 0, 2.5, false},  {18, 5, 1, 0, 1.8, false},   {15, 9, 1, 0, 1.05, false},
                          {10, 9, 1, 0, 1.0, false},  {12, 9, 1, 0, 2.2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code * 100 + c.monitorId);
        // The marker -1.0 shows whether the selector wrote the exponent; it does so only in the
        // two rows flagged as overriding.
        double exponent = -1.0;
        const ToneCurve& table = selectReferenceTableForRealtekCurveMethod(c.code, c.scaler, c.monitorId,
                                                                           c.extendedId, &exponent);
        EXPECT_NEAR(table[51], std::pow(0.2, c.exponent), 5e-9);
        EXPECT_EQ(exponent, c.overridesExponent ? c.exponent : -1.0);
    }
}
