/*
 * Draws a repeating background tile and a ring of dots for loading, and registers both; their
 * colours are read from the theme when the recipes run.
 */
#include <cmath>
#include <numbers>

#include <QPainter>

#include "widgets/Theme.h"
#include "widgets/images/ImageCanvas.h"
#include "widgets/images/ImageRecipes.h"

namespace app::widgets::images {
namespace {

// An 8 by 8 tile of the dark body colour crossed by a fine diagonal thread.
QImage drawBodyTexture() {
    constexpr int kTile = 8;
    QImage image = makeCanvas(QSize(kTile, kTile));
    image.fill(theme().windowBackground);
    for (int i = 0; i < kTile; ++i) {
        image.setPixelColor(i, i, theme().windowTexture);
        // The second thread is half a tile away and wraps at the edge: row 5 has pixels at 5 and
        // 1. Both diagonals therefore continue unbroken from tile to tile.
        image.setPixelColor((i + kTile / 2) % kTile, i, theme().windowTexture);
    }
    return image;
}

// Twelve dots on a ring, growing fainter against the direction of the turn.
QImage drawLoading() {
    constexpr int kSide = 90;
    constexpr int kDots = 12;
    QImage image = makeCanvas(QSize(kSide, kSide));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QPointF centre(kSide / 2.0, kSide / 2.0);
    const double ringRadius = kSide * 0.36;
    const double dotRadius = kSide * 0.06;
    for (int i = 0; i < kDots; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / kDots;
        QColor colour = i == 0 ? theme().accent : theme().primaryText;
        // The alpha falls from 1.0 at the first dot to 0.23 at the twelfth.
        colour.setAlphaF(static_cast<float>(1.0 - 0.07 * i));
        painter.setBrush(colour);
        // Since y grows downwards, (sin, -cos) starts at the top and goes clockwise in steps of 30
        // degrees. The dots reach 37.8 from the centre, inside the 45 available.
        painter.drawEllipse(centre + QPointF(std::sin(angle), -std::cos(angle)) * ringRadius, dotRadius, dotRadius);
    }
    return image;
}

}  // namespace

void addWindowImages(ImageRecipes& recipes) {
    recipes.insert(QStringLiteral("result_body_bg"), drawBodyTexture);
    recipes.insert(QStringLiteral("loading"), drawLoading);
}

}  // namespace app::widgets::images
