#pragma once

#include <QPointF>
#include <QWidget>

#include "tintor/RunRecords.h"

namespace app::report {

// The small CIE 1931 xy chart of the set-up, result and validation screens: the
// chart picture scaled to the view, up to two gamut triangles (result in black,
// target in brown) and up to two white points marked "x". Chromaticity (x, y)
// lies at view point (156 x + 23, 156 y + 15), y up, whatever the view's size:
// the picture matches the overlays at the view's natural size. The picture is
// drawn as device RGB. Setters only store; `updateCIChart` stores and redraws.
class KestCIChartView : public QWidget {
    Q_OBJECT

public:
    // A view made by a screen layout: enabled, every flag off, white points at (0, 0).
    explicit KestCIChartView(QWidget* parent = nullptr);

    void updateCIChart(QPointF resultWhitePoint, bool drawResultWhitePoint,
                       const ClrSpaceTraiangleCoords& resultTriangle, bool drawResultTriangle,
                       QPointF targetWhitePoint, bool drawTargetWhitePoint,
                       const ClrSpaceTraiangleCoords& targetTriangle, bool drawTargetTriangle);

    // Draws the whole chart into `size` on `painter`, as the view does.
    void paintChart(QPainter& painter, QSizeF size) const;

    QSize sizeHint() const override;

    bool enable() const { return m_bEnable; }
    void setEnable(bool enable) { m_bEnable = enable; }
    bool drawResultTriangle() const { return m_bDrawResultTriangle; }
    void setDrawResultTriangle(bool draw) { m_bDrawResultTriangle = draw; }
    bool drawTargetTriangle() const { return m_bDrawTargetTriangle; }
    void setDrawTargetTriangle(bool draw) { m_bDrawTargetTriangle = draw; }
    bool isDrawResultWhitePoint() const { return m_bIsDrawResultWhitePoint; }
    void setIsDrawResultWhitePoint(bool draw) { m_bIsDrawResultWhitePoint = draw; }
    bool isDrawTargetWhitePoint() const { return m_bIsDrawTargetWhitePoint; }
    void setIsDrawTargetWhitePoint(bool draw) { m_bIsDrawTargetWhitePoint = draw; }
    QPointF resultWhitePoint() const { return m_cResultWhitePoint; }
    void setResultWhitePoint(QPointF point) { m_cResultWhitePoint = point; }
    QPointF targetWhitePoint() const { return m_cTargetWhitePoint; }
    void setTargetWhitePoint(QPointF point) { m_cTargetWhitePoint = point; }
    ClrSpaceTraiangleCoords resultTriangleCordinates() const { return m_cResultTriangleCordinates; }
    void setResultTriangleCordinates(const ClrSpaceTraiangleCoords& triangle) { m_cResultTriangleCordinates = triangle; }
    ClrSpaceTraiangleCoords targetTriangleCordinates() const { return m_cTargetTriangleCordinates; }
    void setTargetTriangleCordinates(const ClrSpaceTraiangleCoords& triangle) { m_cTargetTriangleCordinates = triangle; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_bEnable = true;
    bool m_bDrawResultTriangle = false;
    bool m_bDrawTargetTriangle = false;
    bool m_bIsDrawResultWhitePoint = false;
    bool m_bIsDrawTargetWhitePoint = false;
    QPointF m_cResultWhitePoint;
    QPointF m_cTargetWhitePoint;
    ClrSpaceTraiangleCoords m_cResultTriangleCordinates;
    ClrSpaceTraiangleCoords m_cTargetTriangleCordinates;
};

}  // namespace app::report
