/*
 * Prepares an antialiased painter with smooth pixmap scaling for each paint event and hands it to
 * the subclass's paint(); a new preferred size is announced to the layout through
 * updateGeometry().
 */
#include "widgets/PaintedView.h"

#include <QPainter>

namespace app::widgets {

PaintedView::PaintedView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void PaintedView::setPreferredSize(const QSize& size) {
    m_preferredSize = size;
    updateGeometry();
}

void PaintedView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    paint(painter);
}

}  // namespace app::widgets
