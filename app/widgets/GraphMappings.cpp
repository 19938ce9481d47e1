/*
 * Turns lists of values into the geometry of the result graphs: polylines for curves, rectangles
 * for bars and labelled marks for axes. The curve samplers set a start point, walk the values in
 * index order, skip or stop at what cannot be drawn, and let drawable discard a lone point. The
 * tick functions repeat the scales of the curves and bars, so a change to one scale has to be made
 * on both sides or the marks no longer line up with the graph.
 */
#include "widgets/GraphMappings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace app::widgets {
namespace {

constexpr double kGainBoxWidth = 273;
constexpr double kGainBoxHeight = 125;
constexpr double kLogBoxWidth = 274;
constexpr double kLogLastIndex = 255;
// Six decades of 100 steps each fill the 125 points, so one decade takes about 20.83 points.
constexpr double kLogPointsPerCentiDecade = 125.0 / 600.0;
constexpr double kPreviewBoxWidth = 154;
constexpr double kPreviewBoxHeight = 119;

bool isFinitePoint(const QPointF& point) {
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

// A single point draws nothing.
Polyline drawable(Polyline points) {
    if (points.size() < 2) points.clear();
    return points;
}

// What an evenly spread curve does at a point that is not a finite number.
enum class NonNumber { EndsTheCurve, IsLeftOut };

// The evenly spread curves of the HDR screens: from the origin, x = i * width / (n - 1),
// y = v * height / maxY; `isLeftOut` decides which y are skipped.
template <class LeftOut>
Polyline sampleEvenlySpread(const std::vector<double>& values, int maxY, double width, double height,
                            NonNumber nonNumber, LeftOut isLeftOut) {
    // The size test also keeps the division by n - 1 below from dividing by zero; five values over
    // 273 points lie 68.25 apart.
    if (values.size() < 2 || maxY == 0) return {};
    const double xStep = width / static_cast<double>(values.size() - 1);
    const double yScale = height / maxY;
    Polyline points{QPointF(0, 0)};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const QPointF point(static_cast<double>(i) * xStep, values[i] * yScale);
        // This test comes before isLeftOut, so that callback sees finite heights only.
        if (!isFinitePoint(point)) {
            if (nonNumber == NonNumber::EndsTheCurve) break;
            continue;
        }
        if (isLeftOut(point.y())) continue;
        points.push_back(point);
    }
    return drawable(std::move(points));
}

}  // namespace

Polyline sampleSdrGainCurve(const std::vector<double>& values, int maxX, int maxY) {
    if (values.empty() || maxX == 0 || maxY == 0) return {};
    // The quotients are taken in single precision.
    const auto quotient = [](double value, int maximum) {
        // Single precision also decides what counts as zero below: a quotient too small for a
        // float becomes 0 and its value is left out.
        return static_cast<double>(static_cast<float>(value) / static_cast<float>(maximum));
    };
    const double first = values.front();
    const QPointF start(quotient(first, maxX) * kGainBoxWidth / maxX, quotient(first, maxY) * kGainBoxHeight);
    if (!isFinitePoint(start)) return {};
    Polyline points{start};
    // Index 0 is visited again, so a non-zero first value adds a second point at x = 0. With maxX
    // 255 and maxY 1023, the value 1023 at index 255 lands on the far corner (273, 125).
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double q = quotient(values[i], maxY);
        if (q == 0) continue;
        const QPointF point(static_cast<double>(i) * kGainBoxWidth / maxX, q * kGainBoxHeight);
        if (!isFinitePoint(point)) break;
        points.push_back(point);
    }
    return drawable(std::move(points));
}

Polyline sampleHdrGainCurve(const std::vector<double>& values, int maxY) {
    return sampleEvenlySpread(values, maxY, kGainBoxWidth, kGainBoxHeight, NonNumber::EndsTheCurve,
                              [](double y) { return y == 0; });
}

Polyline sampleLogCurve(const std::vector<double>& values) {
    Polyline points{QPointF(0, 0)};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const float luminance = static_cast<float>(values[i]) * 1000.0f;
        // NaN needs its own test because it would pass the comparison with 0 below. Positive
        // infinity goes through the logarithm and is stopped by isFinitePoint.
        if (std::isnan(luminance)) break;
        if (luminance <= 0) continue;
        // A luminance of 1 becomes 1000, whose logarithm is 3, so y = 300.5 * 125 / 600, about
        // 62.6.
        const QPointF point(static_cast<double>(i) * kLogBoxWidth / kLogLastIndex,
                            (100.0 * std::log10(static_cast<double>(luminance)) + 0.5) * kLogPointsPerCentiDecade);
        if (!isFinitePoint(point)) break;
        if (i == 0) {
            points.front() = point;
        } else {
            points.push_back(point);
        }
    }
    return drawable(std::move(points));
}

