/*
 * Draws the two states of a radio button and registers them as "Radio_on" and "Radio_off"; one
 * function draws both, so the ring is identical and only the dot differs.
 */
#include <QPainter>

#include "widgets/images/ImageCanvas.h"
#include "widgets/images/ImageRecipes.h"

namespace app::widgets::images {
namespace {

constexpr QSize kRadioSize(16, 16);
const QColor kRadioRing(215, 221, 222);
const QColor kRadioDot(47, 164, 231);

// A ring, with a filled dot in its middle when chosen.
QImage radioImage(bool chosen) {
    QImage image = makeCanvas(kRadioSize);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kRadioRing, 1.5));
    painter.setBrush(Qt::NoBrush);
    // With its 1.5 pen the ring spans 0.75 to 15.25, so the 16-pixel canvas does not cut it.
    painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    if (chosen) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kRadioDot);
        painter.drawEllipse(QRectF(4.5, 4.5, 7, 7));
    }
    return image;
}

}  // namespace

void addRadioImages(ImageRecipes& recipes) {
    recipes.insert(QStringLiteral("Radio_on"), [] { return radioImage(true); });
    recipes.insert(QStringLiteral("Radio_off"), [] { return radioImage(false); });
}

}  // namespace app::widgets::images
