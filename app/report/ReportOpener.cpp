#include "report/ReportOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace app::report {

void DesktopReportOpener::open(const QString& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace app::report
