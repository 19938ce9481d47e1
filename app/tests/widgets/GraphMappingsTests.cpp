#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "widgets/GraphMappings.h"

namespace app::widgets {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

void expectPoints(const Polyline& actual, const std::vector<QPointF>& expected, double tolerance = 0.005) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(actual[i].x(), expected[i].x(), tolerance);
        EXPECT_NEAR(actual[i].y(), expected[i].y(), tolerance);
    }
}

// 256 values, zero except at the given levels, as the screens fill the measured tone curve.
std::vector<double> sparseLevels(std::initializer_list<std::pair<int, double>> levels) {
    std::vector<double> values(256, 0.0);
    for (const auto& [level, value] : levels) values[static_cast<std::size_t>(level)] = value;
    return values;
}

TEST(WidgetsGraphMappings, PlacesTheSdrToneResponseInItsBox) {
    // Level 255 at the right edge, 1023 at the top, 1024 slightly above it; zeros left out.
    expectPoints(sampleSdrGainCurve(sparseLevels({{128, 512}, {255, 1023}}), 255, 1023),
                 {{0, 0}, {137.035, 62.561}, {273, 125}});
    expectPoints(sampleSdrGainCurve(sparseLevels({{255, 1024}}), 255, 1023), {{0, 0}, {273, 125.122}});
}

TEST(WidgetsGraphMappings, StartsTheSdrCurveFromItsFirstValueScaledTwice) {
    // A non-zero first value moves the start a fraction of a point right, not to x = 0.
    const Polyline points = sampleSdrGainCurve({1024, 1024}, 255, 1023);
    expectPoints(points, {{4.2992, 125.122}, {0, 125.122}, {1.0706, 125.122}}, 0.001);
}

TEST(WidgetsGraphMappings, SpreadsTheHdrToneResponseOverItsBox) {
    std::vector<double> values(33, 500.0);
    values[1] = 0;  // left out; its neighbours are joined
    const Polyline points = sampleHdrGainCurve(values, 1000);
    ASSERT_EQ(points.size(), 33u);
    expectPoints({points[0], points[1], points[2], points.back()},
                 {{0, 0}, {0, 62.5}, {17.0625, 62.5}, {273, 62.5}});
}

TEST(WidgetsGraphMappings, PlacesLuminancesOnTheLogarithmicAxis) {
    // 0.001, 1 and 1000 cd/m2 lie at about 0.10, 62.60 and 125.10 points.
    const Polyline points = sampleLogCurve(sparseLevels({{0, 0.001}, {128, 1}, {255, 1000}}));
    expectPoints(points, {{0, 0.104}, {137.537, 62.604}, {274, 125.104}});
}

TEST(WidgetsGraphMappings, LeavesOutLuminancesWithoutALogarithm) {
    // A first value of 0 starts the curve at the origin; 0 and below are left out.
    const Polyline points = sampleLogCurve(sparseLevels({{0, 0}, {1, -0.0001}, {128, 1}}));
    expectPoints(points, {{0, 0}, {137.537, 62.604}});
}

TEST(WidgetsGraphMappings, DrawsTheHdrPreviewFromTheOriginWithZerosOnTheBaseline) {
    expectPoints(sampleHdrPreviewCurve({0, 100, 200}, 200), {{0, 0}, {0, 0}, {77, 59.5}, {154, 119}});
}

