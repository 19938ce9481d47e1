#include "screens/setup/ChromaticityRange.h"

#include <cmath>

#include <QPolygonF>

#include "report/artwork/SpectralLocus.h"

namespace app::setup {
namespace {

// The locus as a closed outline; its first and last points join on the purple line.
const QPolygonF& diagramOutline() {
    static const QPolygonF outline = [] {
        QPolygonF points;
        for (const app::report::artwork::LocusPoint& point : app::report::artwork::spectralLocus()) {
            points << point.chromaticity;
        }
        return points;
    }();
    return outline;
}

}  // namespace

bool isOnChromaticityDiagram(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y) || x <= 0.0 || y <= 0.0 || x + y >= 1.0) return false;
    const QPolygonF& outline = diagramOutline();
    return outline.size() < 3 || outline.containsPoint(QPointF(x, y), Qt::OddEvenFill);
}

}  // namespace app::setup
