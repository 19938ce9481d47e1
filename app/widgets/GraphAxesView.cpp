/*
 * Paints the backdrop of a graph held by another widget: background, grid, tick marks, labels,
 * axes and caption. The setters store their values and request a repaint; each paint then asks
 * plotBox where the plot stands in this view's coordinates. Tick positions are pixel distances
 * from the box's left or bottom edge, not data values.
 */
#include "widgets/GraphAxesView.h"

#include <QPainter>
#include <QScrollArea>

namespace app::widgets {
namespace {

const QColor kPlot(30, 33, 40);
const QColor kGrid(62, 68, 80);
const QColor kAxis(120, 126, 134);
const QColor kLabel(170, 176, 180);
constexpr int kLabelPixels = 10;
constexpr double kTickLength = 4.0;
constexpr double kLabelGap = 2.0;
constexpr double kCaptionGap = 6.0;

}  // namespace

GraphAxesView::GraphAxesView(QWidget* parent) : PaintedView(parent) {}

void GraphAxesView::setPlot(QWidget* plot, QSizeF box) {
    m_plot = plot;
    m_box = box;
    update();
}

void GraphAxesView::setXTicks(std::vector<AxisTick> ticks) {
    m_xTicks = std::move(ticks);
    update();
}

void GraphAxesView::setYTicks(std::vector<AxisTick> ticks) {
    m_yTicks = std::move(ticks);
    update();
}

void GraphAxesView::setCaption(const QString& caption) {
    m_caption = caption;
    update();
}

QRectF GraphAxesView::plotBox() const {
    // The empty rectangle makes paint draw nothing at all, the caption included.
    if (!m_plot || m_plot->parentWidget() == nullptr) return {};
    // A graph that scrolls sideways: the box stands at the area's left edge, on its content's bottom.
    QWidget* content = m_plot;
    // For a scroll area the bottom edge comes from the scrolled content, while the left edge stays
    // that of the area itself, so scrolling sideways doesn't move the axes.
    if (auto* area = qobject_cast<QScrollArea*>(m_plot.data()); area != nullptr && area->widget() != nullptr) {
        content = area->widget();
    }
    const QPoint left = m_plot->mapTo(window(), QPoint(0, 0));
    const QPoint bottom = content->mapTo(window(), QPoint(0, content->height()));
    // The route through the window is needed because mapTo accepts only an ancestor, and the plot
    // need not be a child of this view. An origin of (40, 200) with a 273 x 125 box gives a top of
    // 200 - 125 = 75.
    const QPointF origin = mapFrom(window(), QPoint(left.x(), bottom.y()));
    return QRectF(origin.x(), origin.y() - m_box.height(), m_box.width(), m_box.height());
}

void GraphAxesView::paint(QPainter& painter) {
    const QRectF box = plotBox();
    if (box.isEmpty()) return;
    // Without antialiasing the one-pixel lines stay sharp.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The fill comes first, as it would cover anything drawn before it.
    painter.fillRect(box, kPlot);
    QFont font = painter.font();
    font.setPixelSize(kLabelPixels);
    painter.setFont(font);
    const double labelHeight = kLabelPixels + 4.0;

    for (const AxisTick& tick : m_yTicks) {
        // Widget y grows downwards, so positions are subtracted: with the bottom at 200, a tick at
        // 50 lies at 150.
        const double y = box.bottom() - tick.position;
        painter.setPen(kGrid);
        painter.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
        painter.setPen(kAxis);
        painter.drawLine(QPointF(box.left() - kTickLength, y), QPointF(box.left(), y));
        painter.setPen(kLabel);
        // The label ends 4 + 2 = 6 pixels left of the box, clear of the tick mark, and is centred
        // on the grid line.
        painter.drawText(QRectF(0, y - labelHeight / 2, box.left() - kTickLength - kLabelGap, labelHeight),
                         Qt::AlignRight | Qt::AlignVCenter, tick.label);
    }
    for (const AxisTick& tick : m_xTicks) {
        const double x = box.left() + tick.position;
        painter.setPen(kGrid);
        painter.drawLine(QPointF(x, box.top()), QPointF(x, box.bottom()));
        painter.setPen(kAxis);
        painter.drawLine(QPointF(x, box.bottom()), QPointF(x, box.bottom() + kTickLength));
        painter.setPen(kLabel);
        // The 60-pixel rectangle reaches 30 to each side of the tick, which centres the label
        // under it.
        painter.drawText(QRectF(x - 30, box.bottom() + kTickLength, 60, labelHeight), Qt::AlignHCenter | Qt::AlignTop,
                         tick.label);
    }
    // The axes are drawn after the grid, so a grid line at position 0 doesn't hide them.
    painter.setPen(kAxis);
    painter.drawLine(box.bottomLeft(), box.topLeft());
    painter.drawLine(box.bottomLeft(), box.bottomRight());
    if (!m_caption.isEmpty()) {
        painter.setPen(kLabel);
        // The caption sits 6 pixels above the box. With a box top of 4 the height would be -2, so
        // it is held at 0.
        painter.drawText(QRectF(0, 0, width(), std::max(0.0, box.top() - kCaptionGap)),
                         Qt::AlignLeft | Qt::AlignBottom, m_caption);
    }
}

}  // namespace app::widgets
