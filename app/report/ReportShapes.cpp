/*
 * Builds rules and boxes as plain values and draws them, together with captions and images, on a
 * report surface. The box() and rule() functions only fill in default colours; render() turns the
 * y-up bounds into painter positions and paints. Captions go through the text field functions and
 * are drawn after their box, since its fill would otherwise cover them.
 */
#include "report/ReportShapes.h"

#include <QPen>

#include "report/ReportTextFields.h"

namespace app::report {
namespace {

constexpr double kRuleInset = 5.0;
constexpr double kLineWidth = 1.0;
// The product moves a box caption up by this on newer systems; this program always does.
constexpr double kCaptionRise = 1.8;

}  // namespace

Rule rule(const QRectF& rect) {
    return rule(rect, Qt::black);
}

Rule rule(const QRectF& rect, const QColor& color) {
    return {rect, color};
}

Box box(const QRectF& rect) {
    return {rect, Qt::black, std::nullopt};
}

Box box(const QRectF& rect, const QColor& fill) {
    return {rect, Qt::black, fill};
}

Box box(const QRectF& rect, const QColor& outline, const QColor& fill) {
    return {rect, outline, fill};
}

void render(ReportSurface& surface, const Rule& rule) {
    PainterStateScope scope(surface.painter);
    // The inset is added while y still points up, so the line stands 5 above the rectangle's lower
    // edge.
    const double y = rule.bounds.y() + kRuleInset;
    const QPointF start = surface.painterPoint({rule.bounds.x() + kRuleInset, y});
    const QPointF end = surface.painterPoint({rule.bounds.x() + rule.bounds.width() - kRuleInset, y});
    // A flat cap ends the line exactly at its end points; a square one would lengthen it by half a
    // unit on each side.
    surface.painter.setPen(QPen(rule.color, kLineWidth, Qt::SolidLine, Qt::FlatCap));
    surface.painter.drawLine(start, end);
}

void render(ReportSurface& surface, const Box& box) {
    PainterStateScope scope(surface.painter);
    const QRectF rect = surface.painterRect(box.bounds);
    // The fill comes first and covers the whole rectangle, so the outline stays visible on top of
    // it.
    if (box.fill) surface.painter.fillRect(rect, *box.fill);
    // A pen paints half its width on either side of its path. Moving the path in by 0.5 puts the
    // outer edge of the line on the bounds.
    const double half = kLineWidth / 2.0;
    surface.painter.setPen(QPen(box.outline, kLineWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    surface.painter.setBrush(Qt::NoBrush);
    surface.painter.drawRect(rect.adjusted(half, half, -half, -half));
}

void drawBox(ReportSurface& surface, const QRectF& rect) {
    render(surface, box(rect));
}

void drawBox(ReportSurface& surface, const QRectF& rect, const QColor& outline, const QColor& fill) {
    render(surface, box(rect, outline, fill));
}

void drawBoxWithCaption(ReportSurface& surface, const QString& text, const QColor& textColor, int alignment,
                        double fontSize, const QRectF& rect, const QColor& outline, const QColor& fill) {
    drawBox(surface, rect, outline, fill);
    // The shift is added in y-up units, before render() flips the rectangle, so a positive value
    // raises the text.
    render(surface, textField(text, rect.translated(0.0, kCaptionRise), textColor, alignment, fontSize));
}

void drawBoxWithCaption(ReportSurface& surface, const QString& text, const QColor& textColor, int alignment,
                        const QRectF& rect, const QColor& outline, const QColor& fill) {
    drawBox(surface, rect, outline, fill);
    render(surface, textField(text, rect, textColor, alignment));
}

void drawImage(ReportSurface& surface, const QImage& image, const QRectF& rect) {
    if (image.isNull()) return;
    PainterStateScope scope(surface.painter);
    surface.painter.setRenderHint(QPainter::SmoothPixmapTransform);
    surface.painter.drawImage(surface.painterRect(rect), image);
}

}  // namespace app::report
