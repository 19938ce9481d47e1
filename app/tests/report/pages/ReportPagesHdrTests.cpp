/*
 * Writes reports for HDR runs and checks that each measured series lands on its own page with the
 * right heading, rows and swatches. The fixture puts the series number in the thousands of every
 * target, so a page that shows the wrong series fails on its row text. The PQ test walks ten pages
 * of one report, while the HLG tests write a new report for each gamma or code depth.
 */
#include "PagesTestKit.h"

namespace app::report::testing {
namespace {

class ReportPagesHdr : public PagesTest {};

// The row of patch i of series n, as the fixture fills it.
QString hdrRow(int series, int patch, const char* deltaItp) {
    // Repeats the formulas of fillSeries, so the two must change together. Series 5, patch 1 gives
    // "008 008 008 5001.250 5001.375" and then deltaItp, which the caller passes as text because
    // patches 0 and 32 break the fixture's rule.
    const int code = std::min(8 * patch, 255);
    const double target = 1000.0 * series + 0.25 + patch;
    return QString::asprintf("%03d %03d %03d %.3f %.3f %s", code, code, code, target, target + 0.125, deltaItp);
}

bool hasHeading(const QString& page, const QString& label) {
    // The label must be followed by white space or the end of the text; otherwise "1000" would
    // also be found in a "10000" heading.
    const QString pattern = QRegularExpression::escape(tr("T_GAMMA_EOTF_CURVE")) + QStringLiteral("\\s+") +
                            QRegularExpression::escape(label) + QStringLiteral("(\\s|$)");
    return page.contains(QRegularExpression(pattern));
}

TEST_F(ReportPagesHdr, PqPagesShowEachSeriesWithItsPeakLabelInPrintOrder) {
    const QString pdf = writeReport(pagesFixture(kHdrClippingIso));
    const QString labels[] = {tr("Max"), "1000", "2000", "4000", "10000"};
    for (int level = 0; level < 5; ++level) {
        for (const bool clipped : {false, true}) {
            // Signal series 5 to 9 print on pages 3 to 7 and clipping series 0 to 4 on pages 8 to
            // 12, so clipped level 2 is series 2 on page 10.
            const int pageNumber = (clipped ? 8 : 3) + level;
            const int series = (clipped ? 0 : 5) + level;
            SCOPED_TRACE(pageNumber);
            const QString page = pageText(pdf, pageNumber);
            EXPECT_TRUE(page.contains(tr(clipped ? "T_HDR_PQ_CLIPPING_MEASUREMENT_RESULT_REF"
                                                 : "T_HDR_PQ_MEASUREMENT_RESULT_REF")));
            EXPECT_TRUE(hasHeading(page, labels[level])) << qPrintable(page.left(600));
            const QStringList rows = tableRows(page, 6);
            ASSERT_EQ(rows.size(), 33) << qPrintable(page);
            // The stored 0.12345 rounds to 0.123, and in the last row 99.9996 rounds up to
            // 100.000, which adds a digit before the point.
            EXPECT_EQ(rows[0], hdrRow(series, 0, "0.123"));
            EXPECT_EQ(rows[1], hdrRow(series, 1, "0.501"));
            EXPECT_EQ(rows[32], hdrRow(series, 32, "100.000"));
        }
    }
}

TEST_F(ReportPagesHdr, HlgPagePrintsItsSeriesAndTheSystemGamma) {
    struct GammaCase {
        float systemGamma;
        QString shown;
    };
    // A gamma of 0.9 prints as the automatic setting, the others as numbers with one decimal, so
    // 1.0 keeps its zero.
    const GammaCase cases[] = {{0.9F, tr("T_AUTO")}, {1.2F, "1.2"}, {1.0F, "1.0"}, {1.5F, "1.5"}};
    for (const GammaCase& c : cases) {
        SCOPED_TRACE(c.systemGamma);
        RunFixture run = pagesFixture(kHdrHlgBasic);
        run.target->fSystemGamma = c.systemGamma;
        const QString pdf = writeReport(run);
        const QString page = pageText(pdf, 3);
        EXPECT_TRUE(page.contains(tr("T_HDR_HLG_MEASUREMENT_RESULT_REF")));
        const QString line = tr("T_SYSTEM_GAMMA_REF") + QStringLiteral(": ") + c.shown;
        EXPECT_TRUE(page.contains(QRegularExpression(QRegularExpression::escape(line) + QStringLiteral("(\\s|$)"))))
            << qPrintable(page.left(800));
        // The HLG heading names the curve without a peak level.
        EXPECT_FALSE(hasHeading(page, tr("Max")));
        const QStringList rows = tableRows(page, 6);
        ASSERT_EQ(rows.size(), 33) << qPrintable(page);
        EXPECT_EQ(rows[0], hdrRow(kHlgSeriesNumber, 0, "0.123"));
        EXPECT_EQ(rows[32], hdrRow(kHlgSeriesNumber, 32, "100.000"));
    }
}

// Rows alternate from white; swatches show the code at the depth the series
// was recorded in, so 10-bit codes reach white at 1023 and mid grey at 512.
TEST_F(ReportPagesHdr, SwatchesShowCodesAtTheirRecordedDepth) {
    struct DepthCase {
        const char* name;
        int topCode;
    };
    for (const DepthCase& c : {DepthCase{"8-bit", 255}, DepthCase{"10-bit", 1023}}) {
        SCOPED_TRACE(c.name);
        RunFixture run = pagesFixture(kHdrHlgBasic);
        // A reference into the run's result, so the codes set below are the ones the report is
        // written from.
        sHDRValidation& series = run.result->HDR_HLG_Result;
        // Row 16 becomes 128 in the 8-bit case and (1023 · 16 + 16) / 32 = 512 in the 10-bit case;
        // both must show as grey 128.
        for (int i = 0; i < 33; ++i) series.nInputCodeValue[i] = c.topCode == 255 ? std::min(8 * i, 255) : (1023 * i + 16) / 32;
        const QString pdf = writeReport(run);
        const QImage page = renderedPage(pdf, 3);
        ASSERT_EQ(page.size(), QSize(612, 792));
        // Row 0 starts at height 505 and each row lies 15 lower, so the last, row 32, is sampled
        // at 505 - 480 + 8 = 33.
        const auto middleOfRow = [](int row) { return 505 - 15 * row + 8; };
        EXPECT_EQ(atYUp(page, 40, middleOfRow(0)), QColor(0, 0, 0));
        EXPECT_EQ(atYUp(page, 40, middleOfRow(16)), QColor(128, 128, 128));
        EXPECT_EQ(atYUp(page, 40, middleOfRow(32)), QColor(255, 255, 255));
        for (const int row : {0, 1, 2, 31, 32}) {
            const QColor fill = row % 2 == 0 ? QColor(Qt::white) : QColor(243, 243, 243);
            EXPECT_EQ(atYUp(page, 74, middleOfRow(row)), fill) << "row " << row;
        }
        if (c.topCode == 1023) {
            // The text keeps the recorded code while the swatch is scaled; 14 characters cover
            // three four-digit codes and two spaces.
            EXPECT_EQ(tableRows(pageText(pdf, 3), 6).back().left(14), QStringLiteral("1023 1023 1023"));
        }
    }
}

}  // namespace
}  // namespace app::report::testing
