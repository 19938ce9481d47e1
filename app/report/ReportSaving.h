#pragma once

#include <cstdint>
#include <optional>

#include <QString>

#include "report/KestPDFKITCreater.h"

namespace app::report {

// The folder reports are saved in: the user's documents folder + "Lumivane/Report".
QString reportFolder();

// The first of <folder>/<name>.pdf, <name>_1.pdf, <name>_2.pdf ... that is not taken.
QString freeReportPath(const QString& folder, const QString& name);

// Saves a validation report as <folder>/<name>.pdf, making the folder when it
// is missing; a name already taken gets "_1", "_2" ... so no report is
// overwritten. `name` is a file name already made safe; one that is empty or
// holds a path separator is refused.
ReportWriteResult saveValidationReport(KestPDFKITCreater& writer, const ValidationResultInfo& info,
                                       const QString& name, std::optional<std::int32_t> validationType,
                                       const QString& folder = reportFolder());

}  // namespace app::report
