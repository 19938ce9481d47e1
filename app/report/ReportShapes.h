#pragma once

#include <optional>

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

#include "report/ReportSurface.h"

namespace app::report {

// A horizontal rule 1 unit wide from (x + 5, y + 5) to (x + width - 5, y + 5)
// of its rectangle, whatever the rectangle's height; a rectangle narrower than
// 10 runs it from right to left.
struct Rule {
    QRectF bounds;
    QColor color;
};

// A rectangle outlined 1 unit wide inside its bounds, filled when it has a fill colour.
struct Box {
    QRectF bounds;
    QColor outline;
    std::optional<QColor> fill;
};

Rule rule(const QRectF& rect);  // black
Rule rule(const QRectF& rect, const QColor& color);

Box box(const QRectF& rect);  // black outline, no fill
Box box(const QRectF& rect, const QColor& fill);  // black outline
Box box(const QRectF& rect, const QColor& outline, const QColor& fill);

void render(ReportSurface& surface, const Rule& rule);
void render(ReportSurface& surface, const Box& box);

// The boxes the report draws straight onto a surface.
void drawBox(ReportSurface& surface, const QRectF& rect);
void drawBox(ReportSurface& surface, const QRectF& rect, const QColor& outline, const QColor& fill);

// A box with a one-line caption of `fontSize` points in it. The caption's
// rectangle is the box's moved up by 1.8 units.
void drawBoxWithCaption(ReportSurface& surface, const QString& text, const QColor& textColor, int alignment,
                        double fontSize, const QRectF& rect, const QColor& outline, const QColor& fill);
// A box with a wrapping 9-point caption in the box's own rectangle.
void drawBoxWithCaption(ReportSurface& surface, const QString& text, const QColor& textColor, int alignment,
                        const QRectF& rect, const QColor& outline, const QColor& fill);

// The picture stretched to fill the rectangle exactly; an empty picture draws nothing.
void drawImage(ReportSurface& surface, const QImage& image, const QRectF& rect);

}  // namespace app::report