TEST(WidgetsGraphMappings, DrawsNoEvenlySpreadCurveItCannotScale) {
    struct Case {
        const char* what;
        std::vector<double> values;
        int maxY;
    };
    const std::vector<Case> cases{
        {"no value", {}, 100}, {"one value", {50}, 100}, {"zero top", {10, 20, 30}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(sampleHdrGainCurve(c.values, c.maxY).empty());
        EXPECT_TRUE(sampleHdrPreviewCurve(c.values, c.maxY).empty());
    }
    EXPECT_TRUE(sampleSdrGainCurve({}, 255, 1023).empty());
    EXPECT_TRUE(sampleSdrGainCurve({10, 20}, 0, 1023).empty());
    EXPECT_TRUE(sampleLogCurve({}).empty());
}

TEST(WidgetsGraphMappings, EndsACurveAtAValueThatIsNotANumber) {
    const std::vector<double> values{100, 200, kNaN, 300, 400};
    EXPECT_EQ(sampleHdrGainCurve(values, 400).size(), 3u);  // origin, then the two values before it
    EXPECT_EQ(sampleSdrGainCurve(values, 4, 400).size(), 3u);  // start, then the two values before it
    EXPECT_EQ(sampleLogCurve(values).size(), 2u);  // index 0 is the start
}

// The preview leaves such a point out and draws on to the next one.
TEST(WidgetsGraphMappings, HdrPreviewLeavesOutAPointThatIsNotANumber) {
    expectPoints(sampleHdrPreviewCurve({100, 200, kNaN, 300, 400}, 400),
                 {{0, 0}, {0, 29.75}, {38.5, 59.5}, {115.5, 89.25}, {154, 119}});
    const double infinity = std::numeric_limits<double>::infinity();
    expectPoints(sampleHdrPreviewCurve({kNaN, infinity, 400}, 400), {{0, 0}, {154, 119}});
}

TEST(WidgetsGraphMappings, LaysOutOneBarPerPairPresent) {
    EXPECT_EQ(barGraphWidth(21), 430);
    EXPECT_EQ(barGraphWidth(120), 2410);
    EXPECT_EQ(barGraphWidth(0), 10);

    const std::vector<Bar> bars = barGraphBars({10, kNaN, 0.4, 2}, 3);
    ASSERT_EQ(bars.size(), 2u);  // the NaN slot stays empty, the fourth value has no colour
    EXPECT_EQ(bars[0].index, 0u);
    EXPECT_EQ(bars[0].rect, QRectF(10, 5, 10, 125));
    EXPECT_EQ(bars[1].index, 2u);
    EXPECT_EQ(bars[1].rect.left(), 50);
    EXPECT_NEAR(bars[1].rect.height(), 5, 1e-6);

    EXPECT_EQ(barGraphBars({1, 2}, 21).size(), 2u);  // fewer values than colours
    const std::vector<Bar> many = barGraphBars(std::vector<double>(21, 1.0), 21);
    ASSERT_EQ(many.size(), 21u);
    EXPECT_EQ(many.back().rect.left(), 410);
}

// The position of the tick labelled `label`; NaN when the scale has none.
double tickAt(const std::vector<AxisTick>& ticks, const char* label) {
    for (const AxisTick& tick : ticks) {
        if (tick.label == QLatin1String(label)) return tick.position;
    }
    return kNaN;
}

// Each scale's marks stand where its graph draws the value they read.
TEST(WidgetsGraphMappings, AxisMarksStandWhereTheGraphsDrawTheirValues) {
    struct Case {
        const char* scale;
        std::vector<AxisTick> ticks;
        const char* label;
        double position;
    };
    const Case cases[] = {
        {"SDR levels", sdrGainLevelTicks(), "0", 0.0},
        {"SDR levels", sdrGainLevelTicks(), "128", 137.035},
        {"SDR levels", sdrGainLevelTicks(), "255", 273.0},
        {"SDR luminance", sdrGainLuminanceTicks(), "512", 62.561},
        {"SDR luminance", sdrGainLuminanceTicks(), "1023", 125.0},
        {"HDR points", hdrGainPointTicks(33), "1", 0.0},
        {"HDR points", hdrGainPointTicks(33), "17", 136.5},
        {"HDR points", hdrGainPointTicks(33), "33", 273.0},
        {"HDR luminance", hdrGainLuminanceTicks(700, 5), "0", 0.0},
        {"HDR luminance", hdrGainLuminanceTicks(700, 5), "280", 50.0},
        {"HDR luminance", hdrGainLuminanceTicks(700, 5), "700", 125.0},
        {"DICOM levels", logLevelTicks(), "128", 137.537},
        {"DICOM levels", logLevelTicks(), "255", 274.0},
        {"DICOM luminance", logLuminanceTicks(), "0.001", 0.104},
        {"DICOM luminance", logLuminanceTicks(), "1", 62.604},
        {"DICOM luminance", logLuminanceTicks(), "1000", 125.104},
        {"colour difference", barDifferenceTicks(), "0", 5.0},
        {"colour difference", barDifferenceTicks(), "10", 130.0},
        {"colour difference to 15", barDifferenceTicks(15), "6", 55.0},
        {"colour difference to 15", barDifferenceTicks(15), "15", 130.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scale) + " " + c.label);
        EXPECT_NEAR(tickAt(c.ticks, c.label), c.position, 0.005);
    }
    // Against the graphs themselves: the curves' points and the bars' tops.
    const Polyline sdr = sampleSdrGainCurve(sparseLevels({{128, 512}, {255, 1023}}), 255, 1023);
    EXPECT_NEAR(sdr[1].y(), tickAt(sdrGainLuminanceTicks(), "512"), 0.001);
    EXPECT_NEAR(sdr[1].x(), tickAt(sdrGainLevelTicks(), "128"), 0.001);
    std::vector<double> luminances(256, 0.0);
    luminances[128] = 1.0;
    const Polyline log = sampleLogCurve(luminances);
    EXPECT_NEAR(log.back().y(), tickAt(logLuminanceTicks(), "1"), 0.001);
    EXPECT_NEAR(log.back().x(), tickAt(logLevelTicks(), "128"), 0.001);
    const std::vector<Bar> bars = barGraphBars({10.0}, 1);
    ASSERT_EQ(bars.size(), 1U);
    EXPECT_NEAR(bars.front().rect.bottom(), tickAt(barDifferenceTicks(), "10"), 0.001);
    const std::vector<Bar> higher = barGraphBars({12.0}, 1, 15.0);
    ASSERT_EQ(higher.size(), 1U);
    EXPECT_NEAR(higher.front().rect.bottom(), tickAt(barDifferenceTicks(15.0), "12"), 0.001);
    const Polyline hdr = sampleHdrGainCurve(std::vector<double>(33, 280.0), 700);
    EXPECT_NEAR(hdr.back().y(), tickAt(hdrGainLuminanceTicks(700, 5), "280"), 0.001);
}

TEST(WidgetsGraphMappings, ScalesWithoutRoomHaveNoMarks) {
    EXPECT_TRUE(hdrGainPointTicks(1).empty());
    EXPECT_TRUE(hdrGainLuminanceTicks(0, 5).empty());
    EXPECT_TRUE(hdrGainLuminanceTicks(700, 0).empty());
}

}  // namespace
}  // namespace app::widgets
