#pragma once

#include <optional>

#include "report/HdrLuminanceImage.h"
#include "report/ReportPageInputs.h"
#include "report/ReportPageSequence.h"
#include "report/ReportSurface.h"

namespace app::report {

// The HDR series a page shows; none for pages that are not HDR result pages.
std::optional<HdrSeriesChoice> hdrSeriesOfPage(ReportPage page);

// The heading over an HDR graph: the curve's name, and for a PQ series its
// peak level ("Max", 1000, 2000, 4000 or 10000).
QString hdrHeading(const HdrSeriesChoice& series);

// The HLG page's system-gamma line; the automatic choice (stored as 0.9) by name.
QString systemGammaLine(float systemGamma);

// An HDR page's own contents: the graph of the series with its legend and
// heading (on the HLG page also the system gamma), and the table of its 33
// grey patches with codes, target and measured luminance and ΔE ITP.
void drawHdrPage(ReportSurface& surface, const HdrSeriesChoice& series, const ReportPageInputs& inputs);

}  // namespace app::report
