#pragma once

#include <vector>

#include "widgets/CurveGraphView.h"

namespace app::widgets {

// DICOM conformance: target and measured luminances (cd/m2) on a logarithmic
// axis from 0.001 to 1000 cd/m2 over 125 points, the input level 0 to 255 over
// 274 points; target dashed grey, measured solid white over it.
class LogCurveView : public CurveGraphView {
    Q_OBJECT
public:
    explicit LogCurveView(QWidget* parent = nullptr);

    const std::vector<double>& targetValues() const { return m_targetValues; }
    void setTargetValues(std::vector<double> values) { m_targetValues = std::move(values); }
    const std::vector<double>& monitorValues() const { return m_monitorValues; }
    void setMonitorValues(std::vector<double> values) { m_monitorValues = std::move(values); }

protected:
    void drawCurves(QPainter& painter) override;

private:
    std::vector<double> m_targetValues;
    std::vector<double> m_monitorValues;
};

}  // namespace app::widgets
