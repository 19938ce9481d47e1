/*
 * Holds the colours and the two drawing helpers shared by the graph artwork. Callers pass y-up
 * points; the helpers convert them with painterPoint, so a point must not be converted beforehand.
 */
#include "report/artwork/ArtworkStyle.h"

#include <QFontMetricsF>
#include <QPen>

#include "widgets/FontProvider.h"

namespace app::report::artwork {

QColor paperColor() { return QColor(255, 255, 255); }
QColor gridColor() { return QColor(200, 200, 200); }
QColor minorGridColor() { return QColor(232, 232, 232); }
QColor axisColor() { return QColor(64, 64, 64); }
QColor labelColor() { return QColor(48, 48, 48); }

QFont labelFont(double points) {
    return widgets::fontNamed("Kest Smart UI", points);
}

void drawLabel(ReportSurface& surface, const QString& text, QPointF anchor, LabelAnchor side, const QFont& font) {
    const QFontMetricsF metrics(font);
    const QSizeF size(metrics.horizontalAdvance(text), metrics.height());
    const QPointF at = surface.painterPoint(anchor);
    QRectF box(QPointF(), size);
    // The painter's y grows downwards, so Below adds and Above subtracts. For Left, a 30 wide
    // label at x 100 is centred on 79 and spans 64 to 94, which leaves the gap of 6.
    switch (side) {
    case LabelAnchor::Below: box.moveCenter({at.x(), at.y() + kLabelGap + size.height() / 2.0}); break;
    case LabelAnchor::Above: box.moveCenter({at.x(), at.y() - kLabelGap - size.height() / 2.0}); break;
    case LabelAnchor::Left: box.moveCenter({at.x() - kLabelGap - size.width() / 2.0, at.y()}); break;
    case LabelAnchor::Right: box.moveCenter({at.x() + kLabelGap + size.width() / 2.0, at.y()}); break;
    }
    PainterStateScope scope(surface.painter);
    surface.painter.setFont(font);
    surface.painter.setPen(labelColor());
    surface.painter.drawText(box, Qt::AlignCenter, text);
}

void drawSegment(ReportSurface& surface, QPointF from, QPointF to, const QColor& color, double width) {
    PainterStateScope scope(surface.painter);
    // A flat cap ends the line exactly at its end points; Qt's default square cap would run half a
    // line width past them.
    surface.painter.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap));
    surface.painter.drawLine(surface.painterPoint(from), surface.painterPoint(to));
}

}  // namespace app::report::artwork
