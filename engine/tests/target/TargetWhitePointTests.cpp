/*
 * Exercises the calculation that publishes a target white as g_targetWhite_X and g_targetWhite_Y.
 * Each test sets the scripted monitor readings or the DICOM range it needs, runs one of the two
 * entry points, then checks the return code, the globals, the patches shown and the tone tables.
 * Expected chromaticities and HLG light come from formulas written out here, so they do not depend
 * on the engine's own code. The white stays unpublished when a reading, the temperature, the
 * primaries or the tone table fails.
 */
#include <algorithm>
#include <cmath>

#include "TargetTest.h"
#include "color/ColorTemperature.h"
#include "color/ToneCurveTables.h"
#include "target/TargetWhitePoint.h"

namespace {

using namespace tintor;

// CIE daylight locus (CIE 15), 4000 K to 7000 K.
std::pair<double, double> daylightLocus(double t) {
    const double x = -4.6070e9 / (t * t * t) + 2.9678e6 / (t * t) + 0.09911e3 / t + 0.244063;
    return {x, -3.0 * x * x + 2.870 * x - 0.275};
}

// Normalised display light of an HLG signal on a black-free display (ITU-R BT.2100).
double hlgDisplayLight(double signal, double systemGamma) {
    const double a = 0.17883277, b = 0.28466892, c = 0.55991073;
    // The two branches meet at a signal of 0.5: the square gives 0.25 / 3 = 1/12, and the
    // exponential gives about (0.7153 + 0.2847) / 12, the same value. A signal of 1 gives a scene
    // light of 1.
    const double scene = signal <= 0.5 ? signal * signal / 3.0 : (std::exp((signal - c) / a) + b) / 12.0;
    return std::pow(scene, systemGamma);
}

class TargetWhitePoint : public TargetTest {
protected:
    // The defaults leave only the colour space and the temperature to a test. A gamma of 2.2
    // prepares none of the three tone tables, so tests of the white alone leave them as they were.
    std::int32_t calculate(std::int32_t id, double temperature, double gamma = 2.2, float systemGamma = 1.0F) {
        stColorSpace space;
        space.iColorSpace = id;
        return Kest_VEDU_Calculate_TargetWhitePoint(space, {}, temperature, gamma, 100.0, systemGamma);
    }
};

TEST_F(TargetWhitePoint, PublishesTheChromaticityOfTheTemperatureWhateverThePrimaries) {
    struct Case {
        std::int32_t id;
        double temperature, x, y;
    };
    const auto locus = daylightLocus(6501.0);
    // 6500 K and 6504 K both have to give the rounded D65 white, and 5000 K the rounded D50 white,
    // instead of the locus value. 6501 K gets no such rounding and lands on the locus, at x of
    // about 0.31276.
    const Case cases[] = {{1, 6500.0, 0.3127, 0.329},   {2, 6504.0, 0.3127, 0.329},
                          {5, 5000.0, 0.3457, 0.3585},  {6, 6500.0, 0.3127, 0.329},
                          {8, 5000.0, 0.3457, 0.3585},  {11, 6501.0, locus.first, locus.second}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_EQ(calculate(c.id, c.temperature), 0);
        EXPECT_NEAR(g_targetWhite_X, c.x, 1e-12);
        EXPECT_NEAR(g_targetWhite_Y, c.y, 1e-12);
    }
    // This reads what the last case published, so the 6501 K row has to stay at the end of the
    // table.
    EXPECT_NE(g_targetWhite_X, 0.3127);  // 6501 K is not D65
    EXPECT_TRUE(patchesShown().empty());
}

TEST_F(TargetWhitePoint, MeasuresThePrimariesOnlyWhereTheIdLeavesThemToThePanel) {
    struct Case {
        stColorSpace space;
        bool measured;
    };
    // Id 3 is measured only while its six coordinates are zero; with primaries filled in it uses
    // those. Id 4 is measured even when coordinates are given, and so are 0, 12 and -1.
    const Case cases[] = {{{3, 0, 0, 0, 0, 0, 0}, true},           {{4, 0.64, 0.33, 0.3, 0.6, 0.15, 0.06}, true},
                          {{0}, true},                              {{12}, true},
                          {{-1}, true},                             {{3, 0.64, 0.33, 0.3, 0.6, 0.15, 0.06}, false},
                          {{1}, false},                             {{6}, false},
                          {{11}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.space.iColorSpace);
        // Patches from the case before would otherwise count for this one, and the readings are
        // replaced because a case that measures nothing leaves its three unused.
        monitor.hostPatches.clear();
        const auto readings = bt709PrimaryReadings();
        monitor.readings.assign(readings.begin(), readings.end());
        ASSERT_EQ(Kest_VEDU_Calculate_TargetWhitePoint(c.space, {}, 6500.0, 2.2, 100.0, 1.0F), 0);
        EXPECT_NEAR(g_targetWhite_X, 0.3127, 1e-12);
        if (c.measured) {
            EXPECT_EQ(patchesShown(), (std::vector<std::array<int, 3>>{kRed, kGreen, kBlue}));
        } else {
            EXPECT_TRUE(patchesShown().empty());
        }
    }
}

TEST_F(TargetWhitePoint, AFailedGreenReadingStopsWithNothingPublished) {
    // The blue reading is good, so the failure can come only from green; blue must not even be
    // shown.
    monitor.readings = {bt709PrimaryReadings()[0], kFailedReading, bt709PrimaryReadings()[2]};
    EXPECT_EQ(calculate(4, 6500.0), kTargetWhitePointFailed);
    EXPECT_EQ(patchesShown(), (std::vector<std::array<int, 3>>{kRed, kGreen}));
    EXPECT_EQ(g_targetWhite_X, kUnpublished);
    EXPECT_EQ(g_targetWhite_Y, kUnpublished);
}

TEST_F(TargetWhitePoint, TargetsWithoutAWhitePublishNothing) {
    // A temperature off the daylight locus, and custom primaries on one point.
    EXPECT_EQ(calculate(1, 2700.0), kColorTemperatureOutOfRange);
    // Id 3 with coordinates filled in skips the measurement, so the failure comes from the
    // primaries themselves: three equal points span no triangle.
    stColorSpace collinear{3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3};
    EXPECT_EQ(Kest_VEDU_Calculate_TargetWhitePoint(collinear, {}, 6500.0, 2.2, 100.0, 1.0F),
              kTargetWhitePointFailed);
    // Value initialisation makes the curve zero at every point, so it has no white level to work
    // with.
    ToneCurve dark{};
    EXPECT_EQ(Kest_VEDU_Calculate_TargetWhitePointWithTargetGammaCurve({1}, dark, {}, 6500.0, 2.2, 100.0),
              kTargetWhitePointFailed);
    EXPECT_EQ(g_targetWhite_X, kUnpublished);
    EXPECT_EQ(g_targetWhite_Y, kUnpublished);
}

TEST_F(TargetWhitePoint, PreparesTheToneTableOfTheGammaCode) {
    g_b_DICOM_Bright_Max = 250.0;
    g_b_DICOM_Bright_Min = 0.5;
    // A normalised table holds no negative value, so an entry still at -1 shows that the call left
    // that table alone.
    const auto poison = [] {
        DICOM_Out_Gamma.fill(-1.0);
        Advanced_Out_Gamma.fill(-1.0);
        HDR_Out_Gamma.fill(-1.0);
    };
    poison();
    ASSERT_EQ(calculate(1, 6500.0, 2.2), 0);
    // 2.98 is the near miss: with 0.01 added it stays below 3.0, while 2.99 reaches it.
    ASSERT_EQ(calculate(1, 6500.0, 2.98), 0);
    EXPECT_EQ(DICOM_Out_Gamma[128], -1.0);
    EXPECT_EQ(Advanced_Out_Gamma[128], -1.0);
    EXPECT_EQ(HDR_Out_Gamma[128], -1.0);

    ASSERT_EQ(calculate(1, 6500.0, 2.99), 0);  // 2.99 + 0.01 gives the DICOM code
    // The black level is taken off before the division, so 0.5 cd/m² becomes 0 and 250 cd/m²
    // becomes 1.
    EXPECT_EQ(DICOM_Out_Gamma[0], 0.0);
    EXPECT_EQ(DICOM_Out_Gamma[255], 1.0);  // divided by the luminance span
    EXPECT_GT(DICOM_Out_Gamma[128], 0.0);

    ASSERT_EQ(calculate(1, 6500.0, 3.3), 0);
    // Code 3.3 selects the sRGB curve. Entry 128 is on its power segment: 128 / 255 = 0.502 gives
    // about 0.216.
    EXPECT_NEAR(Advanced_Out_Gamma[128], std::pow((128.0 / 255.0 + 0.055) / 1.055, 2.4), 1e-12);
    ASSERT_EQ(calculate(1, 6500.0, 3.4), 0);  // BT.1886 on a zero black is the 2.4 power law
    EXPECT_NEAR(Advanced_Out_Gamma[64], std::pow(64.0 / 255.0, 2.4), 1e-12);

    // The twin with its own curve prepares the DICOM table only.
    poison();
    ToneCurve linear{};
    // The curve needs light in it, as an all-zero one is refused before any table matters.
    for (int i = 0; i < kToneCurvePoints; ++i) linear[i] = i / 255.0;
    ASSERT_EQ(Kest_VEDU_Calculate_TargetWhitePointWithTargetGammaCurve({1}, linear, {}, 6500.0, 3.3, 100.0), 0);
    EXPECT_EQ(Advanced_Out_Gamma[128], -1.0);
    ASSERT_EQ(Kest_VEDU_Calculate_TargetWhitePointWithTargetGammaCurve({1}, linear, {}, 6500.0, 3.0, 100.0), 0);
    EXPECT_EQ(DICOM_Out_Gamma[255], 1.0);
    EXPECT_NEAR(g_targetWhite_X, 0.3127, 1e-12);
}

TEST_F(TargetWhitePoint, AnUnbuildableDicomCurvePublishesNothing) {
    // With both ends at zero the luminance span is zero and the curve cannot be normalised. The
    // 6500 K white is valid by itself, so the tone table's failure is what holds back the
    // publication.
    g_b_DICOM_Bright_Max = 0.0;
    g_b_DICOM_Bright_Min = 0.0;
    EXPECT_EQ(calculate(1, 6500.0, 3.0), kToneCurveFailed);
    EXPECT_EQ(g_targetWhite_X, kUnpublished);
}

TEST_F(TargetWhitePoint, HlgSystemGammaFollowsThePeakWhenAsked) {
    stColorSpace space{1};
    struct Case {
        float requested;
        double expected;
    };
    // A request of 100 stands for "derive it from the peak", and a 1000 cd/m² peak gives 1.2. A
    // request of 1 is used as it is.
    for (const Case c : {Case{100.0F, 1.2}, Case{1.0F, 1.0}}) {
        SCOPED_TRACE(c.requested);
        ASSERT_EQ(Kest_VEDU_Calculate_TargetWhitePoint(space, {}, 6500.0, 3.2, 1000.0, c.requested), 0);
        for (const int j : {16, 64, 128, 200, 254}) {
            // Entry j stands for the 10-bit code 4 * j. Entry 128 is code 512, a signal of 0.5005,
            // just inside the exponential branch.
            EXPECT_NEAR(HDR_Out_Gamma[j], hlgDisplayLight(4.0 * j / 1023.0, c.expected), 1e-7) << j;
        }
        // The last entry is exactly 1, although code 1020 would give only about 0.98 by the
        // formula, which is why the loop stops at 254.
        EXPECT_DOUBLE_EQ(HDR_Out_Gamma[255], 1.0);
    }
}

}  // namespace
