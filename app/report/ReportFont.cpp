/*
 * Picks the report's typeface through the widget library and measures text with it; the height is
 * the font's line height, whatever the text.
 */
#include "report/ReportFont.h"

#include <QFontMetricsF>

#include "widgets/UIHelper.h"

namespace app::report {
namespace {

constexpr std::int64_t kReportFontType = 3;

}  // namespace

QFont reportFont(double points) {
    return widgets::UIHelper::getDesiredTypeFace(points, kReportFontType);
}

QSizeF measureText(const QString& text, const QFont& font) {
    const QFontMetricsF metrics(font);
    return {metrics.horizontalAdvance(text), metrics.height()};
}

}  // namespace app::report
