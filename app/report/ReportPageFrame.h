#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include "report/ReportPageSequence.h"
#include "report/ReportSurface.h"

namespace app::report {

// The report's table colours and the grey of its separator and footer lines.
inline const QColor kReportBackgroundColor{243, 243, 243};
inline const QColor kReportBorderColor{211, 211, 212};
inline const QColor kReportLineGrey{101, 101, 102};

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
void drawPageFooter(ReportSurface& surface, const PageFrame& frame, int pageNumber);

}  // namespace app::report
