#pragma once

#include <cstdint>
#include <optional>

#include <QString>

#include "report/KestPDFKITCreater.h"

namespace app::report {

// The folder reports are saved in: the user's documents folder + "Lumivane/Report".
QString reportFolder();

// Saves a validation report as <folder>/<name>.pdf, making the folder when it
// is missing. `name` is a file name already made safe; one that is empty or
// holds a path separator is refused.
ReportWriteResult saveValidationReport(KestPDFKITCreater& writer, const ValidationResultInfo& info,
                                       const QString& name, std::optional<std::int32_t> validationType,
                                       const QString& folder = reportFolder());

}  // namespace app::report
