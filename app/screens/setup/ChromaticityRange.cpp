/*
 * Decides whether chromaticities can be real colours and whether three of them span a triangle.
 * Both public checks on primaries test each point against the diagram and then the area; one
 * demands a complete triangle, the other tolerates fields not yet filled.
 */
#include "screens/setup/ChromaticityRange.h"

#include <cmath>

#include <QPolygonF>

#include "report/artwork/SpectralLocus.h"

namespace app::setup {
namespace {

// The locus as a closed outline; its first and last points join on the purple line.
const QPolygonF& diagramOutline() {
    // Built on the first call and then kept for the life of the program.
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

namespace {

bool hasArea(const PrimaryValues& p) {
    // Twice the signed area. Primaries (0.64, 0.33), (0.30, 0.60), (0.15, 0.06) give 0.0918 +
    // 0.1323 = 0.2241. The sign only tells the direction of turn, so the size alone is compared.
    const double cross = (p[2] - p[0]) * (p[5] - p[1]) - (p[4] - p[0]) * (p[3] - p[1]);
    return std::isfinite(cross) && std::fabs(cross) > 1e-9;
}

}  // namespace

bool isTargetTriangle(const PrimaryValues& p) {
    for (std::size_t i = 0; i < p.size(); i += 2) {
        if (!isOnChromaticityDiagram(p[i], p[i + 1])) return false;
    }
    return hasArea(p);
}

bool arePrimariesImpossible(const PrimaryValues& p) {
    // One missing coordinate clears this for good, and the area is then not judged.
    bool allGiven = true;
    for (std::size_t i = 0; i < p.size(); i += 2) {
        const bool given = p[i] != 0.0 && p[i + 1] != 0.0;
        if (given && !isOnChromaticityDiagram(p[i], p[i + 1])) return true;
        allGiven = allGiven && given;
    }
    return allGiven && !hasArea(p);
}

}  // namespace app::setup
