/*
 * Draws the set-up tabs' small images in code and applies the dark palette and dimming to
 * controls. Colours come from the current theme at the time of each call, so images and palettes
 * made earlier do not follow a later theme change.
 */
#include "screens/setup/SetupImages.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPalette>
#include <QWidget>

#include "widgets/Theme.h"

namespace app::setup {

namespace {

constexpr int kTile = 8;
constexpr int kCheckSize = 18;
constexpr double kDimmedOpacity = 0.6;

QPixmap bodyTile() {
    const auto& look = app::widgets::theme();
    QPixmap tile(kTile, kTile);
    tile.fill(look.windowBackground);
    QPainter painter(&tile);
    painter.setPen(look.windowTexture);
    // The line runs from corner to corner, (0, 7) to (7, 0), so that repeated tiles join into
    // continuous diagonals.
    painter.drawLine(0, kTile - 1, kTile - 1, 0);
    return tile;
}

QPixmap checkImage(bool on) {
    QPixmap image(kCheckSize, kCheckSize);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(checkOffColour(), 2));
    painter.setBrush(Qt::NoBrush);
    // The 2-pixel pen is centred on the ellipse, so an inset of 1 keeps the ring inside the
    // 18-pixel image. The dot below starts at 4, leaving a gap of 2 pixels to the ring's inner
    // edge.
    painter.drawEllipse(QRectF(1, 1, kCheckSize - 2, kCheckSize - 2));
    if (on) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(checkOnColour());
        painter.drawEllipse(QRectF(4, 4, kCheckSize - 8, kCheckSize - 8));
    }
    return image;
}

}  // namespace

QColor checkOnColour() { return app::widgets::theme().accent; }
QColor checkOffColour() { return app::widgets::theme().secondaryText; }

QPixmap setupImage(const QString& name) {
    if (name == QStringLiteral("body_bg.png")) return bodyTile();
    if (name == QStringLiteral("check_on")) return checkImage(true);
    if (name == QStringLiteral("check_off")) return checkImage(false);
    // An unknown name gives a null pixmap.
    return {};
}

void applyDarkAppearance(QWidget& control) {
    const auto& look = app::widgets::theme();
    QPalette palette = control.palette();
    palette.setColor(QPalette::Window, look.panelBackground);
    palette.setColor(QPalette::Base, look.panelBackground);
    palette.setColor(QPalette::Button, look.faceNormal);
    palette.setColor(QPalette::WindowText, look.primaryText);
    palette.setColor(QPalette::Text, look.primaryText);
    palette.setColor(QPalette::ButtonText, look.primaryText);
    control.setPalette(palette);
    control.setProperty("darkAppearance", true);
}

void setDimmed(QWidget& control, bool dimmed) {
    if (!dimmed) {
        // Setting a null effect removes and deletes the present one, which brings back full
        // opacity.
        control.setGraphicsEffect(nullptr);
        return;
    }
    auto* effect = new QGraphicsOpacityEffect(&control);
    effect->setOpacity(kDimmedOpacity);
    // The control takes ownership of the effect and deletes the one it had, so repeated dimming
    // does not add up.
    control.setGraphicsEffect(effect);
}

}  // namespace app::setup
