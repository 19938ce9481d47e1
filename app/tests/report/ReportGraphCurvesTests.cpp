/*
 * Checks the numbers behind the tone and HDR graphs before anything is drawn. A stored gamma
 * becomes a code, the code selects a kind of target curve, and tonePlotValues combines that target
 * with the measured grey patches into two optional curves of plot heights by level. For HDR,
 * separate functions choose the full scale, filter the samples and select the series. Tests that
 * need a whole result start from gammaResult and change a few fields, so the remaining fields stay
 * valid.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "report/GraphAxes.h"
#include "values/GrayscaleFunction.h"
#include "report/HdrLuminanceImage.h"
#include "report/TonePlotValues.h"
#include "report/ToneTargetCurves.h"
#include "ReportFixtures.h"

namespace report = app::report;
using app::report::testing::gammaResult;
using app::report::testing::targetWithBlack;

namespace {

constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();

TEST(ReportGraphCurves, GammaCodesOfStoredTargets) {
    struct Case {
        float gamma;
        std::int32_t code;
        report::ToneTargetKind kind;
    };
    // The code is ten times the gamma as a whole number. 1.8F is stored slightly below 1.8, so
    // cutting off its exact tenfold value would give 17 instead of 18. Codes 30, 33 and 34 name
    // other curves and are not exponents.
    const Case cases[] = {
        {1.8F, 18, report::ToneTargetKind::PowerLaw}, {2.6F, 26, report::ToneTargetKind::PowerLaw},
        {2.2F, 22, report::ToneTargetKind::PowerLaw}, {2.7F, 27, report::ToneTargetKind::PowerLaw},
        {1.0F, 10, report::ToneTargetKind::PowerLaw}, {3.0F, 30, report::ToneTargetKind::Dicom},
        {3.3F, 33, report::ToneTargetKind::Srgb},     {3.4F, 34, report::ToneTargetKind::Bt1886},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.gamma);
        EXPECT_EQ(report::gammaCode(entry.gamma), entry.code);
        EXPECT_EQ(report::toneTargetKind(report::gammaCode(entry.gamma)), entry.kind);
    }
    // NaN has no integer value, so it is given the code 0.
    EXPECT_EQ(report::gammaCode(std::numeric_limits<float>::quiet_NaN()), 0);
}

// ITU-R BT.1886 Annex 1: with a black of 0 the EOTF is the pure power 2.4.
TEST(ReportGraphCurves, Bt1886WithoutBlackIsThePower24) {
    // The curve is relative to the peak, so the peak of 100 does not appear in the expected
    // values: level 128 gives (128/255)^2.4 = 0.191.
    const std::optional<report::LevelCurve> curve = report::bt1886Curve(100.0, 0.0);
    ASSERT_TRUE(curve);
    for (const int level : {0, 1, 64, 128, 200, 255}) {
        EXPECT_NEAR((*curve)[static_cast<std::size_t>(level)], std::pow(level / 255.0, 2.4), 1e-12) << level;
    }
}

TEST(ReportGraphCurves, Bt1886StartsAtTheContrastRatio) {
    const std::optional<report::LevelCurve> curve = report::bt1886Curve(200.0, 0.5);
    ASSERT_TRUE(curve);
    // Level 0 shows the black itself as a share of the white: 0.5 / 200 = 0.0025.
    EXPECT_NEAR(curve->front(), 0.5 / 200.0, 1e-12);
    EXPECT_DOUBLE_EQ(curve->back(), 1.0);
}

TEST(ReportGraphCurves, Bt1886WithoutShapeIsRefused) {
    // BT.1886 divides by the difference between the 2.4th roots of white and black, which is 0
    // when they are equal; a negative black has no real root.
    EXPECT_FALSE(report::bt1886Curve(100.0, 100.0));   // white equal to black
    EXPECT_FALSE(report::bt1886Curve(100.0, -0.1));    // negative black
    EXPECT_FALSE(report::bt1886Curve(0.0, 0.0));       // zero peak
    EXPECT_FALSE(report::bt1886Curve(kNotANumber, 0.1));
}

// IEC 61966-2-1 values at levels 10 and 11, with the 0.03928 threshold.
TEST(ReportGraphCurves, SrgbKeepsTheOldThreshold) {
    const report::LevelCurve curve = report::srgbCurve();
    // The tolerance is tight enough to tell the two parts apart: the power part would give about
    // 0.0030345 here.
    EXPECT_NEAR(curve[10], 0.0030353, 5e-8);  // 10/255 = 0.039216 lies below 0.03928: linear part
    EXPECT_NEAR(curve[11], 0.003347, 2e-6);   // power part
    EXPECT_DOUBLE_EQ(curve[255], 1.0);
}

// DICOM PS3.14 Table B-1: JND index 1 is 0.0500 cd/m2, index 1023 is 3993.4 cd/m2.
TEST(ReportGraphCurves, DicomTargetSpansThePublishedGrayscaleTable) {
    auto result = gammaResult();
    // A gamma of 3.0 selects the DICOM target, whose range comes from the two brightness fields
    // below and not from the target brightness.
    result->fTargetGamma = 3.0F;
    result->d_DICOM_Min_Brightness = 0.05;
    result->d_DICOM_Max_Brightness = 3993.4;
    const report::TonePlot plot = report::tonePlotValues(*result, targetWithBlack(0.0), true);
    ASSERT_TRUE(plot.target);
    EXPECT_EQ(plot.target->front(), 170);  // 100 log10(50) = 169.9
    EXPECT_EQ(plot.target->back(), 660);   // 100 log10(3993400) = 660.1
    EXPECT_NEAR(app::values::luminanceOfJndIndex(1.0), 0.0500, 0.0005);
    EXPECT_NEAR(app::values::luminanceOfJndIndex(1023.0), 3993.4, 1.0);
}

TEST(ReportGraphCurves, LogarithmicValuesOfLuminances) {
    struct Case {
        double luminance;
        std::int32_t value;
    };
    // From 1 cd/m2 up the samples follow 100 log10(1000 L), which gives 300 at 1 and 600 at 1000.
    // The low end departs from it: 0.001 gives 1 instead of 0, and 0.0015 gives 1 instead of 17.6.
    // Negative values and NaN count as 0.
    const Case cases[] = {{0.0005, 0}, {0.0015, 1}, {0.001, 1}, {1.0, 300}, {1000.0, 600},
                          {-2.0, 0},   {kNotANumber, 0}};
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.luminance);
        EXPECT_EQ(report::logarithmicPlotValue(entry.luminance), entry.value);
    }
    EXPECT_EQ(report::axes::dicomY(report::logarithmicPlotValue(1.0)), 389);
}

TEST(ReportGraphCurves, GreyPatchLevelsAreTruncated) {
    const std::array<std::int32_t, 21> levels = report::greyPatchLevels();
    // A level is patch * 255 / 20 in whole numbers: patch 1 gives 12.75, cut to 12, and patch 19
    // gives 242.25, cut to 242.
    EXPECT_EQ(levels[0], 0);
    EXPECT_EQ(levels[1], 12);
    EXPECT_EQ(levels[2], 25);
    EXPECT_EQ(levels[19], 242);
    EXPECT_EQ(levels[20], 255);
}

TEST(ReportGraphCurves, LinearFormPlotsLevel255As1024) {
    auto result = gammaResult();
    const report::TonePlot plot = report::tonePlotValues(*result, targetWithBlack(0.0), false);
    ASSERT_TRUE(plot.measured);
    ASSERT_TRUE(plot.target);
    EXPECT_EQ(plot.measured->back(), 1024);
    EXPECT_EQ(plot.target->back(), 1024);
    // Level 13 lies between the patches at 12 and 25, and 0 stands for a level without a point.
    EXPECT_EQ((*plot.measured)[13], 0);  // only grey-patch levels have measured points
    // A gamma 2.2 result on a gamma 2.2 target: the two curves meet at the patches.
    EXPECT_NEAR((*plot.measured)[127], (*plot.target)[127], 1);
}

// A "Max" target (1000) takes the measured white as BT.1886's white: the curve
// is the one of a target set to the measured white.
TEST(ReportGraphCurves, Bt1886ForMaxTargetUsesTheMeasuredWhite) {
    auto maxResult = gammaResult();
    maxResult->fTargetGamma = 3.4F;
    maxResult->fTargetBrightness = 1000;
    maxResult->fResultBrightness = 250.0F;
    auto fixedResult = gammaResult();
    fixedResult->fTargetGamma = 3.4F;
    fixedResult->fTargetBrightness = 250;
    fixedResult->fResultBrightness = 250.0F;
    // The black of 0.5 makes the white matter: against 250 it is a share of 0.002, against 1000
    // only 0.0005, so a curve built on the wrong white would differ.
    const MainViewData target = targetWithBlack(0.5);
    const report::TonePlot maxPlot = report::tonePlotValues(*maxResult, target, false);
    const report::TonePlot fixedPlot = report::tonePlotValues(*fixedResult, target, false);
    ASSERT_TRUE(maxPlot.target);
    ASSERT_TRUE(fixedPlot.target);
    EXPECT_EQ(*maxPlot.target, *fixedPlot.target);
}

// Inputs the product divides by unchecked: each leaves out only what it breaks.
TEST(ReportGraphCurves, DegenerateInputsLeaveOutTheAffectedCurve) {
    struct Case {
        std::string name;
        void (*change)(ValidationResultInfo&, MainViewData&);
        bool hasTarget;
        bool hasMeasured;
    };
    // The measured curve is divided by patch 20, the target by its own peak or white, so breaking
    // one divisor leaves the other curve intact. The starting result is a valid gamma 2.2 one, and
    // a case breaks a single input of it, besides selecting BT.1886 where that is needed.
    const Case cases[] = {
        {"zero measured white", [](ValidationResultInfo& r, MainViewData&) { r.fGray_Y[20] = 0.0F; }, true, false},
        {"measured white not a number",
         [](ValidationResultInfo& r, MainViewData&) { r.fGray_Y[20] = std::numeric_limits<float>::quiet_NaN(); },
         true, false},
        {"zero peak", [](ValidationResultInfo& r, MainViewData&) { r.fTargetBrightness = 0; }, false, true},
        {"Max target with no measured white",
         [](ValidationResultInfo& r, MainViewData&) {
             // 1000 makes the target use the measured white, which is then not a number.
             r.fTargetBrightness = 1000;
             r.fResultBrightness = std::numeric_limits<float>::quiet_NaN();
         },
         false, true},
        {"BT.1886 with white equal to black",
         [](ValidationResultInfo& r, MainViewData& t) {
             // The black equals the target brightness of 120 set by gammaResult, so white and
             // black coincide.
             r.fTargetGamma = 3.4F;
             t.dTargetBlackBrightness = 120.0;
         },
         false, true},
        {"BT.1886 with negative black",
         [](ValidationResultInfo& r, MainViewData& t) {
             r.fTargetGamma = 3.4F;
             t.dTargetBlackBrightness = -1.0;
         },
         false, true},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Result and target are built anew for every case, so one change cannot leak into the
        // next.
        auto result = gammaResult();
        MainViewData target = targetWithBlack(0.0);
        entry.change(*result, target);
        const report::TonePlot plot = report::tonePlotValues(*result, target, false);
        EXPECT_EQ(plot.target.has_value(), entry.hasTarget);
        EXPECT_EQ(plot.measured.has_value(), entry.hasMeasured);
    }
}

TEST(ReportGraphCurves, MeasuredSampleThatIsNotANumberIsSkipped) {
    auto result = gammaResult();
    result->fGray_Y[10] = std::numeric_limits<float>::quiet_NaN();
    const report::TonePlot plot = report::tonePlotValues(*result, targetWithBlack(0.0), false);
    ASSERT_TRUE(plot.measured);
    // Patch 10 falls on level 127 and is left without a point; patch 11, on level 140, keeps its
    // own.
    EXPECT_EQ((*plot.measured)[127], 0);
    EXPECT_GT((*plot.measured)[140], 0);
}

TEST(ReportGraphCurves, HdrFullScales) {
    struct Case {
        std::string name;
        std::int32_t target;
        float measured;
        std::int32_t fullScale;
    };
    // A target of 400 or 600 fixes the scale whatever was measured. Otherwise the measured peak is
    // cut to a whole number and raised to the next hundred, with 200 as the least: 900.9 becomes
    // 900 and stays there, while 901 goes up to 1000. A peak that is not a number also gives 200.
    const Case cases[] = {
        {"target 400 whatever was measured", 400, 950.0F, 400},
        {"target 600", 600, 100.0F, 600},
        {"target 450, measured 450.7", 450, 450.7F, 500},
        {"measured 900.9", 1000, 900.9F, 900},
        {"measured 901", 1000, 901.0F, 1000},
        {"measured 150", 1000, 150.0F, 200},
        {"measured 200", 0, 200.0F, 200},
        {"measured not a number", 0, std::numeric_limits<float>::quiet_NaN(), 200},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        ValidationResultInfo result;
        result.fResultBrightness = entry.measured;
        EXPECT_EQ(report::hdrFullScale(entry.target, report::measuredPeakOf(result)), entry.fullScale);
    }
}

TEST(ReportGraphCurves, HdrSamplesBelowAThousandthAreSkipped) {
    double luminances[33] = {};
    luminances[0] = 0.0009;
    luminances[1] = 0.0011;
    luminances[2] = kNotANumber;
    luminances[3] = -0.5;
    luminances[4] = 450.0;
    // A negative luminance such as -0.5 is kept although it is less than 0.001, so a plain
    // less-than test would not do. The entries left at 0 are skipped.
    const report::HdrSamples samples = report::hdrSamples(luminances);
    EXPECT_FALSE(samples[0]);
    EXPECT_EQ(samples[1], 0.0011);
    EXPECT_FALSE(samples[2]);
    EXPECT_EQ(samples[3], -0.5);
    EXPECT_EQ(samples[4], 450.0);
    EXPECT_FALSE(samples[32]);
}

TEST(ReportGraphCurves, HdrSeriesOutsideTheFiveIsRefused) {
    ValidationResultInfo result;
    // Addresses are compared, since hdrSeries returns a pointer into the result; the result has to
    // outlive it.
    EXPECT_EQ(report::hdrSeries(result, {true, 4, true}), &result.HDR_PQ_Clipping_Result[4]);
    EXPECT_EQ(report::hdrSeries(result, {true, 0, false}), &result.HDR_PQ_Signal_Result[0]);
    // HLG has a single series, so the index is ignored there and even 9 is accepted.
    EXPECT_EQ(report::hdrSeries(result, {false, 9, false}), &result.HDR_HLG_Result);
    EXPECT_EQ(report::hdrSeries(result, {true, 5, true}), nullptr);
    EXPECT_EQ(report::hdrSeries(result, {true, -1, false}), nullptr);
}

}  // namespace
