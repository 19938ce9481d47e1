/*
 * Lays out the summary table as a flat list of cells with position, text and fill, and draws
 * nothing itself. summaryTableCells() adds the cells to a CellList row by row, formatting the
 * results on the way, and then hands the list over. The last row depends on the mode: an HDR run
 * shows PQ or HLG and one wide cell with an average, while other runs show the three gamma texts
 * from gammaCells().
 */
#include "report/ReportSummaryTable.h"

#include <array>
#include <utility>

#include "report/ReportPageSequence.h"
#include "report/ReportTexts.h"
#include "screens/data/MainViewData.h"
#include "tintor/ResultRecords.h"

namespace app::report {
namespace {

constexpr std::int32_t kMaxBrightnessTarget = 1000;
// Rows are 20 apart and cells 21 high, so neighbours share one unit and their outlines fall on
// each other.
constexpr double kCellHeight = 21.0;

struct SummaryColumn {
    double x;
    double width;
    bool label;
};

// Columns overlap by one unit as well: the first ends at 20 + 101 = 121 and the second starts at
// 120. The gap from 241 to 250 parts the table's two halves.
constexpr SummaryColumn kColumns[] = {{20, 101, true}, {120, 121, false}, {250, 121, true},
                                      {370, 76, false}, {445, 76, false}, {520, 75, false}};
constexpr double kHeadingRow = 255;
constexpr double kRows[] = {235, 215, 195, 175};

// The values travel as C variable arguments, so each must match its conversion: an int for %d, a
// double for %f. Hence the casts at the calls. The pattern is read as UTF-8, which lets it hold
// units such as m².
QString format(const char* pattern, auto... values) {
    return QString::asprintf(pattern, values...);
}

QString okOrNg(const ValidationResultInfo& result) {
    return QString::fromLatin1(result.bGammaReAdjustmentNeeded ? "NG" : "OK");
}

// Target, current and deviation of the gamma row.
std::array<QString, 3> gammaCells(const ValidationResultInfo& result) {
    // A named curve has no single gamma number to compare, so target and current both show its
    // name and the deviation cell shows OK or NG.
    switch (classifyTargetGamma(result.fTargetGamma)) {
    case GammaKind::Dicom:
        return {reportText("T_DICOM"), reportText("T_DICOM"), okOrNg(result)};
    case GammaKind::Bt1886:
        return {QStringLiteral("BT.1886"), QStringLiteral("BT.1886"), okOrNg(result)};
    case GammaKind::Srgb:
        return {QStringLiteral("sRGB"), QStringLiteral("sRGB"), okOrNg(result)};
    case GammaKind::PowerLaw:
        break;
    }
    return {format("%0.2f", double(result.fTargetGamma)), format("%0.2f", double(result.fResultGamma)),
            format("%0.2f %%", double(result.fGammaDeviation))};
}

class CellList {
public:
    explicit CellList(QColor labelFill) : m_labelFill(std::move(labelFill)) {}
    // `column` is an index into kColumns and must be 0 to 5. A heading gets the label fill even in
    // a value column.
    void add(int column, double y, QString text, bool heading = false) {
        const SummaryColumn& c = kColumns[column];
        m_cells.push_back({QRectF(c.x, y, c.width, kCellHeight), std::move(text),
                           heading || c.label ? m_labelFill : QColor(Qt::white)});
    }
    void addSpanning(QRectF rect, QString text) { m_cells.push_back({rect, std::move(text), QColor(Qt::white)}); }
    // Moves the cells out, so it must be the last call on the list.
    std::vector<SummaryCell> take() { return std::move(m_cells); }

private:
    QColor m_labelFill;
    std::vector<SummaryCell> m_cells;
};

}  // namespace

GammaKind classifyTargetGamma(float targetGamma) {
    // The DICOM value is matched exactly, before any rounding, so that a nearby gamma is not taken
    // for it.
    if (targetGamma == kDicomTargetGamma) return GammaKind::Dicom;
    // Rounding to one decimal makes the match independent of float precision: 3.4f is not exactly
    // 3.4 but prints as "3.4". A target of 3.32 likewise counts as sRGB, and 2.2 stays a power
    // law.
    const QString rounded = QString::asprintf("%.1f", double(targetGamma));
    if (rounded == u"3.4") return GammaKind::Bt1886;
    if (rounded == u"3.3") return GammaKind::Srgb;
    return GammaKind::PowerLaw;
}

std::vector<SummaryCell> summaryTableCells(const ReportPageInputs& inputs) {
    const ValidationResultInfo& r = inputs.result;
    const ClrSpaceTraiangleCoords& p = r.stPrimaries;
    // A target of exactly 1000 stands for "as bright as possible": the table then shows Max
    // instead of a number and no deviation. A target of 999 is printed as a number.
    const bool maxBrightness = r.fTargetBrightness == kMaxBrightnessTarget;
    CellList cells(inputs.colors.background);

    const QString headings[] = {QString(), QStringLiteral("(x,y)"), QString(),
                                reportText("T_TARGET"), reportText("T_CURRENT"), reportText("T_DEVIATION")};
    for (int column = 0; column < 6; ++column) cells.add(column, kHeadingRow, headings[column], true);

    cells.add(0, kRows[0], reportText("T_WHITE_POINT"));
    cells.add(1, kRows[0], format("%0.4f, %0.4f", double(r.fWhitePointX), double(r.fWhitePointY)));
    cells.add(2, kRows[0], reportText("T_MAX_BRIGHTNESS"));
    cells.add(3, kRows[0], maxBrightness ? reportText("Max") + QStringLiteral(" cd/m²")
                                         : format("%d cd/m²", int(r.fTargetBrightness)));
    cells.add(4, kRows[0], format("%.2f cd/m²", double(r.fResultBrightness)));
    cells.add(5, kRows[0], maxBrightness ? QStringLiteral("--") : format("%.2f %%", double(r.fBrightnessDeviation)));

    cells.add(0, kRows[1], reportText("T_RED"));
    cells.add(1, kRows[1], format("%.4f, %.4f", p.RedX1, p.RedY1));
    cells.add(2, kRows[1], reportText("T_BLACK_LEVEL"));
    cells.add(3, kRows[1], reportText("Min"));
    // The first grey reading serves as the black level. Its target is just "Min", so there is no
    // percentage to give.
    cells.add(4, kRows[1], format("%.3f", double(r.fGray_Y[0])));
    cells.add(5, kRows[1], QStringLiteral("--"));

    cells.add(0, kRows[2], reportText("T_GREEN"));
    cells.add(1, kRows[2], format("%.4f, %.4f", p.GreenX2, p.GreenY2));
    cells.add(2, kRows[2], reportText("T_COLOR_TEMPERATURE"));
    // With a manual white point the texts replace both the target and the measured temperature.
    if (inputs.manualWhitePoint) {
        cells.add(3, kRows[2], reportText("T_GAMUT_TEXT_MANUAL"));
        cells.add(4, kRows[2], reportText("T_GAMUT_TEXT_MANUAL"));
    } else {
        cells.add(3, kRows[2], format("%d˚K", int(r.fTargetColorTemp)));
        cells.add(4, kRows[2], format("%.2f˚K", double(r.fResultColorTemp)));
    }
    cells.add(5, kRows[2], format("%.2f%%", double(r.fColorTempDeviation)));

    cells.add(0, kRows[3], reportText("T_BLUE"));
    cells.add(1, kRows[3], format("%.4f, %.4f", p.BlueX3, p.BlueY3));
    if (inputs.calibration.calibrationMode == kHdrCalibrationMode) {
        cells.add(2, kRows[3], reportText("T_GAMMA_EOTF"));
        cells.add(3, kRows[3],
                  isPqHdrOption(inputs.calibration.iInputHDROption) ? reportText("T_PQ") : reportText("T_HLG"));
        // This cell takes the place of the last two columns: 445 + 150 = 595, the right edge of
        // the column at 520.
        cells.addSpanning(QRectF(445, kRows[3], 150, kCellHeight),
                          QStringLiteral("%1: %2").arg(reportText("T_D_AVERAGE_DELTA_ITP"),
                                                       format("%.2f", r.dAverageDeltaEITP)));
    } else {
        const auto gamma = gammaCells(r);
        cells.add(2, kRows[3], reportText("T_GAMMA"));
        // The order target, current, deviation matches columns 3, 4 and 5.
        for (int i = 0; i < 3; ++i) cells.add(3 + i, kRows[3], gamma[i]);
    }
    return cells.take();
}

}  // namespace app::report
