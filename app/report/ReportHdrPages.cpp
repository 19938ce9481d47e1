/*
 * Draws the HDR result pages and maps each such page to its measurement series. hdrSeriesOfPage
 * turns the page into an HdrSeriesChoice, which drawHdrPage then uses twice: for the graph with
 * its legend and heading, and to find the record behind the table. Graph and record are looked up
 * separately, and a missing one leaves out just its own part of the page.
 */
#include "report/ReportHdrPages.h"

#include <array>

#include "platform/NumericConversion.h"
#include "report/HdrPatchCodes.h"
#include "report/ReportShapes.h"
#include "report/ReportTableCells.h"
#include "report/ReportTextFields.h"
#include "report/ReportTexts.h"
#include "screens/data/MainViewData.h"
#include "tintor/ResultRecords.h"

namespace app::report {
namespace {

constexpr int kHdrRows = 33;
// The three code cells end at 70 + 2 * 45 + 46 = 206, the right edge of the patch header cell (10
// + 196).
constexpr CellGroup kHdrCodeColumns{70, 46, 45};
// System gamma times ten, truncated, of the automatic choice.
constexpr std::int32_t kAutoSystemGammaTenths = 9;

void drawGraph(ReportSurface& surface, const HdrSeriesChoice& series, const ReportPageInputs& inputs) {
    // The HLG graph starts 20 points further right, at 140, where the box of the system-gamma line
    // (20 + 120) ends.
    const QRectF place(series.isPq ? 120 : 140, 550, 380, 210);
    // Without an image the legend and heading are still drawn.
    if (const std::optional<HdrGraph> graph = hdrLuminanceImage(inputs.result, inputs.calibration, series)) {
        drawImage(surface, graph->image, place);
    }
    // The legend's colours have to match the curves in the image: green for the target, red for
    // the monitor.
    render(surface, rule(QRectF(410, 735, 30, 2), Qt::green));
    render(surface, rule(QRectF(490, 735, 30, 2), Qt::red));
    render(surface, textField(reportText("T_TARGET"), QPointF(435, 735), Qt::black, kAlignLeft, 10.0));
    render(surface, textField(reportText("T_MONITOR"), QPointF(515, 735), Qt::black, kAlignLeft, 10.0));
    render(surface, textField(hdrHeading(series), QRectF(20, 735, 590, 25), Qt::black, kAlignCenter,
                              series.isPq ? 11.0 : 15.0));
    if (!series.isPq) {
        render(surface, textField(systemGammaLine(inputs.calibration.fSystemGamma), QRectF(20, 560, 120, 25),
                                  Qt::black, kAlignCenter, 14.0));
    }
}

void drawTableHeader(ReportSurface& surface, const ReportColors& colors) {
    // Each header cell overlaps the next by one point, for instance 205 + 111 = 316 against 315,
    // so borders coincide. The value columns in drawTable repeat these x positions and widths;
    // change both together.
    const std::pair<const char*, QRectF> cells[] = {{"T_COLOR_PATCHES", QRectF(10, 520, 196, 15)},
                                                     {"T_TARGET_LUMINACE_REF", QRectF(205, 520, 111, 15)},
                                                     {"T_MEASURED_LUMINACE_REF", QRectF(315, 520, 151, 15)},
                                                     {"T_dE_ITP_REF", QRectF(465, 520, 130, 15)}};
    for (const auto& [key, rect] : cells) {
        drawTableCell(surface, reportText(key), rect, colors.border, colors.background, 10.0);
    }
}

void drawTable(ReportSurface& surface, const sHDRValidation& series, const ReportColors& colors) {
    drawTableHeader(surface, colors);
    // The code depth is worked out once from the whole series, because a single code does not tell
    // which scale it is on; each row's swatch level then uses that depth.
    const std::int32_t depth = hdrCodeDepth(series.nInputCodeValue);
    for (int row = 0; row < kHdrRows; ++row) {
        // Rows run downward from 505, just under the header at 520.
        const double y = 505.0 - kTableRowPitch * row;
        const QColor fill = evenWhiteRowFill(std::size_t(row), colors);
        const std::int32_t code = series.nInputCodeValue[row];
        const std::int32_t level = hdrCodeGreyLevel(code, depth);
        drawTableCell(surface, QString(), QRectF(10, y, 61, kTableRowHeight), colors.border,
                      QColor(level, level, level));
        // The patches are grey, so one code fills the red, green and blue cells.
        drawCellGroup(surface, kHdrCodeColumns, y, codeTexts(code, code, code), fill, colors);
        drawTableCell(surface, valueText(series.dTargetBrightness[row]), QRectF(205, y, 111, kTableRowHeight),
                      colors.border, fill);
        drawTableCell(surface, valueText(series.dMeasuredBrightness[row]), QRectF(315, y, 151, kTableRowHeight),
                      colors.border, fill);
        drawTableCell(surface, valueText(series.dDeltaITP[row]), QRectF(465, y, 130, kTableRowHeight),
                      colors.border, fill);
    }
}

}  // namespace

std::optional<HdrSeriesChoice> hdrSeriesOfPage(ReportPage page) {
    // The values are: PQ or not, the peak level from 0 to 4, and whether it is a clipping series.
    // Level 0 is the monitor's maximum, so HdrPqSignal2 is the 1000 series. The empty default lets
    // drawContents try this lookup on a page of another kind.
    switch (page) {
    case ReportPage::HdrPqClipping1: return HdrSeriesChoice{true, 0, true};
    case ReportPage::HdrPqClipping2: return HdrSeriesChoice{true, 1, true};
    case ReportPage::HdrPqClipping3: return HdrSeriesChoice{true, 2, true};
    case ReportPage::HdrPqClipping4: return HdrSeriesChoice{true, 3, true};
    case ReportPage::HdrPqClipping5: return HdrSeriesChoice{true, 4, true};
    case ReportPage::HdrPqSignal1: return HdrSeriesChoice{true, 0, false};
    case ReportPage::HdrPqSignal2: return HdrSeriesChoice{true, 1, false};
    case ReportPage::HdrPqSignal3: return HdrSeriesChoice{true, 2, false};
    case ReportPage::HdrPqSignal4: return HdrSeriesChoice{true, 3, false};
    case ReportPage::HdrPqSignal5: return HdrSeriesChoice{true, 4, false};
    case ReportPage::HdrHlg: return HdrSeriesChoice{false, 0, false};
    default: return std::nullopt;
    }
}

QString hdrHeading(const HdrSeriesChoice& series) {
    // Peak levels 1 to 4; level 0 is the monitor's maximum.
    constexpr std::array<const char*, 4> kPeakLevels = {"1000", "2000", "4000", "10000"};
    const QString curve = reportText("T_GAMMA_EOTF_CURVE");
    if (!series.isPq) return curve;
    // Level 1 reads entry 0 ("1000") and level 4 reads entry 3 ("10000"). Level 0, or a number
    // outside 1 to 4, gives "Max" and never indexes the array.
    const bool isNumberedLevel = series.index >= 1 && series.index <= std::int32_t(kPeakLevels.size());
    const QString level =
        isNumberedLevel ? QString::fromLatin1(kPeakLevels[std::size_t(series.index) - 1]) : reportText("Max");
    return QStringLiteral("%1 %2").arg(curve, level);
}

QString systemGammaLine(float systemGamma) {
    // Truncating tenths avoids an exact float comparison, but it also makes a range count as
    // automatic: 0.95 gives 9.5, then 9, and prints the automatic text, while 1.0 gives 10 and
    // prints "1.0".
    const float tenths = systemGamma * 10.0F;
    if (platform::truncateClamped<std::int32_t>(tenths) == kAutoSystemGammaTenths) {
        return QStringLiteral("%1: %2").arg(reportText("T_SYSTEM_GAMMA_REF"), reportText("T_AUTO"));
    }
    return QStringLiteral("%1: %2").arg(reportText("T_SYSTEM_GAMMA_REF"),
                                        QString::asprintf("%.1f", double(systemGamma)));
}

void drawHdrPage(ReportSurface& surface, const HdrSeriesChoice& series, const ReportPageInputs& inputs) {
    drawGraph(surface, series, inputs);
    // A null record means the result holds no such series; the page then ends after the graph
    // part.
    if (const sHDRValidation* record = hdrSeries(inputs.result, series)) drawTable(surface, *record, inputs.colors);
}

}  // namespace app::report
