/*
 * Draws a validation result over the fixed chart picture. Chromaticities become whole pixels
 * through the chart axes, and the surface then converts those to painter positions. The triangle
 * and the white point mark are tested separately, so one can appear without the other.
 */
#include "report/ChromaticityChartImage.h"

#include <array>
#include <optional>

#include <QPainterPath>
#include <QPen>

#include "report/ArtworkNames.h"
#include "report/GraphAxes.h"
#include "report/GraphFrame.h"
#include "report/ReportTextFields.h"
#include "tintor/ResultRecords.h"

namespace app::report {
namespace {

// Gives a point only when both coordinates convert, so callers have one thing to test. White at
// 0.3127, 0.329 becomes 319.28 and 315.73, truncated to pixel (319, 315).
std::optional<QPoint> chartPixel(double x, double y) {
    const std::optional<std::int32_t> pixelX = axes::chartX(x);
    const std::optional<std::int32_t> pixelY = axes::chartY(y);
    if (!pixelX || !pixelY) return std::nullopt;
    return QPoint(*pixelX, *pixelY);
}

void strokeTriangle(ReportSurface& surface, const ClrSpaceTraiangleCoords& primaries) {
    const std::array corners{chartPixel(primaries.RedX1, primaries.RedY1),
                             chartPixel(primaries.GreenX2, primaries.GreenY2),
                             chartPixel(primaries.BlueX3, primaries.BlueY3)};
    // All corners are tested before any is dereferenced; one missing corner drops the whole
    // triangle.
    for (const std::optional<QPoint>& corner : corners) {
        if (!corner) return;
    }
    QPainterPath path(surface.painterPoint(*corners[0]));
    path.lineTo(surface.painterPoint(*corners[1]));
    path.lineTo(surface.painterPoint(*corners[2]));
    // Returns to the first corner, because without this line the unfilled path would show two
    // sides only.
    path.lineTo(surface.painterPoint(*corners[0]));
    PainterStateScope scope(surface.painter);
    surface.painter.setPen(QPen(Qt::black, 1.0));
    surface.painter.setBrush(Qt::NoBrush);
    surface.painter.drawPath(path);
}

}  // namespace

QImage chromaticityChartImage(const ValidationResultInfo& result) {
    return drawGraph(QSize(axes::kChartCanvasWidth, axes::kChartCanvasHeight), kReportChartArtwork,
                     [&](ReportSurface& surface) {
                         strokeTriangle(surface, result.stPrimaries);
                         if (const std::optional<QPoint> white = chartPixel(result.fWhitePointX, result.fWhitePointY)) {
                             render(surface, textField(QStringLiteral("X"), QPointF(*white)));
                         }
                     });
}

}  // namespace app::report
