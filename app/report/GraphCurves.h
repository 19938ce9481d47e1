#pragma once

#include <optional>
#include <vector>

#include <QColor>
#include <QPoint>

#include "report/ReportSurface.h"

namespace app::report {

// The pixel of each index of a curve, or none where the index has no point.
using CurveSamples = std::vector<std::optional<QPoint>>;

// The curve colours of the graphs.
QColor targetCurveColor();    // RGB (50, 230, 50)
QColor measuredCurveColor();  // RGB (255, 0, 0)
inline constexpr double kCurveWidth = 3.0;

// Strokes one open polyline in y-up pixels: from the point of index 0 (a curve
// whose index 0 has no point draws nothing), straight to the point of every
// later index that has one, in order.
void strokeCurve(ReportSurface& surface, const CurveSamples& samples, const QColor& color, double width);

}  // namespace app::report
