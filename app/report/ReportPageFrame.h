#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include "report/ReportColors.h"
#include "report/ReportPageSequence.h"
#include "report/ReportSurface.h"

namespace app::report {

// Where one page puts its title, separator, footer line and number, in points, y up.
struct PageFrame {
    QSizeF mediaBox;
    QString titleKey;
    QPointF titlePoint;
    double titleSize = 9.0;
    QRectF separator;
    QRectF footer;
    bool footerInBorderColor = false;
    QRectF numberRect;
};

PageFrame pageFrame(ReportPage page);

// The localised title and the separator line under it.
void drawPageHeading(ReportSurface& surface, const PageFrame& frame);
// The footer line and the page number.
void drawPageFooter(ReportSurface& surface, const PageFrame& frame, int pageNumber, const ReportColors& colors);

}  // namespace app::report
