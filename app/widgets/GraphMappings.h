#pragma once

#include <cstddef>
#include <vector>

#include <QPointF>
#include <QRectF>
#include <QString>

namespace app::widgets {

// The points of the result graphs, in y-up points of each view's plot box
// (origin at the lower-left corner). A polyline starts at its first point and
// draws a line to each later one; an empty polyline draws nothing. A value that
// is not a finite number ends a curve at that point.
using Polyline = std::vector<QPointF>;

// Tone response, SDR form: 273 x 125 box, x = i * 273 / maxX, y = (v / maxY) * 125.
// Starts at ((f / maxX) * 273 / maxX, (f / maxY) * 125) for the first value f;
// values whose quotient v / maxY is 0 are left out. A zero maxX or maxY draws nothing.
Polyline sampleSdrGainCurve(const std::vector<double>& values, int maxX, int maxY);

// Tone response, HDR form: 273 x 125 box, the values spread evenly from x = 0
// to 273, y = v * 125 / maxY; starts at the origin; y = 0 is left out.
// Fewer than two values or a zero maxY draw nothing.
Polyline sampleHdrGainCurve(const std::vector<double>& values, int maxY);

// DICOM luminances in cd/m2 on a logarithmic axis: 274 x 125 box, x = i * 274 / 255,
// y = (100 * log10(1000 v) + 0.5) * 125 / 600. Starts at the origin, or at index
// 0's point when it has one; values of 0 or less (no logarithm) are left out.
Polyline sampleLogCurve(const std::vector<double>& values);

// HDR preview: 154 x 119 box, the values spread evenly from x = 0 to 154,
// y = v * 119 / maxY; starts at the origin; 0 lies on the baseline. A value
// that is not a finite number is left out and the curve goes on to the next.
// Fewer than two values or a zero maxY draw nothing.
Polyline sampleHdrPreviewCurve(const std::vector<double>& values, int maxY);

// One bar of the colour-difference graph: the key it takes its colour from and
// its y-up rectangle, (20 i + 10, 5, 10, 125 v / top): a value of `top` (10
// unless a graph's values reach higher) stands 125 points high.
struct Bar {
    std::size_t index;
    QRectF rect;
};
inline constexpr double kBarGraphTop = 10.0;

// The bars of the pairs present (the shorter of the two lists decides); a value
// that is not a number leaves its slot empty.
std::vector<Bar> barGraphBars(const std::vector<double>& values, std::size_t keyCount, double top = kBarGraphTop);

// The width the bar graph takes: 20 points per key and 10 after the last bar.
int barGraphWidth(std::size_t keyCount);

// A labelled mark on a graph's axis: its distance in points from the plot
// box's origin along that axis, and the value it reads.
struct AxisTick {
    double position;
    QString label;
};

// The scales of the result graphs, placed by the mappings above.
// Tone response, SDR: input levels 0 ... 255 across, the relative luminance 0 ... 1023 up.
std::vector<AxisTick> sdrGainLevelTicks();
std::vector<AxisTick> sdrGainLuminanceTicks();
// Tone response, HDR: test points 1 ... `count` across; 0 ... `top` cd/m2 up in `steps` steps.
std::vector<AxisTick> hdrGainPointTicks(int count);
std::vector<AxisTick> hdrGainLuminanceTicks(int top, int steps);
// DICOM: input levels 0 ... 255 across, the decades 0.001 ... 1000 cd/m2 up.
std::vector<AxisTick> logLevelTicks();
std::vector<AxisTick> logLuminanceTicks();
// Bars: colour differences 0 ... 10 up, from the bars' baseline.
std::vector<AxisTick> barDifferenceTicks(double top = kBarGraphTop);

}  // namespace app::widgets
