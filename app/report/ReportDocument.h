#pragma once

#include <optional>
#include <vector>

#include <QByteArray>

#include "report/ReportDocumentInfo.h"
#include "report/ReportPageInputs.h"
#include "report/ReportPageSequence.h"

namespace app::report {

// The PDF of the given pages at 72 dots per inch (one unit is one point),
// each page with its own media box; none when the PDF could not be made.
std::optional<QByteArray> renderReportDocument(const std::vector<ReportPage>& pages, const ReportPageInputs& inputs,
                                               const ReportDocumentInfo& info);

}  // namespace app::report
