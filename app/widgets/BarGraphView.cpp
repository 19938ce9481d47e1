#include "widgets/BarGraphView.h"

#include <QEvent>
#include <QPainter>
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

void BarGraphView::paint(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setTransform(yUpTransform(height()));
    for (const Bar& bar : barGraphBars(m_colorValues, m_colorKeys.size())) {
        painter.fillRect(bar.rect, m_colorKeys[bar.index]);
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
    return area && area->viewport() == viewport ? area : nullptr;
}

void BarGraphView::followScrollArea() {
    QScrollArea* area = enclosingScrollArea();
    if (area == m_scrollArea) return;
    if (m_scrollArea) m_scrollArea->removeEventFilter(this);
    m_scrollArea = area;
    if (m_scrollArea) m_scrollArea->installEventFilter(this);
    applySize();
}

void BarGraphView::applySize() {
    int graphHeight = height();
    if (auto* area = qobject_cast<QScrollArea*>(m_scrollArea.data())) {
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