Polyline sampleHdrPreviewCurve(const std::vector<double>& values, int maxY) {
    return sampleEvenlySpread(values, maxY, kPreviewBoxWidth, kPreviewBoxHeight, NonNumber::IsLeftOut,
                              [](double) { return false; });
}

std::vector<Bar> barGraphBars(const std::vector<double>& values, std::size_t keyCount, double top) {
    std::vector<Bar> bars;
    const std::size_t count = std::min(values.size(), keyCount);
    // The comparison is also false for a NaN top, which therefore falls back to kBarGraphTop.
    const float scaleTop = top > 0.0 ? static_cast<float>(top) : static_cast<float>(kBarGraphTop);
    for (std::size_t i = 0; i < count; ++i) {
        const float height = 125.0f * static_cast<float>(values[i]) / scaleTop;
        // Later bars keep their place and colour, since both come from i and not from the number
        // of bars made so far.
        if (std::isnan(height)) continue;
        bars.push_back(Bar{i, QRectF(20.0 * static_cast<double>(i) + 10.0, 5.0, 10.0, height)});
    }
    return bars;
}

int barGraphWidth(std::size_t keyCount) {
    // The largest count for which 20 * count + 10 still fits an int; clamping before the cast
    // prevents overflow. Three keys give 70: the last bar spans 50 to 60, then the margin of 10.
    constexpr std::size_t kLargestKeyCount = (std::numeric_limits<int>::max() - 10) / 20;
    return 20 * static_cast<int>(std::min(keyCount, kLargestKeyCount)) + 10;
}

namespace {

// The baseline and scale repeat the literals in barGraphBars: y = 5, and 12.5 * kBarGraphTop = 125
// points for a full bar. They have to change together.
constexpr double kBarBaseline = 5;
constexpr double kBarPointsPerUnit = 12.5;
constexpr int kSdrMaxLevel = 255;
constexpr int kSdrMaxValue = 1023;

// Takes a plain function pointer, so the lambdas passed in cannot capture anything.
std::vector<AxisTick> ticksAt(const std::vector<double>& values, double (*position)(double)) {
    std::vector<AxisTick> ticks;
    for (const double value : values) ticks.push_back({position(value), QString::number(value)});
    return ticks;
}

}  // namespace

std::vector<AxisTick> sdrGainLevelTicks() {
    return ticksAt({0, 64, 128, 192, 255}, [](double level) { return level * kGainBoxWidth / kSdrMaxLevel; });
}

std::vector<AxisTick> sdrGainLuminanceTicks() {
    return ticksAt({0, 256, 512, 768, 1023}, [](double value) { return value / kSdrMaxValue * kGainBoxHeight; });
}

std::vector<AxisTick> hdrGainPointTicks(int count) {
    std::vector<AxisTick> ticks;
    if (count < 2) return ticks;
    // Aims at four intervals, but whole steps can give more marks or stop short of the last point:
    // 21 points are labelled 1, 6, 11, 16, 21, while 20 points are labelled 1, 5, 9, 13, 17.
    const int step = std::max(1, (count - 1) / 4);
    for (int index = 0; index < count; index += step) {
        ticks.push_back({index * kGainBoxWidth / (count - 1), QString::number(index + 1)});
    }
    return ticks;
}

std::vector<AxisTick> hdrGainLuminanceTicks(int top, int steps) {
    std::vector<AxisTick> ticks;
    if (top <= 0 || steps <= 0) return ticks;
    for (int step = 0; step <= steps; ++step) {
        // The position is computed in floating point, the label in whole numbers that drop the
        // fraction.
        ticks.push_back({kGainBoxHeight * step / steps, QString::number(top * step / steps)});
    }
    return ticks;
}

std::vector<AxisTick> logLevelTicks() {
    return ticksAt({0, 64, 128, 192, 255}, [](double level) { return level * kLogBoxWidth / kLogLastIndex; });
}

std::vector<AxisTick> logLuminanceTicks() {
    return ticksAt({0.001, 0.01, 0.1, 1, 10, 100, 1000}, [](double luminance) {
        return (100.0 * std::log10(1000.0 * luminance) + 0.5) * kLogPointsPerCentiDecade;
    });
}

std::vector<AxisTick> barDifferenceTicks(double top) {
    if (!(top > 0.0)) top = kBarGraphTop;
    std::vector<AxisTick> ticks;
    constexpr int kSteps = 5;
    for (int step = 0; step <= kSteps; ++step) {
        const double difference = top * step / kSteps;
        // For a top of 20, the mark for 4 stands at 5 + 125 * 4 / 20 = 30, the upper edge of a bar
        // of value 4.
        ticks.push_back({kBarBaseline + kBarPointsPerUnit * kBarGraphTop * difference / top, QString::number(difference)});
    }
    return ticks;
}

}  // namespace app::widgets
