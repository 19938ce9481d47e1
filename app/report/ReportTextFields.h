#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

#include "report/ReportSurface.h"

namespace app::report {

// Text alignment codes of the report: 0 left, 1 right, 2 centred; any other code sets text left.
inline constexpr int kAlignLeft = 0;
inline constexpr int kAlignRight = 1;
inline constexpr int kAlignCenter = 2;

// A text field as the report lays it out, in y-up units of the surface it is
// rendered on. It draws static text only, never an interactive form field.
struct TextField {
    QRectF bounds;
    QFont font;
    QColor color;
    int alignment = kAlignLeft;
    bool multiline = false;
    QString text;
};

// The nine text fields of the report. A field placed at a point is the text's
// measured width plus 40 wide and its measured height high, its lower-left
// corner on the point; the member with a size adds 6 to the height. A field
// placed in a rectangle fills it. Without a colour the text is black; without
// a size or font it is the report font at 9 points. Fields with a size or a
// font in a rectangle hold one line; all others wrap.
TextField textField(const QString& text, QPointF point);
TextField textField(const QString& text, QPointF point, const QColor& color);
TextField textField(const QString& text, QPointF point, const QColor& color, int alignment);
TextField textField(const QString& text, QPointF point, const QColor& color, int alignment, double size);
TextField textField(const QString& text, const QRectF& rect);
TextField textField(const QString& text, const QRectF& rect, const QColor& color);
TextField textField(const QString& text, const QRectF& rect, const QColor& color, int alignment);
TextField textField(const QString& text, const QRectF& rect, const QColor& color, int alignment, double size);
TextField textField(const QString& text, const QRectF& rect, const QColor& color, int alignment, const QFont& font);

// Draws the field's text inside its bounds with a small inner margin: wrapped
// lines from the top, or one line centred vertically.
void render(ReportSurface& surface, const TextField& field);

}  // namespace app::report
