#pragma once

#include <vector>

#include <QColor>
#include <QRectF>
#include <QString>

#include "report/ReportPageInputs.h"

namespace app::report {

// One cell of the summary table: its rectangle in points (y up), its text
// (already localised) and its fill.
struct SummaryCell {
    QRectF rect;
    QString text;
    QColor fill;
};

// The summary table's cells, row by row from the heading down.
std::vector<SummaryCell> summaryTableCells(const ReportPageInputs& inputs);

// How the summary names a target gamma.
enum class GammaKind { Dicom, Bt1886, Srgb, PowerLaw };
GammaKind classifyTargetGamma(float targetGamma);

}  // namespace app::report
