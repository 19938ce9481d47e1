#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>

namespace app::report {

// The size of report text when no size is given, in points.
inline constexpr double kDefaultReportFontPoints = 9.0;

// The report's font: the widget library's font type 3 at `points` (the system
// font for a Chinese user interface).
QFont reportFont(double points = kDefaultReportFontPoints);

// The width and height of `text` set on one line in `font`, without wrapping.
QSizeF measureText(const QString& text, const QFont& font);

}  // namespace app::report
