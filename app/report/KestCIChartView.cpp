/*
 * Paints a small chromaticity chart with optional gamut triangles and white-point markers over a
 * background picture. The state is stored through updateCIChart or the setters; a later paint
 * event hands the widget's painter to paintChart, which reads that state without changing it.
 * Overlays are computed in y-up view points and converted by a ReportSurface built for the height
 * being painted.
 */
#include "report/KestCIChartView.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include "report/ArtworkNames.h"
#include "report/GraphAxes.h"
#include "report/ReportArtwork.h"
#include "report/ReportSurface.h"
#include "widgets/FontProvider.h"

namespace app::report {
namespace {

constexpr double kResultLineWidth = 0.6;
constexpr double kTargetLineWidth = 1.0;
constexpr double kMarkerFontPoints = 13.0;

QColor targetTriangleColor() {
    return QColor::fromRgbF(0.6F, 0.4F, 0.2F);
}

// With the axes' scale of 156 points per unit, chromaticity (0.3127, 0.3290) lands near (71.8,
// 66.3), measured from the lower-left corner.
QPointF viewPoint(double x, double y) {
    return {axes::chartViewX(x), axes::chartViewY(y)};
}

// Three separate segments, red to green, green to blue, blue to red.
void drawTriangle(ReportSurface& surface, const ClrSpaceTraiangleCoords& triangle, const QColor& color, double width) {
    const QPointF red = surface.painterPoint(viewPoint(triangle.RedX1, triangle.RedY1));
    const QPointF green = surface.painterPoint(viewPoint(triangle.GreenX2, triangle.GreenY2));
    const QPointF blue = surface.painterPoint(viewPoint(triangle.BlueX3, triangle.BlueY3));
    // The scope keeps this pen from reaching the shapes drawn afterwards.
    PainterStateScope scope(surface.painter);
    surface.painter.setPen(QPen(color, width));
    surface.painter.drawLine(red, green);
    surface.painter.drawLine(green, blue);
    surface.painter.drawLine(blue, red);
}

// The letter's box lies left of and below the chromaticity, its upper-right corner on it.
void drawWhitePoint(ReportSurface& surface, QPointF chromaticity) {
    const QFont font = widgets::fontNamed("Kest Smart UI Regular", kMarkerFontPoints);
    const QFontMetricsF metrics(font);
    const QString marker = QStringLiteral("x");
    const QSizeF size(metrics.horizontalAdvance(marker), metrics.height());
    const QPointF corner = viewPoint(chromaticity.x(), chromaticity.y());
    // In y-up coordinates the rectangle's origin is its lower-left corner, hence the subtraction
    // of both width and height.
    const QRectF box(corner.x() - size.width(), corner.y() - size.height(), size.width(), size.height());
    PainterStateScope scope(surface.painter);
    surface.painter.setFont(font);
    surface.painter.setPen(Qt::black);
    surface.painter.drawText(surface.painterRect(box), Qt::AlignLeft | Qt::AlignTop, marker);
}

}  // namespace

KestCIChartView::KestCIChartView(QWidget* parent) : QWidget(parent) {
    update();
}

void KestCIChartView::updateCIChart(QPointF resultWhitePoint, bool drawResultWhitePoint,
                                    const ClrSpaceTraiangleCoords& resultTriangle, bool drawResultTriangle,
                                    QPointF targetWhitePoint, bool drawTargetWhitePoint,
                                    const ClrSpaceTraiangleCoords& targetTriangle, bool drawTargetTriangle) {
    m_cResultWhitePoint = resultWhitePoint;
    m_bIsDrawResultWhitePoint = drawResultWhitePoint;
    m_cResultTriangleCordinates = resultTriangle;
    m_bDrawResultTriangle = drawResultTriangle;
    m_cTargetWhitePoint = targetWhitePoint;
    m_bIsDrawTargetWhitePoint = drawTargetWhitePoint;
    m_cTargetTriangleCordinates = targetTriangle;
    m_bDrawTargetTriangle = drawTargetTriangle;
    // update() queues a paint event instead of drawing here, so the call returns before the new
    // state is visible.
    update();
}

void KestCIChartView::paintChart(QPainter& painter, QSizeF size) const {
    // The painter may belong to an outside caller, so its render hints are restored on return.
    PainterStateScope scope(painter);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    ReportSurface surface{painter, size.height()};
    const QImage chart = reportArtwork(kChartViewArtwork);
    // A missing picture is skipped, and the overlays are still drawn.
    if (!chart.isNull()) painter.drawImage(QRectF(QPointF(0.0, 0.0), size), chart);
    // Disabling hides the overlays but leaves the picture.
    if (!m_bEnable) return;
    // Target shapes come after result shapes of the same kind and cover them where they overlap;
    // the markers lie over both triangles.
    if (m_bDrawResultTriangle) drawTriangle(surface, m_cResultTriangleCordinates, Qt::black, kResultLineWidth);
    if (m_bDrawTargetTriangle) drawTriangle(surface, m_cTargetTriangleCordinates, targetTriangleColor(), kTargetLineWidth);
    if (m_bIsDrawResultWhitePoint) drawWhitePoint(surface, m_cResultWhitePoint);
    if (m_bIsDrawTargetWhitePoint) drawWhitePoint(surface, m_cTargetWhitePoint);
}

QSize KestCIChartView::sizeHint() const {
    return {axes::kChartViewWidth, axes::kChartViewHeight};
}

void KestCIChartView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    paintChart(painter, size());
}

}  // namespace app::report
