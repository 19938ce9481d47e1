/*
 * Renders the tone, chromaticity and HDR graphs in full and looks for curve colours at the pixels
 * where the data should land. Positions come from the same axis mappings the artwork is checked
 * against, or from worked numbers, and are given y-up unless a QRect or pixelColor is used. Curves
 * are told apart by colour, green for the target and red for the measurement. Where a test expects
 * something to be absent, most also draw or probe a counterpart that is present.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "report/ChromaticityChartImage.h"
#include "report/GraphAxes.h"
#include "report/GraphCurves.h"
#include "report/HdrLuminanceImage.h"
#include "report/ReportFont.h"
#include "report/TonePlotValues.h"
#include "report/ToneResponseImage.h"
#include "PixelProbes.h"
#include "ReportFixtures.h"

namespace report = app::report;
namespace axes = app::report::axes;
using namespace app::report::testing;

namespace {

const QColor kTargetGreen(50, 230, 50);
const QColor kMeasuredRed(255, 0, 0);

// The margin of 40 also accepts pixels blended slightly with the background.
bool isTargetGreen(QColor color) {
    return isNear(color, kTargetGreen, 40);
}

// Grey patches that follow gamma 1.8 against a gamma 2.2 target, so the two curves lie apart.
std::unique_ptr<ValidationResultInfo> gamma18Result() {
    auto result = gammaResult();
    for (int patch = 0; patch < 21; ++patch) {
        // The inner division is in whole numbers, so patch 10 is computed for level 127, the level
        // it is plotted at, and not for 127.5.
        result->fGray_Y[patch] = static_cast<float>(120.0 * std::pow((patch * 255 / 20) / 255.0, 1.8));
    }
    return result;
}

// Level and value must both have a pixel, since the optionals are dereferenced unchecked.
QPoint tonePixel(std::int32_t level, std::int32_t value) {
    return {*axes::toneX(level), *axes::toneY(value)};
}

TEST(ReportGraphTone, DrawsTargetInGreenAndMeasuredPointsInRed) {
    const auto result = gamma18Result();
    const MainViewData target = targetWithBlack(0.0);
    const QImage image = report::toneResponseImage(*result, target, false);
    // The size is asserted first because the probes below assume the full picture.
    ASSERT_EQ(image.size(), QSize(1379, 850));

    // Level 64 is no grey patch: only the target runs there. 1024 (64/255)^2.2 = 49.3.
    EXPECT_TRUE(hasColorNear(image, tonePixel(64, 49), kTargetGreen));
    // Level 127 is a patch: 1024 (127/255)^1.8 = 291.0.
    EXPECT_TRUE(hasColorNear(image, tonePixel(127, 291), kMeasuredRed));
    // Level 255 of both curves plots as 1024, at pixel height 739; the measured curve lies on top.
    EXPECT_TRUE(hasColorNear(image, tonePixel(255, 1024), kMeasuredRed));
}

TEST(ReportGraphTone, DicomFormPlotsOneCandelaAtHeight389) {
    auto result = gammaResult();
    result->fTargetGamma = 3.0F;
    result->d_DICOM_Min_Brightness = 0.5;
    result->d_DICOM_Max_Brightness = 400.0;
    // 1 cd/m2 has the logarithmic value 300, which the DICOM axis puts at height 389.
    result->fGray_Y[10] = 1.0F;  // level 127
    const QImage image = report::toneResponseImage(*result, targetWithBlack(0.0), true);
    EXPECT_TRUE(hasColorNear(image, QPoint(*axes::toneX(127), 389), kMeasuredRed));
    // The DICOM target starts at 100 log10(500) = 269.9, rounded 270.
    EXPECT_TRUE(hasColorNear(image, QPoint(*axes::toneX(0) + 2, *axes::dicomY(270)), kTargetGreen));
}

TEST(ReportGraphTone, DegenerateTargetDrawsNoCurve) {
    auto result = gamma18Result();
    const QImage drawn = report::toneResponseImage(*result, targetWithBlack(0.0), false);
    // This count shows that the green is found when a target is drawn, so the 0 expected below
    // carries meaning.
    EXPECT_GT(countPixels(drawn, drawn.rect(), isTargetGreen), 100);

    result->fTargetBrightness = 0;  // zero peak
    const QImage degenerate = report::toneResponseImage(*result, targetWithBlack(0.0), false);
    EXPECT_EQ(countPixels(degenerate, degenerate.rect(), isTargetGreen), 0);
    // The measured curve is scaled by its own white and does not need the target's peak.
    EXPECT_TRUE(hasColorNear(degenerate, tonePixel(255, 1024), kMeasuredRed));
}

TEST(ReportGraphChart, DrawsTheMeasuredTriangleAndTheWhitePointMark) {
    const auto result = gammaResult();
    const QImage image = report::chromaticityChartImage(*result);
    ASSERT_EQ(image.size(), QSize(778, 850));
    // The red corner (0.64, 0.33) lies on (593, 316); probe half way to the green corner.
    EXPECT_EQ(axes::chartX(0.64), 593);
    EXPECT_EQ(axes::chartY(0.33), 316);
    // Half way along the edge the line is clear of the corners: x is (593 + 308) / 2 = 450 in
    // whole numbers.
    const QPoint middle((593 + *axes::chartX(0.30)) / 2, (316 + *axes::chartY(0.60)) / 2);
    EXPECT_TRUE(anyPixelNear(image, middle, 1, isDark));

    // The "X" field's lower-left corner is the mapped white point.
    auto unmarked = gammaResult();
    // Moving the white point to 0, 0 gives a picture without the mark in the probed field, as a
    // control.
    unmarked->fWhitePointX = 0.0F;
    unmarked->fWhitePointY = 0.0F;
    const QImage without = report::chromaticityChartImage(*unmarked);
    const QPoint white(*axes::chartX(0.3127), *axes::chartY(0.3290));
    const QSizeF letter = report::measureText(QStringLiteral("X"), report::reportFont());
    // QRect counts from the top, so the y-up white point is subtracted from the image height. The
    // field then reaches up by the height of the letter, with 2 pixels to spare above and below.
    const QRect field(white.x(), image.height() - white.y() - static_cast<int>(letter.height()) - 2,
                      static_cast<int>(letter.width()) + 6, static_cast<int>(letter.height()) + 4);
    EXPECT_GE(countPixels(image, field, isDark), 4);
    EXPECT_EQ(countPixels(without, field, isDark), 0);
}

TEST(ReportGraphChart, TriangleThatIsNotANumberIsLeftOut) {
    auto result = gammaResult();
    // One bad coordinate is enough: a corner without a pixel leaves out the whole triangle, not
    // just its two edges.
    result->stPrimaries.GreenX2 = std::numeric_limits<double>::quiet_NaN();
    result->fWhitePointX = std::numeric_limits<float>::quiet_NaN();
    auto plain = gammaResult();
    plain->stPrimaries = {};
    plain->fWhitePointX = 0.0F;
    plain->fWhitePointY = 0.0F;
    const QImage image = report::chromaticityChartImage(*result);
    const QImage empty = report::chromaticityChartImage(*plain);
    const QPoint middle((593 + *axes::chartX(0.30)) / 2, (316 + *axes::chartY(0.60)) / 2);
    // The pixel must equal the one in a picture without a triangle there, so even a faint trace of
    // the line fails.
    EXPECT_EQ(image.pixelColor(middle.x(), 850 - middle.y()), empty.pixelColor(middle.x(), 850 - middle.y()));
}

// An HLG series rising to 300 cd/m2 (target) and 270 (measured), the last step 450 measured.
std::unique_ptr<ValidationResultInfo> hdrResult() {
    auto result = gammaResult();
    result->fResultBrightness = 300.0F;
    for (int step = 0; step < 33; ++step) {
        // Counting from step + 1 makes the last of the 33 samples reach exactly 300 and keeps the
        // first above 0, so none is skipped as too dark.
        result->HDR_HLG_Result.dTargetBrightness[step] = 300.0 * (step + 1) / 33.0;
        result->HDR_HLG_Result.dMeasuredBrightness[step] = 270.0 * (step + 1) / 33.0;
    }
    return result;
}

TEST(ReportGraphHdr, LastSampleLandsAt1274) {
    const auto result = hdrResult();
    const std::optional<report::HdrGraph> graph =
        report::hdrLuminanceImage(*result, targetWithBlack(0.0, 1000), {false, 0, false});
    ASSERT_TRUE(graph);
    // The target of 1000 does not fix the scale, so it follows the measured peak of 300.
    EXPECT_EQ(graph->fullScale, 300);
    EXPECT_EQ(graph->measuredPeak, 300);
    ASSERT_EQ(graph->image.size(), QSize(1307, 850));
    EXPECT_TRUE(hasColorNear(graph->image, QPoint(1274, 738), kTargetGreen));  // 300 of 300
    // 700 / 300 * 270 + 38 = 668.
    EXPECT_TRUE(hasColorNear(graph->image, QPoint(1274, 668), kMeasuredRed));  // 270 of 300
}

TEST(ReportGraphHdr, SamplesAboveTheFullScaleAreDrawnAboveThePlot) {
    auto result = hdrResult();
    result->HDR_HLG_Result.dMeasuredBrightness[32] = 350.0;
    const std::optional<report::HdrGraph> graph =
        report::hdrLuminanceImage(*result, targetWithBlack(0.0, 1000), {false, 0, false});
    ASSERT_TRUE(graph);
    // 700 / 300 * 350 + 38 = 854.7 lies beyond the picture's top: the line from the previous
    // sample (x 1238, y 648) runs up and out of it, through height 840 at x 1271.5.
    const int from = *axes::hdrY(result->HDR_HLG_Result.dMeasuredBrightness[31], 300);
    // Interpolates between the last two samples in whole numbers, multiplying before dividing to
    // keep precision: 1238 + (840 - 648) * 36 / (854 - 648) = 1238 + 33 = 1271.
    const int crossing = *axes::hdrX(96) + (840 - from) * (1274 - *axes::hdrX(96)) / (854 - from);
    EXPECT_TRUE(anyPixelNear(graph->image, QPoint(crossing, 840), 2,
                             [](QColor c) { return isNear(c, kMeasuredRed, 40); }));
}

TEST(ReportGraphHdr, SkippedSampleJoinsItsNeighbours) {
    auto result = hdrResult();
    // Sample 16 is plotted at 3 * (16 + 1) = 51 on the x axis, the place probed below. Two
    // neighbours are skipped for different reasons, one too dark and one not a number.
    result->HDR_HLG_Result.dMeasuredBrightness[16] = 0.0005;  // below 0.001: no point
    result->HDR_HLG_Result.dMeasuredBrightness[17] = std::numeric_limits<double>::quiet_NaN();
    const std::optional<report::HdrGraph> graph =
        report::hdrLuminanceImage(*result, targetWithBlack(0.0, 1000), {false, 0, false});
    ASSERT_TRUE(graph);
    // Nothing is drawn down at the baseline for the skipped samples.
    EXPECT_FALSE(anyPixelNear(graph->image, QPoint(*axes::hdrX(51), 40), 2,
                              [](QColor c) { return isNear(c, kMeasuredRed, 40); }));
}

TEST(ReportGraphHdr, FullScaleFollowsATarget400) {
    auto result = hdrResult();
    // A peak of 950 would call for a scale of 1000, but the target of 400 wins; the peak is still
    // reported as measured.
    result->fResultBrightness = 950.0F;
    const std::optional<report::HdrGraph> graph =
        report::hdrLuminanceImage(*result, targetWithBlack(0.0, 400), {true, 2, true});
    ASSERT_TRUE(graph);
    EXPECT_EQ(graph->fullScale, 400);
    EXPECT_EQ(graph->measuredPeak, 950);
    // Series 5 is outside 0..4, so no graph is returned at all.
    EXPECT_FALSE(report::hdrLuminanceImage(*result, targetWithBlack(0.0, 400), {true, 5, true}));
}

}  // namespace
