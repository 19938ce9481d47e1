/*
 * Draws the colour patch tables, which may spread over several pages, and the closing summary of
 * colour differences. patchPageRange says which slice of which patch table a page shows;
 * drawPatchPage places that slice under a header and adds the summary where the range asks for it.
 * The patch's index in the full table, not its row on the page, links its codes to its
 * measurement.
 */
#include "report/ReportPatchPages.h"

#include <algorithm>
#include <iterator>
#include <tuple>

#include "report/ReportTableCells.h"
#include "report/ReportTexts.h"
#include "report/ValidationPatchTables.h"
#include "tintor/ResultRecords.h"

namespace app::report {
namespace {

// Rows on each of the first two ISO pages; the third takes the rest.
constexpr std::size_t kIsoPageRows = 48;
// Both groups end on their header's right edge: 85 + 2 * 45 + 46 = 221 for the codes and 220 + 2 *
// 70 + 71 = 431 for Lab.
constexpr CellGroup kPatchCodeColumns{85, 46, 45};
constexpr CellGroup kLabColumns{220, 71, 70};
// These rectangles carry just x and width; inRow fills in y and height.
constexpr QRectF kSwatchColumn{20, 0, 66, 0};
constexpr QRectF kDeltaE94Column{430, 0, 81, 0};
constexpr QRectF kDeltaE2000Column{510, 0, 80, 0};

QRectF inRow(const QRectF& column, double y, double height = kTableRowHeight) {
    return {column.x(), y, column.width(), height};
}

void drawPatchHeader(ReportSurface& surface, double y, const ReportColors& colors) {
    const std::pair<const char*, QRectF> cells[] = {{"T_COLOR_PATCHES", QRectF(20, y, 201, 20)},
                                                     {"T_MEASURED_LAB", QRectF(220, y, 211, 20)},
                                                     {"T_DE_94", QRectF(430, y, 81, 20)},
                                                     {"T_DE_2000", QRectF(510, y, 80, 20)}};
    for (const auto& [key, rect] : cells) {
        drawTableCell(surface, reportText(key), rect, colors.border, colors.background);
    }
}

void drawPatchRow(ReportSurface& surface, const ValidationPatchCode& code, const RGBValue& measured, std::size_t patch,
                  double y, const ReportColors& colors) {
    // The stripe follows the table index, so it runs on across pages. As a full ISO page has 48
    // rows, an even number, each page starts with the same fill.
    const QColor fill = evenWhiteRowFill(patch, colors);
    drawTableCell(surface, QString(), inRow(kSwatchColumn, y), colors.border,
                  QColor(code.iRed, code.iGreen, code.iBlue));
    drawCellGroup(surface, kPatchCodeColumns, y, codeTexts(code.iRed, code.iGreen, code.iBlue), fill, colors);
    drawCellGroup(surface, kLabColumns, y,
                  {valueText(measured.flValue), valueText(measured.faValue), valueText(measured.fbValue)}, fill,
                  colors);
    // The first patch of either table shows "--" for both differences. Its Lab values are still
    // printed.
    const bool isBlackPatch = patch == 0;
    drawTableCell(surface, isBlackPatch ? QStringLiteral("--") : valueText(measured.fdEValue),
                  inRow(kDeltaE94Column, y), colors.border, fill);
    drawTableCell(surface, isBlackPatch ? QStringLiteral("--") : valueText(measured.fdE2000),
                  inRow(kDeltaE2000Column, y), colors.border, fill);
}

void drawSummary(ReportSurface& surface, const ValidationResultInfo& result, const ReportColors& colors) {
    constexpr QRectF kLabel{20, 0, 141, 0};
    constexpr QRectF kDeltaE94{160, 0, 216, 0};
    constexpr QRectF kDeltaE2000{375, 0, 215, 0};
    const QColor& heading = colors.background;
    const QColor& border = colors.border;
    const QColor white(Qt::white);
    // The summary has fixed heights above the page's bottom edge, unlike the patch rows, which are
    // placed from the top. More rows on a page with a summary could therefore run into it.
    drawTableCell(surface, QString(), inRow(kLabel, 270, 20), border, heading);
    drawTableCell(surface, reportText("T_DE_94"), inRow(kDeltaE94, 270, 20), border, heading);
    drawTableCell(surface, reportText("T_DE_2000"), inRow(kDeltaE2000, 270, 20), border, heading);
    // The rows are 20 points apart but 21 high, so borders coincide: the average row reaches 250 +
    // 21 = 271, one point into the heading row at 270.
    const std::tuple<const char*, float, float, double> rows[] = {
        {"T_AVERAGE", result.fAvgDeltaE, result.fAvgDeltaE2000, 250},
        {"T_WHITE_POINT", result.fWPDeltaE, result.fWPDeltaE2000, 230}};
    for (const auto& [key, deltaE94, deltaE2000, y] : rows) {
        drawTableCell(surface, reportText(key), inRow(kLabel, y, 21), border, heading);
        drawTableCell(surface, valueText(deltaE94), inRow(kDeltaE94, y, 21), border, white);
        drawTableCell(surface, valueText(deltaE2000), inRow(kDeltaE2000, y, 21), border, white);
    }
}

}  // namespace

std::optional<PatchPageRange> patchPageRange(ReportPage page) {
    const std::span<const ValidationPatchCode> basic(g_nBasicValidationPatches);
    const std::span<const ValidationPatchCode> iso(g_nISOValidationPatches);
    switch (page) {
    // The last index is inclusive, hence size() - 1.
    case ReportPage::BasicPatches: return PatchPageRange{basic, 0, basic.size() - 1, true};
    case ReportPage::IsoPatches1: return PatchPageRange{iso, 0, kIsoPageRows - 1, false};
    // With 48 rows a page, the ISO pages cover patches 0 to 47, 48 to 95, and 96 to the end of the
    // table.
    case ReportPage::IsoPatches2: return PatchPageRange{iso, kIsoPageRows, 2 * kIsoPageRows - 1, false};
    case ReportPage::IsoPatches3: return PatchPageRange{iso, 2 * kIsoPageRows, iso.size() - 1, true};
    default: return std::nullopt;
    }
}

void drawPatchPage(ReportSurface& surface, const PatchPageRange& range, const ReportPageInputs& inputs) {
    const ValidationResultInfo& result = inputs.result;
    const double top = surface.height;
    drawPatchHeader(surface, top - 80, inputs.colors);
    // The result's array and the patch table can differ in length; the shorter one bounds the
    // loop, so neither is read past its end.
    const std::size_t recorded = std::min(range.table.size(), std::size(result.stValidationColorPatchesInfo));
    for (std::size_t patch = range.first; patch <= range.last && patch < recorded; ++patch) {
        // The offset counts from the page's first patch, so patch 48 on the second ISO page lands
        // where patch 0 does on the first, at 860 - 95 = 765.
        const double y = top - 95 - kTableRowPitch * double(patch - range.first);
        drawPatchRow(surface, range.table[patch], result.stValidationColorPatchesInfo[patch], patch, y, inputs.colors);
    }
    // The averages and white point values come from the whole result, not from the rows on this
    // page.
    if (range.hasSummary) drawSummary(surface, result, inputs.colors);
}

}  // namespace app::report
