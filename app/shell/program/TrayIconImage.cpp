/*
 * Paints the icon into a transparent 32 by 32 pixmap, with coordinates fixed for that size.
 */
#include "shell/program/TrayIconImage.h"

#include <QPainter>
#include <QPixmap>

namespace app::program {
namespace {

constexpr int kIconSize = 32;

}  // namespace

// A monitor outline with three primaries on its screen.
QIcon trayIconImage() {
    QPixmap pixmap(kIconSize, kIconSize);
    // A new pixmap has undefined content, so it is cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(235, 235, 235), 2));
    painter.setBrush(QColor(40, 40, 44));
    painter.drawRoundedRect(QRectF(3, 4, 26, 18), 2, 2);
    painter.drawLine(QPointF(16, 22), QPointF(16, 27));
    painter.drawLine(QPointF(10, 28), QPointF(22, 28));
    painter.setPen(Qt::NoPen);
    const QColor primaries[] = {QColor(230, 60, 60), QColor(60, 200, 90), QColor(70, 110, 240)};
    for (int i = 0; i < 3; ++i) {
        painter.setBrush(primaries[i]);
        // Centres fall at x = 10, 16 and 22; a diameter of 5.2 leaves gaps of 0.8.
        painter.drawEllipse(QPointF(10.0 + 6.0 * i, 13.0), 2.6, 2.6);
    }
    painter.end();
    return QIcon(pixmap);
}

}  // namespace app::program
