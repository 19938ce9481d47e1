/*
 * Flips y-up report positions into the painter's y-down ones: with height 800, a point at y 750
 * lands at 50.
 */
#include "report/ReportSurface.h"

#include "widgets/YUpGeometry.h"

namespace app::report {

QRectF ReportSurface::painterRect(const QRectF& yUpRect) const {
    return widgets::yUpRect(yUpRect, height);
}

QPointF ReportSurface::painterPoint(const QPointF& yUpPoint) const {
    return {yUpPoint.x(), height - yUpPoint.y()};
}

}  // namespace app::report
