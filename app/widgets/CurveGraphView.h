#pragma once

#include "widgets/GraphMappings.h"
#include "widgets/PaintedView.h"

namespace app::widgets {

// Base of the result curve views. They draw no background, so the picture
// their screen places behind them shows through, and they paint in y-up
// points with the origin at the lower-left corner. Setting data only stores
// it; the screen asks for a redraw when it needs one.
class CurveGraphView : public PaintedView {
    Q_OBJECT
public:
    explicit CurveGraphView(QWidget* parent = nullptr);

protected:
    // Draws the curves; the painter maps y-up points.
    virtual void drawCurves(QPainter& painter) = 0;

    // Dashed grey, 1 point: 4 drawn, 1 left out.
    static void strokeTargetCurve(QPainter& painter, const Polyline& points);
    // Solid white, 1 point.
    static void strokeMeasuredCurve(QPainter& painter, const Polyline& points);

private:
    void paint(QPainter& painter) final;
};

}  // namespace app::widgets
