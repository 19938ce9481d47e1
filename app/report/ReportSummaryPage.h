#pragma once

#include "report/ReportPageInputs.h"
#include "report/ReportSurface.h"

namespace app::report {

// The summary page's own contents: header band, information lines, title,
// gamut chart with the tone graph (the chart alone for an HDR run) and the
// summary table. The page frame draws the section title and footer.
void drawSummaryPage(ReportSurface& surface, const ReportPageInputs& inputs);

}  // namespace app::report
