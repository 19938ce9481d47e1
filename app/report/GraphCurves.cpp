/*
 * Holds the two curve colours and strokes a curve as one unfilled polyline, turning its y-up
 * pixels into painter coordinates on the way.
 */
#include "report/GraphCurves.h"

#include <QPainterPath>
#include <QPen>

namespace app::report {

QColor targetCurveColor() {
    return QColor(50, 230, 50);
}

QColor measuredCurveColor() {
    return QColor(255, 0, 0);
}

void strokeCurve(ReportSurface& surface, const CurveSamples& samples, const QColor& color, double width) {
    if (samples.empty() || !samples.front()) return;
    QPainterPath path(surface.painterPoint(*samples.front()));
    for (auto sample = samples.begin() + 1; sample != samples.end(); ++sample) {
        // Empty indices are bridged: points at 3 and 6 are joined straight across 4 and 5.
        if (*sample) path.lineTo(surface.painterPoint(**sample));
    }
    PainterStateScope scope(surface.painter);
    surface.painter.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    surface.painter.setBrush(Qt::NoBrush);
    surface.painter.drawPath(path);
}

}  // namespace app::report
