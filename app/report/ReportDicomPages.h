#pragma once

#include "report/ReportPageInputs.h"
#include "report/ReportSurface.h"

namespace app::report {

// The GSDF page's own contents: the DICOM graph with its legend and caption,
// and per DICOM grey patch its target JND index, measured luminance and
// measured JND index.
void drawDicomResultPage(ReportSurface& surface, const ReportPageInputs& inputs);

// The K-delta page's own contents: row i shows the step that ends at patch i
// (none in row 0) with its target and measured K-delta; the verdict is shown
// from row 5 on.
void drawDicomKDeltaPage(ReportSurface& surface, const ReportPageInputs& inputs);

}  // namespace app::report
