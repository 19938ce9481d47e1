#pragma once

#include "report/ReportPageInputs.h"
#include "report/ReportSurface.h"

namespace app::report {

// The grey page's own contents: one row per grey step of the validation with
// its swatch, its codes and the colour temperature measured on it.
void drawGreyPage(ReportSurface& surface, const ReportPageInputs& inputs);

}  // namespace app::report
