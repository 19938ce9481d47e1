#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "report/ReportPageInputs.h"
#include "report/ReportPageSequence.h"
#include "report/ReportSurface.h"
#include "tintor/ValidationPatches.h"

namespace app::report {

// The patches one patch page lists: entries `first` to `last` of its patch
// table, and whether the run's summary follows them.
struct PatchPageRange {
    std::span<const ValidationPatchCode> table;
    std::size_t first = 0;
    std::size_t last = 0;
    bool hasSummary = false;
};

// The range of a patch page; none for the other pages.
std::optional<PatchPageRange> patchPageRange(ReportPage page);

// A patch page's own contents: the column headings, one row per patch with
// its swatch, codes, measured L*a*b*, dE94 and dE2000 (patch 0 shows "--" for
// both differences), and on the last page the average and white-point table.
// The page's height comes with the surface.
void drawPatchPage(ReportSurface& surface, const PatchPageRange& range, const ReportPageInputs& inputs);

}  // namespace app::report
