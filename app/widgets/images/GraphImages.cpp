#include <QPainter>

#include "widgets/Theme.h"
#include "widgets/images/ImageCanvas.h"
#include "widgets/images/ImageRecipes.h"

namespace app::widgets::images {
namespace {

// The HDR knee graph's plot, 154 x 119 like the preview curve drawn over it:
// the dark plot, a 4 x 4 grid and the two axes from the origin at bottom left.
QImage drawKneeGraphBackground() {
    constexpr QSize kSize(154, 119);
    constexpr int kDivisions = 4;
    QImage image = makeCanvas(kSize);
    image.fill(theme().windowBackground);
    QPainter painter(&image);
    painter.setPen(QPen(theme().faceNormal, 1));
    for (int line = 1; line < kDivisions; ++line) {
        const double x = kSize.width() * line / static_cast<double>(kDivisions);
        const double y = kSize.height() * line / static_cast<double>(kDivisions);
        painter.drawLine(QPointF(x, 0), QPointF(x, kSize.height()));
        painter.drawLine(QPointF(0, y), QPointF(kSize.width(), y));
    }
    painter.setPen(QPen(theme().secondaryText, 1));
    painter.drawLine(QPointF(0.5, 0), QPointF(0.5, kSize.height()));
    painter.drawLine(QPointF(0, kSize.height() - 0.5), QPointF(kSize.width(), kSize.height() - 0.5));
    // The peak brightness: a dashed line along the top.
    painter.setPen(QPen(theme().secondaryText, 1, Qt::DashLine));
    painter.drawLine(QPointF(0, 0.5), QPointF(kSize.width(), 0.5));
    return image;
}

}  // namespace

void addGraphImages(ImageRecipes& recipes) {
    recipes.insert(QStringLiteral("preview_graph0_3_max.png"), drawKneeGraphBackground);
}

}  // namespace app::widgets::images
