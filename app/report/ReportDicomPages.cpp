/*
 * Draws two report pages of DICOM greyscale results in y-up page units. The first places a graph
 * with its legend above a table of target and measured values per grey; the second is a table of K
 * delta values for the steps between neighbouring greys, with a verdict. Both describe their
 * layout in a DicomColumns and share the header and row drawing, so a change to a column moves its
 * heading and cells together.
 */
#include "report/ReportDicomPages.h"

#include "report/ReportShapes.h"
#include "report/ReportTableCells.h"
#include "report/ReportTextFields.h"
#include "report/ReportTexts.h"
#include "report/ToneResponseImage.h"
#include "tintor/ResultRecords.h"
#include "tintor/ValidationPatches.h"

namespace app::report {
namespace {

// The first row whose step verdict is printed; earlier rows show "--".
constexpr std::size_t kFirstJudgedRow = 5;

struct DicomColumn {
    double x;
    double width;
};

// A DICOM table's columns: the swatch, the code group and three value columns,
// with the keys of the heading over the patch block and over each value column.
struct DicomColumns {
    // Neighbouring columns overlap by one unit so that their outlines fall on one line: a swatch
    // at 20 with width 61 ends at 81, while the codes start at 80.
    DicomColumn swatch;
    CellGroup codes;
    DicomColumn values[3];
    const char* headingKeys[4];
};

void drawDicomHeader(ReportSurface& surface, const DicomColumns& columns, double y, double fontSize,
                     const ReportColors& colors) {
    // The heading over swatch and codes shares its right edge's unit with the next heading.
    const DicomColumn patchBlock{columns.swatch.x, columns.values[0].x + 1 - columns.swatch.x};
    // The order must match headingKeys. With the swatch at 20 and the first value column at 205,
    // the first heading is 186 wide and ends at 206.
    const DicomColumn headings[] = {patchBlock, columns.values[0], columns.values[1], columns.values[2]};
    for (std::size_t i = 0; i < std::size(headings); ++i) {
        drawTableCell(surface, reportText(columns.headingKeys[i]), QRectF(headings[i].x, y, headings[i].width, 20),
                      colors.border, colors.background, fontSize);
    }
}

void drawRow(ReportSurface& surface, const DicomColumns& columns, std::size_t row, double y,
             const std::array<QString, 3>& values, const ReportColors& colors) {
    // The row indexes the grey table directly, so it must stay below kDicomValidationGreyCount.
    const std::int32_t grey = tintor::kDicomValidationGreys[row];
    const QColor fill = evenWhiteRowFill(row, colors);
    // The swatch shows the grey itself; the other cells share the row's fill.
    drawTableCell(surface, QString(), QRectF(columns.swatch.x, y, columns.swatch.width, kTableRowHeight),
                  colors.border, QColor(grey, grey, grey));
    drawCellGroup(surface, columns.codes, y, codeTexts(grey, grey, grey), fill, colors);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const DicomColumn& column = columns.values[i];
        drawTableCell(surface, values[i], QRectF(column.x, y, column.width, kTableRowHeight), colors.border,
                      fill);
    }
}

void drawGraphAndLegend(ReportSurface& surface, const ReportPageInputs& inputs) {
    drawImage(surface, toneResponseImage(inputs.result, inputs.calibration, true), QRectF(20, 420, 510, 300));
    // The legend lines start at 525, inside the picture's right edge at 530, so they must be drawn
    // after it.
    render(surface, rule(QRectF(525, 680, 30, 3), Qt::green));
    render(surface, rule(QRectF(525, 650, 30, 3), Qt::red));
    render(surface, textField(reportText("T_DICOM_GSDF_CURVE"), QRectF(20, 695, 590, 25), Qt::black, kAlignCenter,
                              13.0));
    render(surface, textField(reportText("T_TARGET"), QPointF(555, 680), Qt::black, kAlignLeft, 10.0));
    render(surface, textField(reportText("T_MONITOR"), QPointF(555, 650), Qt::black, kAlignLeft, 10.0));
}

}  // namespace

void drawDicomResultPage(ReportSurface& surface, const ReportPageInputs& inputs) {
    constexpr DicomColumns kColumns{
        {20, 61},
        {80, 46, 45},
        {{205, 111}, {315, 151}, {465, 120}},
        {"T_COLOR_PATCHES", "T_JND_TARGET", "T_LUMINANCE_POST_CALIBRATION", "T_JND_POST_CALIBRATION"}};
    const ValidationResultInfo& r = inputs.result;
    drawGraphAndLegend(surface, inputs);
    // The heading occupies 380 to 400, clear of the graph's lower edge at 420.
    drawDicomHeader(surface, kColumns, 380, 10.0, inputs.colors);
    for (std::size_t patch = 0; patch < tintor::kDicomValidationGreyCount; ++patch) {
        // y points up, so subtracting the pitch moves successive rows down the page.
        const double y = 365.0 - kTableRowPitch * double(patch);
        drawRow(surface, kColumns, patch, y,
                {valueText(r.d_DICOM_HTML_JND_Target[patch]), valueText(r.d_DICOM_HTML_Lumi_Measured[patch]),
                 valueText(r.d_DICOM_HTML_JND_Measured[patch])},
                inputs.colors);
    }
}

void drawDicomKDeltaPage(ReportSurface& surface, const ReportPageInputs& inputs) {
    const ValidationResultInfo& result = inputs.result;
    constexpr DicomColumns kColumns{
        {20, 81},
        {100, 41, 40},
        {{220, 116}, {335, 151}, {485, 100}},
        {"T_COLOR_PATCHES", "T_K_DELTA_TARGET", "T_K_DELTA_POST_CALIBRATION", "T_RESULT_OK_NG"}};
    const QString none = QStringLiteral("--");
    drawDicomHeader(surface, kColumns, 700, 11.0, inputs.colors);
    for (std::size_t row = 0; row < tintor::kDicomValidationGreyCount; ++row) {
        const double y = 685.0 - kTableRowPitch * double(row);
        // The first grey has no predecessor to form a step with, so its value columns show dashes.
        if (row == 0) {
            drawRow(surface, kColumns, row, y, {none, none, none}, inputs.colors);
            continue;
        }
        // The K delta arrays run one entry behind the rows: row 1 reads index 0, the step from the
        // first grey to the second.
        const std::size_t step = row - 1;
        // Rows 1 to 4 print their numbers but no verdict; row 5 is the first judged and reads
        // index 4.
        const QString verdict = row < kFirstJudgedRow ? none
                                : result.b_DICOM_HTML_K_Delta_Result[step] ? QStringLiteral("OK")
                                                                            : QStringLiteral("NG");
        drawRow(surface, kColumns, row, y,
                {valueText(result.d_DICOM_HTML_K_Delta_Target[step]),
                 valueText(result.d_DICOM_HTML_K_Delta_Measured[step]), verdict},
                inputs.colors);
    }
}

}  // namespace app::report
