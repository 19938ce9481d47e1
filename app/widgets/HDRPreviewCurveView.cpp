/*
 * Samples the curve afresh at each draw; the initial maxYValue of 0 gives an empty polyline.
 */
#include "widgets/HDRPreviewCurveView.h"

namespace app::widgets {

HDRPreviewCurveView::HDRPreviewCurveView(QWidget* parent) : CurveGraphView(parent) {
    setPreferredSize(QSize(154, 119));
}

void HDRPreviewCurveView::drawCurves(QPainter& painter) {
    strokeTargetCurve(painter, sampleHdrPreviewCurve(m_targetValues, m_maxYValue));
}

}  // namespace app::widgets
