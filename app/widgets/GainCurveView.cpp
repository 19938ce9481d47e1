/*
 * Samples the target and measured values into polylines and strokes them. Both curves go through
 * sampleCurve with the same mode and maxima, so they share one scale and stay comparable.
 */
#include "widgets/GainCurveView.h"

#include <cstdio>

#include "platform/Logger.h"

namespace app::widgets {

GainCurveView::GainCurveView(QWidget* parent) : CurveGraphView(parent) {
    setPreferredSize(QSize(273, 125));
}

Polyline GainCurveView::sampleCurve(const std::vector<double>& values, const char* curveName) const {
    // The HDR form returns here, so it ignores m_maxXValue and logs no starting point.
    if (m_isHDRCurve) return sampleHdrGainCurve(values, m_maxYValue);
    Polyline points = sampleSdrGainCurve(values, m_maxXValue, m_maxYValue);
    // An empty polyline has no front() to read, so it is returned unlogged.
    if (!points.empty()) {
        char line[160];
        std::snprintf(line, sizeof line, "%s starting points xInit - %f and yInit- %f", curveName,
                      points.front().x(), points.front().y());
        platform::log::write(platform::log::Level::Debug, line);
    }
    return points;
}

void GainCurveView::drawCurves(QPainter& painter) {
    strokeTargetCurve(painter, sampleCurve(m_targetValues, "targetCurve"));
    strokeMeasuredCurve(painter, sampleCurve(m_monitorValues, "monitorCurve"));
}

}  // namespace app::widgets
