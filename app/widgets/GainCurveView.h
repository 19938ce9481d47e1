#pragma once

#include <vector>

#include "widgets/CurveGraphView.h"

namespace app::widgets {

// The tone response of a validation: the target curve dashed grey and the
// measured curve solid white over it, in a 273 x 125 point box. The SDR form
// places index i at i * 273 / maxXValue and scales values by maxYValue; the HDR
// form spreads the values evenly over the box and scales by maxYValue.
class GainCurveView : public CurveGraphView {
    Q_OBJECT
public:
    explicit GainCurveView(QWidget* parent = nullptr);

    const std::vector<double>& targetValues() const { return m_targetValues; }
    void setTargetValues(std::vector<double> values) { m_targetValues = std::move(values); }
    const std::vector<double>& monitorValues() const { return m_monitorValues; }
    void setMonitorValues(std::vector<double> values) { m_monitorValues = std::move(values); }
    bool isHDRCurve() const { return m_isHDRCurve; }
    void setIsHDRCurve(bool isHDRCurve) { m_isHDRCurve = isHDRCurve; }
    int maxXValue() const { return m_maxXValue; }
    void setMaxXValue(int value) { m_maxXValue = value; }
    int maxYValue() const { return m_maxYValue; }
    void setMaxYValue(int value) { m_maxYValue = value; }

protected:
    void drawCurves(QPainter& painter) override;

private:
    Polyline sampleCurve(const std::vector<double>& values, const char* curveName) const;

    std::vector<double> m_targetValues;
    std::vector<double> m_monitorValues;
    bool m_isHDRCurve = false;
    int m_maxXValue = 0;
    int m_maxYValue = 0;
};

}  // namespace app::widgets
