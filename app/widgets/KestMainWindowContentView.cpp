/*
 * Fills the view with a repeated image inside a rounded outline, and draws nothing when the image
 * is null.
 */
#include "widgets/KestMainWindowContentView.h"

#include <QPainter>
#include <QPainterPath>

#include "widgets/ImageStore.h"

namespace app::widgets {

KestMainWindowContentView::KestMainWindowContentView(QWidget* parent) : PaintedView(parent) {}

void KestMainWindowContentView::setCornerRadius(double radius) {
    m_cornerRadius = radius;
    update();
}

void KestMainWindowContentView::paint(QPainter& painter) {
    const QPixmap texture = ImageStore::shared().pixmap(QStringLiteral("result_body_bg"));
    if (texture.isNull()) return;
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    // The clip has to come before the fill, which covers the whole rectangle including the
    // corners.
    painter.setClipPath(outline);
    painter.fillRect(rect(), QBrush(texture));
}

}  // namespace app::widgets
