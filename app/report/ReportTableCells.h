#pragma once

#include <array>
#include <cstddef>

#include <QColor>
#include <QRectF>
#include <QString>

#include "report/ReportColors.h"
#include "report/ReportSurface.h"

namespace app::report {

// Rows of the result tables are 16 high and 15 apart, so neighbours share one unit.
inline constexpr double kTableRowHeight = 16.0;
inline constexpr double kTableRowPitch = 15.0;
inline constexpr double kTableCellFontSize = 9.0;

// White on even rows, the background colour on odd ones.
QColor evenWhiteRowFill(std::size_t row, const ReportColors& colors);

// One table cell: a box in the given colours with black, centred text.
void drawTableCell(ReportSurface& surface, const QString& text, const QRectF& rect, const QColor& stroke,
                   const QColor& fill, double fontSize = kTableCellFontSize);

// Three equally wide cells side by side, `pitch` apart, that show one common outline.
struct CellGroup {
    double x = 0.0;
    double cellWidth = 0.0;
    double pitch = 0.0;
};

// The group's cells stroked and filled in the row's colour, then one outline
// in the border colour around all three.
void drawCellGroup(ReportSurface& surface, const CellGroup& group, double y, const std::array<QString, 3>& texts,
                   const QColor& rowFill, const ReportColors& colors);

// Three code values printed as "%03d".
std::array<QString, 3> codeTexts(int red, int green, int blue);

}  // namespace app::report
