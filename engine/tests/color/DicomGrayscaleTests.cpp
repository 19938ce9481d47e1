#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "color/DicomGrayscale.h"
#include "color/ToneCurveTables.h"

using namespace tintor;

namespace {

// DICOM PS3.14 Table B-1 (JND index, luminance in cd/m²).
struct GsdfPoint {
    int jnd;
    double luminance;
};
constexpr GsdfPoint kTableB1[] = {{1, 0.0500}, {2, 0.0547}, {512, 130.0653}, {1022, 3967.5470}, {1023, 3993.4040}};

}  // namespace

TEST(DicomGrayscale, LuminanceOfJndMatchesPublishedTable) {
    for (const GsdfPoint& point : kTableB1) {
        SCOPED_TRACE(point.jnd);
        EXPECT_NEAR(Calculate_Lumi_Barten_Model(point.jnd), point.luminance, 5e-5 * point.luminance + 5e-5);
    }
}

// The standard's j(L) is a fit of the inverse; it stays within 0.1 JND of the table.
TEST(DicomGrayscale, JndOfLuminanceMatchesPublishedTable) {
    for (const GsdfPoint& point : kTableB1) {
        SCOPED_TRACE(point.jnd);
        EXPECT_NEAR(Calculate_JND_Barten_Model(point.luminance), point.jnd, 0.1);
    }
}

TEST(DicomGrayscale, RoundTripReturnsLuminanceOverTheStandardRange) {
    for (double luminance = 0.05; luminance <= 4000.0; luminance *= 1.7) {
        SCOPED_TRACE(luminance);
        const double back = Calculate_Lumi_Barten_Model(Calculate_JND_Barten_Model(luminance));
        EXPECT_NEAR(back / luminance, 1.0, 3e-3);
    }
}

TEST(DicomGrayscale, JndIsLiftedAtZeroAndLoweredAbove1024) {
    EXPECT_EQ(Calculate_JND_Barten_Model(0.0), 1.0);
    EXPECT_EQ(Calculate_JND_Barten_Model(-0.01), 1.0);
    // Indices in (1023, 1024] come back unchanged; above 1024 they are lowered to 1023.
    const double justAbove1023 = Calculate_JND_Barten_Model(Calculate_Lumi_Barten_Model(1023.7));
    EXPECT_GT(justAbove1023, 1023.0);
    EXPECT_LE(justAbove1023, 1024.0);
    EXPECT_EQ(Calculate_JND_Barten_Model(Calculate_Lumi_Barten_Model(1025.0)), 1023.0);
    EXPECT_EQ(Calculate_Lumi_Barten_Model(0.0), 0.0);
}

TEST(DicomGrayscale, ContrastResponsePerJnd) {
    EXPECT_DOUBLE_EQ(Calculate_K_Delta(100.0, 110.0, 500.0, 502.0), 2.0 * 10.0 / (210.0 * 2.0));
    EXPECT_EQ(Calculate_K_Delta(100.0, 110.0, 500.0, 500.0), 0.0);
}

// The target is shifted by its first luminance and divided by the span that
// leaves, so it runs from exactly 0 to exactly 1. Between the published
// luminances of JND 2 and 512 the 256 points lie 2 JNDs apart; each point's
// luminance, brought back from the curve, is the standard's for its JND.
TEST(DicomTargetCurve, RunsFromZeroToExactlyOneOverEvenlySpacedJnds) {
    const GsdfPoint low = kTableB1[1];
    const GsdfPoint high = kTableB1[2];
    ASSERT_EQ(Kest_VEDU_Calculate_Target_DICOM_Curve(high.luminance, low.luminance), 0);
    EXPECT_NEAR(DICOM_New_Index.front(), low.jnd, 0.1);
    EXPECT_NEAR(DICOM_New_Index.back(), high.jnd, 0.1);
    EXPECT_EQ(DICOM_Out_Gamma.front(), 0.0);
    EXPECT_EQ(DICOM_Out_Gamma.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(DICOM_Out_Gamma.begin(), DICOM_Out_Gamma.end(), std::less<>()));
    const double lowest = Calculate_Lumi_Barten_Model(DICOM_New_Index.front());
    const double highest = Calculate_Lumi_Barten_Model(DICOM_New_Index.back());
    for (const int i : {0, 64, 128, 200, 255}) {
        SCOPED_TRACE(i);
        const double luminance = lowest + DICOM_Out_Gamma[i] * (highest - lowest);
        EXPECT_NEAR(luminance, Calculate_Lumi_Barten_Model(DICOM_New_Index[i]), 1e-9 * highest);
        EXPECT_NEAR(DICOM_New_Index[i], low.jnd + 2.0 * i, 0.15);
    }
    // 0.5 to 500 cd/m² ends at 1, not at 1 - L0/L255 (about 0.999).
    ASSERT_EQ(Kest_VEDU_Calculate_Target_DICOM_Curve(500.0, 0.5), 0);
    EXPECT_EQ(DICOM_Out_Gamma.back(), 1.0);
}

TEST(DicomTargetCurve, RefusesAMaximumNotAboveTheMinimumAndKeepsTheTarget) {
    ASSERT_EQ(Kest_VEDU_Calculate_Target_DICOM_Curve(300.0, 1.0), 0);
    const ToneCurve curve = DICOM_Out_Gamma;
    const ToneCurve indices = DICOM_New_Index;
    for (const auto& [maximum, minimum] : {std::pair{200.0, 200.0}, std::pair{1.0, 200.0}, std::pair{5000.0, 6000.0}}) {
        SCOPED_TRACE(maximum);
        EXPECT_EQ(Kest_VEDU_Calculate_Target_DICOM_Curve(maximum, minimum), kToneCurveFailed);
        EXPECT_EQ(DICOM_Out_Gamma, curve);
        EXPECT_EQ(DICOM_New_Index, indices);
    }
}
