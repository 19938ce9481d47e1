/*
 * Gives result curves a y-up coordinate system and two line styles. paint() installs the transform
 * and then calls the subclass's drawCurves(), which can pass its points to the stroke helpers
 * without flipping them.
 */
#include "widgets/CurveGraphView.h"

#include <QPainter>
#include <QPainterPath>

#include "widgets/Theme.h"
#include "widgets/YUpGeometry.h"

namespace app::widgets {
namespace {

void strokePolyline(QPainter& painter, const Polyline& points, const QPen& pen) {
    // One point makes no line, and front() on an empty list would be undefined.
    if (points.size() < 2) return;
    QPainterPath path(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) path.lineTo(points[i]);
    painter.strokePath(path, pen);
}

}  // namespace

CurveGraphView::CurveGraphView(QWidget* parent) : PaintedView(parent) {}

void CurveGraphView::strokeTargetCurve(QPainter& painter, const Polyline& points) {
    QPen pen(theme().graphTargetCurve, 1);
    // Qt counts dash lengths in pen widths, so 4 and 1 equal points only while the width is 1.
    pen.setDashPattern({4, 1});
    pen.setDashOffset(0);
    strokePolyline(painter, points, pen);
}

void CurveGraphView::strokeMeasuredCurve(QPainter& painter, const Polyline& points) {
    strokePolyline(painter, points, QPen(theme().graphMeasuredCurve, 1));
}

void CurveGraphView::paint(QPainter& painter) {
    // This replaces any transform already on the painter instead of combining with it.
    painter.setTransform(yUpTransform(height()));
    drawCurves(painter);
}

}  // namespace app::widgets
