/*
 * Registers the pop-up button's faces, each a recipe that binds a chevron direction and a state
 * letter. drawDropdownFace takes its colours from faceColorsFor, paints the rounded field first
 * and then strokes the chevron over it.
 */
#include <QPainter>
#include <QPainterPath>

#include "widgets/images/ImageCanvas.h"
#include "widgets/images/ImageRecipes.h"

namespace app::widgets::images {
namespace {

// The pop-up face: a rounded field with a chevron at its right end, pointing
// down while the menu is closed and up while it is open.
QImage drawDropdownFace(bool pointsUp, char state) {
    const QSize size(120, 30);
    QImage image = makeCanvas(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const FaceColors colours = faceColorsFor(state);
    painter.setPen(QPen(colours.border, 1));
    painter.setBrush(colours.fill);
    // The half-pixel inset centres the 1-pixel border on pixel centres, so its straight edges stay
    // sharp under antialiasing.
    painter.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1.0, size.height() - 1.0), 4, 4);

    const double centreX = size.width() - 15.0;
    const double centreY = size.height() / 2.0;
    // The sign flips the chevron. The centre is (105, 15), so 2.5 puts the ends at y 12.5 and the
    // tip at 17.5, pointing down; -2.5 swaps them.
    const double reach = pointsUp ? -2.5 : 2.5;
    QPainterPath chevron;
    chevron.moveTo(centreX - 5, centreY - reach);
    chevron.lineTo(centreX, centreY + reach);
    chevron.lineTo(centreX + 5, centreY - reach);
    painter.setPen(QPen(colours.glyph, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Without this the open path would be filled with the face colour still set as the brush.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(chevron);
    return image;
}

}  // namespace

void addDropdownImages(ImageRecipes& recipes) {
    // The name's last letter and the state passed must agree, since nothing derives one from the
    // other.
    recipes.insert(QStringLiteral("btn_dropdown_down_n"), [] { return drawDropdownFace(false, 'n'); });
    recipes.insert(QStringLiteral("btn_dropdown_down_f"), [] { return drawDropdownFace(false, 'f'); });
    recipes.insert(QStringLiteral("btn_dropdown_down_d"), [] { return drawDropdownFace(false, 'd'); });
    recipes.insert(QStringLiteral("btn_dropdown_up_n"), [] { return drawDropdownFace(true, 'n'); });
    recipes.insert(QStringLiteral("btn_dropdown_up_s"), [] { return drawDropdownFace(true, 's'); });
}

}  // namespace app::widgets::images
