/*
 * Builds text fields from a point or a rectangle and draws them. The shorter textField() overloads
 * pass defaults on to the longer ones, and the overload chosen also settles whether the text
 * wraps. A field keeps its y-up bounds until render() converts them for the painter.
 */
#include "report/ReportTextFields.h"

#include "report/ReportFont.h"

namespace app::report {
namespace {

// Extra width of a field placed at a point, beyond its text.
constexpr double kPointFieldExtraWidth = 40.0;
// Extra height of the point field with a size. The product adds it on newer
// systems only; this program always takes that branch.
constexpr double kSizedPointFieldExtraHeight = 6.0;
// The inner margin a text field keeps between its bounds and its text.
constexpr double kInnerMargin = 2.0;

TextField pointField(const QString& text, QPointF point, const QFont& font, const QColor& color, int alignment,
                     double extraHeight) {
    // The text is measured in the font the field keeps, so the bounds match what render() draws.
    const QSizeF measured = measureText(text, font);
    // The spare width lies to the right of the point. Left-aligned text starts 2 beyond the point,
    // while right-aligned text starts about 38 beyond it.
    return {QRectF(point.x(), point.y(), measured.width() + kPointFieldExtraWidth, measured.height() + extraHeight),
            font, color, alignment, true, text};
}

Qt::Alignment horizontalAlignment(int alignment) {
    switch (alignment) {
    case kAlignRight: return Qt::AlignRight;
    case kAlignCenter: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

}  // namespace

TextField textField(const QString& text, QPointF point) {
    return textField(text, point, Qt::black);
}

TextField textField(const QString& text, QPointF point, const QColor& color) {
    return textField(text, point, color, kAlignLeft);
}

TextField textField(const QString& text, QPointF point, const QColor& color, int alignment) {
    return pointField(text, point, reportFont(), color, alignment, 0.0);
}

TextField textField(const QString& text, QPointF point, const QColor& color, int alignment, double size) {
    // The point fixes the lower edge and the text hangs from the top, so the extra height lifts
    // the text by 6.
    return pointField(text, point, reportFont(size), color, alignment, kSizedPointFieldExtraHeight);
}

TextField textField(const QString& text, const QRectF& rect) {
    return textField(text, rect, Qt::black);
}

TextField textField(const QString& text, const QRectF& rect, const QColor& color) {
    return textField(text, rect, color, kAlignLeft);
}

TextField textField(const QString& text, const QRectF& rect, const QColor& color, int alignment) {
    return {rect, reportFont(), color, alignment, true, text};
}

TextField textField(const QString& text, const QRectF& rect, const QColor& color, int alignment, double size) {
    // Goes through the font overload, which makes a one-line field, unlike the overload without a
    // size.
    return textField(text, rect, color, alignment, reportFont(size));
}

TextField textField(const QString& text, const QRectF& rect, const QColor& color, int alignment, const QFont& font) {
    return {rect, font, color, alignment, false, text};
}

void render(ReportSurface& surface, const TextField& field) {
    PainterStateScope scope(surface.painter);
    // The side margins take 4 units off the width left for wrapping.
    const QRectF inner = surface.painterRect(field.bounds).adjusted(kInnerMargin, 0.0, -kInnerMargin, 0.0);
    surface.painter.setFont(field.font);
    surface.painter.setPen(field.color);
    if (field.multiline) {
        // The bounds are in painter coordinates here, so adding to the top edge moves the first
        // line down, away from the border.
        surface.painter.drawText(inner.adjusted(0.0, kInnerMargin, 0.0, 0.0),
                                 horizontalAlignment(field.alignment) | Qt::AlignTop | Qt::TextWordWrap, field.text);
    } else {
        // A line break in the text is drawn as a space, which keeps the field to one line.
        surface.painter.drawText(inner, horizontalAlignment(field.alignment) | Qt::AlignVCenter | Qt::TextSingleLine,
                                 field.text);
    }
}

}  // namespace app::report
