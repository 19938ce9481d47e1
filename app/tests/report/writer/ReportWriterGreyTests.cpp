/*
 * Checks the grey page, page 2 of the report, in two ways: the drawing by pixels of the rendered
 * page, and the printed rows by the text that pdftotext extracts. Both expect 21 rows, from black
 * to white.
 */
#include "report/ValidationPatchTables.h"
#include "WriterTestKit.h"

namespace app::report::testing {
namespace {

class ReportWriterGrey : public WriterTest {};

TEST_F(ReportWriterGrey, DrawsTheTwentyOneGreySwatchesWithAlternatingRows) {
    RunFixture run = loadFixture("lut1d-basic.json");
    const QString pdf = pathOf("grey.pdf");
    ASSERT_TRUE(write(run, pdf).ok);
    const QImage page = renderedPage(pdf, 2);
    // At this size one pixel is one point, so the positions below can be given in page points.
    ASSERT_EQ(page.size(), QSize(612, 792));
    // The greys are steps of 5 % of 255 with the fraction dropped: step 1 is 12.75 and gives 12,
    // step 3 is 38.25 and gives 38.
    const int expectedGreys[] = {0, 12, 25, 38, 51, 63, 76, 89, 102, 114, 127, 140, 153, 165, 178, 191, 204, 216,
                                 229, 242, 255};
    for (int step = 0; step < 21; ++step) {
        // Rows are 15 points high and go down from y 685, with y up: step 0 is probed at 693 and
        // step 20 at 393.
        const int middle = 685 - 15 * step + 8;
        const int grey = expectedGreys[step];
        EXPECT_EQ(atYUp(page, 60, middle), QColor(grey, grey, grey)) << "swatch " << step;
        // Left of the code texts the row shows its fill: the alternate grey on even steps.
        const QColor fill = step % 2 == 0 ? QColor(243, 243, 243) : QColor(Qt::white);
        EXPECT_EQ(atYUp(page, 115, middle), fill) << "codes of row " << step;
        EXPECT_EQ(atYUp(page, 325, middle), fill) << "temperature of row " << step;
    }
    // Nothing is drawn between the last row and the footer line.
    EXPECT_EQ(atYUp(page, 300, 370), QColor(Qt::white));
}

TEST_F(ReportWriterGrey, PrintsPaddedCodesAndOneDecimalTemperatures) {
    RunFixture run = loadFixture("lut1d-basic.json");
    // A temperature of 9999 must print as "--", which row 0 shows below.
    run.result->fGray_CCT[0] = 9999.0F;
    const QString pdf = pathOf("grey.pdf");
    ASSERT_TRUE(write(run, pdf).ok);
    const QStringList lines = text(pdf, {"-f", "2", "-l", "2"}).split(u'\n');
    QStringList rows;
    for (const QString& line : lines) {
        const QStringList words = line.simplified().split(u' ');
        // Keeps the table rows only: four words, the first three being the same three-character
        // code. Headings and the footer do not fit this.
        if (words.size() == 4 && words[0].size() == 3 && words[0] == words[1] && words[1] == words[2]) rows.append(line.simplified());
    }
    ASSERT_EQ(rows.size(), 21) << qPrintable(lines.join(u'\n'));
    EXPECT_EQ(rows[0], QStringLiteral("000 000 000 --"));
    EXPECT_EQ(rows[1], QStringLiteral("012 012 012 6390.2"));
    EXPECT_EQ(rows[20], QStringLiteral("255 255 255 6505.0"));
    for (int step = 0; step < 21; ++step) {
        // The printed rows must keep the order of the patch table, whose first 21 entries are the
        // greys.
        const int grey = g_nBasicValidationPatches[step].iRed;
        EXPECT_TRUE(rows[step].startsWith(QString::asprintf("%03d", grey))) << qPrintable(rows[step]);
    }
}

}  // namespace
}  // namespace app::report::testing
