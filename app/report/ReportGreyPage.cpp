/*
 * Draws the grey table: a header, then per grey step a swatch, three code cells and the colour
 * temperature. One step index reads both the patch table and the measured temperatures, so the two
 * must keep the same order, with the greys first in the patch table.
 */
#include "report/ReportGreyPage.h"

#include "report/ReportTableCells.h"
#include "report/ValidationPatchTables.h"
#include "tintor/ResultRecords.h"
#include "widgets/Localiser.h"

namespace app::report {
namespace {

constexpr double kFirstRowY = 685.0;
// The three code cells beside the swatch.
constexpr CellGroup kCodeCells{110.0, 71.0, 70.0};

}  // namespace

void drawGreyPage(ReportSurface& surface, const ReportPageInputs& inputs) {
    const ReportColors& colors = inputs.colors;
    // Neighbouring cells share one point so that their borders coincide: this one ends at 20 + 301
    // = 321, the next starts at 320.
    drawTableCell(surface, widgets::localizedString(QStringLiteral("T_COLOR_PATCHES")), QRectF(20, 700, 301, 20),
                  colors.border, colors.background);
    drawTableCell(surface, widgets::localizedString(QStringLiteral("T_COLOR_TEMPERATURE")), QRectF(320, 700, 270, 20),
                  colors.border, colors.background);
    for (std::size_t step = 0; step < tintor::kValidationGreyCount; ++step) {
        // y points up, so later steps get smaller values.
        const double y = kFirstRowY - kTableRowPitch * double(step);
        const ValidationPatchCode& code = g_nBasicValidationPatches[step];
        const QColor rowFill = step % 2 == 0 ? colors.background : QColor(Qt::white);
        drawTableCell(surface, QString(), QRectF(20, y, 91, kTableRowHeight), colors.border,
                      QColor(code.iRed, code.iGreen, code.iBlue));
        drawCellGroup(surface, kCodeCells, y, codeTexts(code.iRed, code.iGreen, code.iBlue), rowFill, colors);
        // Step 0 is the black patch and shows "--" in place of a temperature.
        const QString temperature =
            step == 0 ? QStringLiteral("--") : QString::asprintf("%0.1f", double(inputs.result.fGray_CCT[step]));
        drawTableCell(surface, temperature, QRectF(320, y, 270, kTableRowHeight), colors.border, rowFill);
    }
}

}  // namespace app::report
