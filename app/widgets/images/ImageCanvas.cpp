/*
 * Supplies what the image recipes share: a cleared canvas, a landscape picture and the face
 * colours for a state letter. A recipe makes its canvas, opens a painter on it and, for a face,
 * picks its colours with faceColorsFor, which reads them from the theme.
 */
#include "widgets/images/ImageCanvas.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "widgets/Theme.h"

namespace app::widgets::images {

QImage makeCanvas(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage of a given size holds uninitialised pixels, so it must be cleared before
    // partial drawing.
    image.fill(Qt::transparent);
    return image;
}

void drawLandscape(QPainter& painter, const QRectF& area) {
    // Paired with restore() below, so the clip, pen and brush set here do not leak to the caller.
    painter.save();
    painter.setClipRect(area);
    painter.setPen(Qt::NoPen);
    QLinearGradient sky(area.topLeft(), area.bottomLeft());
    sky.setColorAt(0, QColor(115, 166, 230));
    sky.setColorAt(1, QColor(217, 230, 242));
    painter.fillRect(area, sky);
    painter.setBrush(QColor(250, 210, 80));
    // Both radii come from the height, which keeps the sun round in any area; at 180 x 120 they
    // are 10.8.
    painter.drawEllipse(QPointF(area.left() + area.width() * 0.72, area.top() + area.height() * 0.28),
                        area.height() * 0.09, area.height() * 0.09);
    QPainterPath hills(area.bottomLeft());
    hills.lineTo(area.left(), area.top() + area.height() * 0.7);
    hills.cubicTo(QPointF(area.left() + area.width() * 0.3, area.top() + area.height() * 0.45),
                  QPointF(area.left() + area.width() * 0.6, area.top() + area.height() * 0.9),
                  QPointF(area.right(), area.top() + area.height() * 0.6));
    hills.lineTo(area.bottomRight());
    hills.closeSubpath();
    painter.setBrush(QColor(80, 150, 90));
    painter.drawPath(hills);
    painter.restore();
}

FaceColors faceColorsFor(char state) {
    const Theme& t = theme();
    switch (state) {
    case 'f': return {t.faceHover, t.accentHover, t.glyph};
    // Selected, pressed and disabled faces use one colour for fill and border, so no separate edge
    // shows.
    case 's': return {t.accent, t.accent, t.primaryText};
    case 'p': return {t.accentPressed, t.accentPressed, t.primaryText};
    case 'd': return {t.faceDisabled, t.faceDisabled, t.glyphDisabled};
    // Covers 'n' and also any letter not listed above.
    default: return {t.faceNormal, t.faceBorder, t.glyph};
    }
}

}  // namespace app::widgets::images
