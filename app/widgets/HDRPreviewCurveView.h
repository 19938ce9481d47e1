#pragma once

#include <vector>

#include "widgets/CurveGraphView.h"

namespace app::widgets {

// The HDR set-up screen's preview of the target tone curve, dashed grey: the
// samples spread over 154 points, the peak brightness (maxYValue) at 119 points.
class HDRPreviewCurveView : public CurveGraphView {
    Q_OBJECT
public:
    explicit HDRPreviewCurveView(QWidget* parent = nullptr);

    const std::vector<double>& targetValues() const { return m_targetValues; }
    void setTargetValues(std::vector<double> values) { m_targetValues = std::move(values); }
    int maxYValue() const { return m_maxYValue; }
    void setMaxYValue(int value) { m_maxYValue = value; }

protected:
    void drawCurves(QPainter& painter) override;

private:
    std::vector<double> m_targetValues;
    int m_maxYValue = 0;
};

}  // namespace app::widgets
