#pragma once

#include <QPainter>
#include <QRectF>

namespace app::report {

// A painter on a report page or a graph canvas, addressed as the report lays
// things out: origin at the lower-left corner, y upwards, `height` units high.
struct ReportSurface {
    QPainter& painter;
    double height;

    // The painter's rectangle of a y-up rectangle (x, y, width, height).
    QRectF painterRect(const QRectF& yUpRect) const;
    // The painter's point of a y-up point.
    QPointF painterPoint(const QPointF& yUpPoint) const;
};

// Saves the painter's state and restores it when it goes out of scope, so no
// pen, brush, font or transform outlives the call that set it.
class PainterStateScope {
public:
    explicit PainterStateScope(QPainter& painter) : m_painter(painter) { m_painter.save(); }
    ~PainterStateScope() { m_painter.restore(); }
    PainterStateScope(const PainterStateScope&) = delete;
    PainterStateScope& operator=(const PainterStateScope&) = delete;

private:
    QPainter& m_painter;
};

}  // namespace app::report
