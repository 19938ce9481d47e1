/*
 * Picks a PDF path that is not yet taken and passes it with the results to the report writer. The
 * name is checked before the folder is made, so a refused name leaves no folder behind. The path
 * is chosen last.
 */
#include "report/ReportSaving.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace app::report {

QString reportFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(QStringLiteral("Lumivane/Report"));
}

QString freeReportPath(const QString& folder, const QString& name) {
    const QDir dir(folder);
    QString path = dir.filePath(name + QStringLiteral(".pdf"));
    // Each number is added to the plain name, so with a.pdf and a_1.pdf present the result is
    // a_2.pdf.
    for (int i = 1; QFileInfo::exists(path); ++i) {
        path = dir.filePath(QStringLiteral("%1_%2.pdf").arg(name).arg(i));
    }
    return path;
}

ReportWriteResult saveValidationReport(KestPDFKITCreater& writer, const ValidationResultInfo& info,
                                       const QString& name, std::optional<std::int32_t> validationType,
                                       const QString& folder) {
    if (name.isEmpty() || name.contains(u'/') || name == u"." || name == u"..") {
        return {false, QStringLiteral("The report name \"%1\" is not a file name.").arg(name), QString(), false};
    }
    // A folder that already exists counts as success.
    if (!QDir().mkpath(folder)) {
        return {false, QStringLiteral("Cannot create the report folder %1.").arg(folder), QString(), false};
    }
    return writer.createPDFReportWithValues(info, freeReportPath(folder, name), validationType);
}

}  // namespace app::report
