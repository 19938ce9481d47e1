#include "screen/RadioImages.h"

#include <QPainter>

namespace app::settings::screen {

QPixmap radioImage(const QString& name) {
    QPixmap image(16, 16);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(kRadioRing), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    if (name == kRadioOn) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(kRadioDot));
        painter.drawEllipse(QRectF(4.5, 4.5, 7, 7));
    }
    return image;
}

}  // namespace app::settings::screen
