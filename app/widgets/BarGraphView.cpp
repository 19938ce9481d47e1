/*
 * Paints framed bars and keeps the widget's size in step with the number of colours and the
 * enclosing scroll area. A change of parent starts the search for that area, whose resize events
 * then arrive through the event filter and lead back to applySize(). New colours also resize the
 * view, while new values or a new top are only stored until the next paint.
 */
#include "widgets/BarGraphView.h"

#include <QEvent>
#include <QPainter>
#include <QPen>
#include <QTransform>
#include <QScrollArea>
#include <QScrollBar>

#include "widgets/GraphMappings.h"
#include "widgets/YUpGeometry.h"

namespace app::widgets {

BarGraphView::BarGraphView(QWidget* parent) : PaintedView(parent) {
    applySize();
}

void BarGraphView::setColorKeys(std::vector<QColor> keys) {
    m_colorKeys = std::move(keys);
    applySize();
}

const QColor BarGraphView::kOutline(140, 144, 148);

void BarGraphView::paint(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QTransform yUp = yUpTransform(height());
    painter.setPen(QPen(kOutline, 0));
    // The colour count goes in with the values because bar.index looks up m_colorKeys unchecked
    // below.
    for (const Bar& bar : barGraphBars(m_colorValues, m_colorKeys.size(), m_valueTop)) {
        // In pixels, so that the frame lies on the bar's own outermost rows and columns.
        const QRect box = yUp.mapRect(bar.rect).toRect();
        painter.fillRect(box, m_colorKeys[bar.index]);
        // A one-pixel outline covers one pixel more than the rectangle's width and height, so a 20
        // by 50 box is passed as 19 by 49 to stay inside the fill. A box one pixel high keeps its
        // fill without a frame.
        if (box.height() > 1) painter.drawRect(box.adjusted(0, 0, -1, -1));
    }
}

bool BarGraphView::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) followScrollArea();
    return PaintedView::event(event);
}

bool BarGraphView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scrollArea && event->type() == QEvent::Resize) applySize();
    return PaintedView::eventFilter(watched, event);
}

QScrollArea* BarGraphView::enclosingScrollArea() const {
    QWidget* viewport = parentWidget();
    auto* area = viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
    // A scroll area's content is a child of its viewport, which makes the area the grandparent.
    // The comparison rejects a view that sits in some other child of the area.
    return area && area->viewport() == viewport ? area : nullptr;
}

void BarGraphView::followScrollArea() {
    QScrollArea* area = enclosingScrollArea();
    // The same area keeps its one filter; a different one must lose the filter before the pointer
    // is overwritten.
    if (area == m_scrollArea) return;
    if (m_scrollArea) m_scrollArea->removeEventFilter(this);
    m_scrollArea = area;
    if (m_scrollArea) m_scrollArea->installEventFilter(this);
    applySize();
}

void BarGraphView::applySize() {
    int graphHeight = height();
    // The cast yields null without an area, and also once the area's destructor has got past its
    // QScrollArea part; the current height is then kept.
    if (auto* area = qobject_cast<QScrollArea*>(m_scrollArea.data())) {
        // This is the viewport size as if no scroll bars were shown, so the result does not change
        // when the bar appears. A maximum of 200 and a bar of 15 give 185 either way.
        graphHeight = area->maximumViewportSize().height();
        if (area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) {
            graphHeight -= area->horizontalScrollBar()->sizeHint().height();
        }
    }
    const QSize size(barGraphWidth(m_colorKeys.size()), std::max(graphHeight, 0));
    setPreferredSize(size);
    resize(size);
}

}  // namespace app::widgets
