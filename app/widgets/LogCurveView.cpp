/*
 * drawCurves() samples both stored value lists afresh and strokes the target first, so the
 * measured curve covers it where they meet.
 */
#include "widgets/LogCurveView.h"

namespace app::widgets {

LogCurveView::LogCurveView(QWidget* parent) : CurveGraphView(parent) {
    setPreferredSize(QSize(274, 125));
}

void LogCurveView::drawCurves(QPainter& painter) {
    strokeTargetCurve(painter, sampleLogCurve(m_targetValues));
    strokeMeasuredCurve(painter, sampleLogCurve(m_monitorValues));
}

}  // namespace app::widgets
