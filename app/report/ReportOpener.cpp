/*
 * Passes the path on as a file URL, so characters such as "#" stay part of the name.
 */
#include "report/ReportOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace app::report {

bool DesktopReportOpener::open(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace app::report
