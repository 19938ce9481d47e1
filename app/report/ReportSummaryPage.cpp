/*
 * Paints the summary page from the top down: a black band with the run's details, the graphs, and
 * then the table cells that summaryTableCells() has laid out. Positions are y-up units, so a
 * larger y is higher on the page. Order matters, because the band must be down before its light
 * text and the tone graph before the legend laid over it.
 */
#include "report/ReportSummaryPage.h"

#include "report/ChromaticityChartImage.h"
#include "report/ReportPageSequence.h"
#include "report/ReportShapes.h"
#include "report/ReportSummaryTable.h"
#include "report/ReportTextFields.h"
#include "report/ReportTexts.h"
#include "report/ToneResponseImage.h"
#include "screens/data/MainViewData.h"

namespace app::report {
namespace {

const QColor kLightGrey{170, 170, 170};  // grey level 2/3
constexpr double kCellFontSize = 9.0;

void drawSummaryHeader(ReportSurface& surface, const ReportPageInputs& inputs) {
    surface.painter.fillRect(surface.painterRect(QRectF(20, 675, 570, 100)), Qt::black);
    render(surface, textField(QStringLiteral("Lumivane"), QPointF(30, 750), kLightGrey, kAlignLeft, 11.0));
    const std::pair<const char*, const QString*> lines[] = {{"T_CALIBRATION_DATE", &inputs.calibrationDate},
                                                             {"T_METER_SENSOR", &inputs.instrumentName},
                                                             {"T_MONITOR", &inputs.monitorName}};
    // The lines stand 18 apart from the band's top, the title in the band's
    // lower part, so that a long monitor name never reaches the title.
    double y = 737;
    // The fields start at y 737, 719 and 701 and are 30 high, so they overlap. Their single lines
    // are centred, at 752, 734 and 716, and stay clear of each other and of the title centred at
    // 691.
    for (const auto& [label, value] : lines) {
        // One arg() call fills all three places in a single pass, so a "%1" inside a monitor name
        // is printed as it stands.
        const QString text = QStringLiteral("%1 %2: %3").arg(QStringLiteral("•"), reportText(label), *value);
        render(surface, textField(text, QRectF(100, y, 485, 30), kLightGrey, kAlignRight, 9.0));
        y -= 18;
    }
    render(surface, textField(reportText("T_QEM_CALIBRATION_REPORT"), QRectF(30, 678, 560, 26), Qt::white, kAlignCenter,
                              22.0));
}

void drawGraphs(ReportSurface& surface, const ReportPageInputs& inputs) {
    const QImage chart = chromaticityChartImage(inputs.result);
    if (inputs.calibration.calibrationMode == kHdrCalibrationMode) {
        // The tone graph and its legend are left out here, so the chart stands 190 further right
        // than usual.
        drawImage(surface, chart, QRectF(200, 320, 200, 250));
        return;
    }
    drawImage(surface, chart, QRectF(10, 320, 200, 250));
    drawImage(surface, toneResponseImage(inputs.result, inputs.calibration, false), QRectF(215, 320, 380, 300));
    // With the rule's inset of 5 this line runs from x 435 to 455 at y 593.5, ending where its
    // label's field begins.
    render(surface, rule(QRectF(430, 588.5, 30, 2), Qt::green));
    render(surface, rule(QRectF(510, 588.5, 30, 2), Qt::red));
    render(surface, textField(reportText("T_GAMMA_CURVE"), QPointF(310, 605), Qt::black, kAlignLeft, 11.0));
    render(surface, textField(reportText("T_TARGET"), QPointF(455, 585), Qt::black, kAlignLeft, 10.0));
    render(surface, textField(reportText("T_MONITOR"), QPointF(535, 585), Qt::black, kAlignLeft, 10.0));
}

}  // namespace

void drawSummaryPage(ReportSurface& surface, const ReportPageInputs& inputs) {
    drawSummaryHeader(surface, inputs);
    drawGraphs(surface, inputs);
    for (const SummaryCell& cell : summaryTableCells(inputs)) {
        drawBoxWithCaption(surface, cell.text, Qt::black, kAlignCenter, kCellFontSize, cell.rect, inputs.colors.border,
                           cell.fill);
    }
}

}  // namespace app::report
