/*
 * Draws result table cells with the box and caption functions. In a group of three, each cell is
 * stroked in its own fill colour, so no inner borders show. The common outline follows last, as
 * the cells would paint over it.
 */
#include "report/ReportTableCells.h"

#include "report/ReportShapes.h"
#include "report/ReportTextFields.h"

namespace app::report {

QColor evenWhiteRowFill(std::size_t row, const ReportColors& colors) {
    return row % 2 == 0 ? QColor(Qt::white) : colors.background;
}

void drawTableCell(ReportSurface& surface, const QString& text, const QRectF& rect, const QColor& stroke,
                   const QColor& fill, double fontSize) {
    drawBoxWithCaption(surface, text, Qt::black, kAlignCenter, fontSize, rect, stroke, fill);
}

void drawCellGroup(ReportSurface& surface, const CellGroup& group, double y, const std::array<QString, 3>& texts,
                   const QColor& rowFill, const ReportColors& colors) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const QRectF cell(group.x + group.pitch * double(i), y, group.cellWidth, kTableRowHeight);
        drawTableCell(surface, texts[i], cell, rowFill, rowFill);
    }
    // Two pitches plus one cell width reach the third cell's right edge: pitch 30 and width 31
    // give 91.
    const QRectF outline(group.x, y, 2.0 * group.pitch + group.cellWidth, kTableRowHeight);
    render(surface, Box{outline, colors.border, std::nullopt});
}

// Short codes are padded with zeros, so 7 becomes "007".
std::array<QString, 3> codeTexts(int red, int green, int blue) {
    return {QString::asprintf("%03d", red), QString::asprintf("%03d", green), QString::asprintf("%03d", blue)};
}

}  // namespace app::report
