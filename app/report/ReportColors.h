#pragma once

#include <QColor>

namespace app::report {

// The colours of the report's tables, which the writer's user may change.
struct ReportColors {
    QColor background{243, 243, 243};  // label and heading cells, alternate rows
    QColor border{211, 211, 212};      // cell outlines, one page's footer line
};

// The grey of every page's separator and footer lines.
inline const QColor kReportLineGrey{101, 101, 102};

}  // namespace app::report
