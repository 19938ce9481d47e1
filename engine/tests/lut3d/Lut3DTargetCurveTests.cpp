/*
 * Checks which tone curve a gamma code selects and into which global table it is built. The
 * returned pointer is compared with the table's address or contents, because the colour
 * conversions read the tables and not the pointer. The tables and the DICOM luminances outlive a
 * test, so the tests that read a table overwrite it first. The last tests cover the check that
 * accepts a curve and the panel ids with native curves.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "color/ToneCurveTables.h"
#include "frame/RunGlobals.h"
#include "lut3d/Lut3DPanelModel.h"
#include "lut3d/Lut3DTargetCurve.h"

namespace {

using namespace tintor;

// IEC 61966-2-1 decoding with the 0.03928 threshold.
double srgb(double v) { return v < 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }

// The code is ten times the gamma with the fraction dropped, so 2.15 becomes 21 and gives the
// curve of 2.1.
TEST(Lut3DTargetCurve, TheGammaCodeChoosesTheCurveAndTheTableTheConversionsRead) {
    struct Case {
        double gamma;
        const ToneCurve* table;
        double at128;  // the curve at code 128
    };
    const double v = 128.0 / 255.0;
    const Case cases[] = {
        {2.2, &Advanced_Out_Gamma, std::pow(v, 2.2)},
        {2.15, &Advanced_Out_Gamma, std::pow(v, 2.1)},  // the code is 21: the curve of 2.1
        {1.8, &Advanced_Out_Gamma, std::pow(v, 1.8)},
        {3.3, &Advanced_Out_Gamma, srgb(v)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("gamma " + std::to_string(c.gamma));
        // A table the call left alone would still hold -1 and fail both value checks.
        Advanced_Out_Gamma.fill(-1.0);
        const ToneCurve* curve = prepareLut3DTargetCurve(c.gamma, 120.0, 100.0F);
        ASSERT_EQ(curve, c.table);
        EXPECT_NEAR((*curve)[128], c.at128, 1e-12);
        EXPECT_EQ((*curve)[255], 1.0);
    }
}

TEST(Lut3DTargetCurve, DicomIsBuiltIntoTheTableTheConversionReads) {
    g_b_DICOM_Bright_Max = 200.0;
    g_b_DICOM_Bright_Min = 0.5;
    DICOM_Out_Gamma.fill(0.25);
    const ToneCurve* curve = prepareLut3DTargetCurve(3.0, 200.0, 100.0F);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(DICOM_Out_Gamma[0], 0.0);
    EXPECT_EQ(DICOM_Out_Gamma[255], 1.0);  // divided by the luminance span
    EXPECT_EQ(*curve, DICOM_Out_Gamma);

    // Maximum and minimum are now both 0.5, so the span to divide by would be 0.
    g_b_DICOM_Bright_Max = 0.5;  // no range between the luminances: no curve
    EXPECT_EQ(prepareLut3DTargetCurve(3.0, 200.0, 100.0F), nullptr);
}

TEST(Lut3DTargetCurve, HdrTakesThePreparedCurveAndNeverAPowerOfOneHundred) {
    // A table of zeros counts as not prepared, so code 100 has nothing to return.
    HDR_Out_Gamma.fill(0.0);
    EXPECT_EQ(prepareLut3DTargetCurve(100.0, 600.0, 100.0F), nullptr) << "nothing prepared";
    for (const std::int32_t option : {2, 1, 3}) {
        SCOPED_TRACE("HDR option " + std::to_string(option));
        ASSERT_TRUE(prepareHdrTargetCurve(option, 600.0, 100.0F));
        const ToneCurve* curve = prepareLut3DTargetCurve(100.0, 600.0, 100.0F);
        ASSERT_EQ(curve, &HDR_Out_Gamma);
        EXPECT_GT((*curve)[128], 1e-3) << "a power of 100 would be about 0 here";
        EXPECT_EQ((*curve)[255], 1.0);
    }
    // The refused option must also drop the curve that option 3 left behind, or the next call
    // would still return it.
    EXPECT_FALSE(prepareHdrTargetCurve(0, 600.0, 100.0F)) << "an SDR run has no HDR curve";
    EXPECT_EQ(prepareLut3DTargetCurve(100.0, 600.0, 100.0F), nullptr);

    ASSERT_TRUE(prepareHdrTargetCurve(2, 1000.0, 100.0F));
    const ToneCurve hlg = HDR_Out_Gamma;
    // Clearing the table shows that code 3.2 builds the curve itself, whereas code 100 needs it
    // prepared beforehand.
    HDR_Out_Gamma.fill(0.0);
    ASSERT_EQ(prepareLut3DTargetCurve(3.2, 1000.0, 100.0F), &HDR_Out_Gamma);
    EXPECT_EQ(HDR_Out_Gamma, hlg) << "the HLG option and the HLG code build one curve";
}

TEST(Lut3DTargetCurve, CodesWithoutACurveAreRefused) {
    for (const double gamma : {0.05, -2.2, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(prepareLut3DTargetCurve(gamma, 120.0, 100.0F), nullptr) << gamma;
    }
    EXPECT_EQ(prepareLut3DTargetCurve(3.4, 0.0, 100.0F), nullptr) << "BT.1886 needs a white above black";
}

TEST(Lut3DTargetCurve, AToneCurveIsFiniteRisingAndEndsAboveZero) {
    ToneCurve curve{};
    for (int i = 0; i < kToneCurvePoints; ++i) curve[i] = i / 255.0;
    EXPECT_TRUE(isToneCurve(curve));
    ToneCurve falling = curve;
    // Entry 99 is about 0.388, so 0.1 at entry 100 breaks the rise.
    falling[100] = 0.1;
    ToneCurve beyond = curve;
    // Still rising, but above the full-scale value of 1.
    beyond[255] = 1.5;
    ToneCurve notANumber = curve;
    notANumber[7] = std::numeric_limits<double>::quiet_NaN();
    for (const ToneCurve& bad : {falling, beyond, notANumber, ToneCurve{}}) EXPECT_FALSE(isToneCurve(bad));
}

TEST(Lut3DPanelModel, OnlyTheListedExtendedIdsUseTheNativeCurves) {
    for (const std::uint32_t id : {59U, 60U, 79U, 80U, 81U, 82U, 83U, 84U}) {
        EXPECT_TRUE(usesPanelNativeCurves(true, id)) << id;
        EXPECT_FALSE(usesPanelNativeCurves(false, id)) << id;
    }
    // These are the neighbours just outside the ranges 59 to 60 and 79 to 84, plus 0.
    for (const std::uint32_t id : {0U, 58U, 61U, 78U, 85U}) EXPECT_FALSE(usesPanelNativeCurves(true, id)) << id;
}

}  // namespace
