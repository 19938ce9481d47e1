/*
 * Checks the patch tables of basic and ISO runs: how many rows each page holds, the values at the
 * edges of each page, and the summary lines. Expected rows follow from the rules in pagesFixture,
 * with the patch index as the only input. The last test varies the measured and the preferred
 * patch set separately to show which of them decides the table.
 */
#include "PagesTestKit.h"

namespace app::report::testing {
namespace {

class ReportPagesPatches : public PagesTest {};

TEST_F(ReportPagesPatches, BasicPageListsAllFortyFivePatchesWithTheSummary) {
    RunFixture run = pagesFixture(kLut1dBasic);
    // Replaces the rule's -1.0 by a value with more than three decimals, so row 2 shows the
    // rounding to -3.142.
    run.result->stValidationColorPatchesInfo[2].faValue = -3.14159F;
    const QString pdf = writeReport(run);
    const QString page = pageText(pdf, 3);
    const QStringList rows = tableRows(page, 8);
    ASSERT_EQ(rows.size(), 45) << qPrintable(page);
    // Patch 0 shows its measurement but no colour differences.
    EXPECT_EQ(rows[0], QStringLiteral("000 000 000 50.125 -0.500 0.000 -- --"));
    // Patch 1 by the fixture's rules: 50.125 + 1, -0.5 - 0.25, 0.5 · 1, then the differences 0.5 +
    // 0.125 and 0.5 + 0.25.
    EXPECT_EQ(rows[1], QStringLiteral("012 012 012 51.125 -0.750 0.500 0.625 0.750"));
    EXPECT_EQ(rows[2], QStringLiteral("025 025 025 52.125 -3.142 1.000 0.750 1.000"));
    // Entry 21 of the basic set is (0, 0, 127); entry 44, the last, (255, 255, 127).
    EXPECT_TRUE(rows[21].startsWith(QStringLiteral("000 000 127 71.125"))) << qPrintable(rows[21]);
    EXPECT_EQ(rows[44], QStringLiteral("255 255 127 94.125 -11.500 22.000 6.000 11.500"));
    // Both dashes belong to patch 0; a third would mean that another patch lost a value.
    EXPECT_EQ(page.count(QStringLiteral("--")), 2);

    const QString average = tr("T_AVERAGE");
    const QString whitePoint = tr("T_WHITE_POINT");
    // The loop compares only lines that begin with a label, so without these flags a missing
    // summary line would pass unnoticed.
    bool averageSeen = false;
    bool whitePointSeen = false;
    for (const QString& line : page.split(u'\n')) {
        const QString simple = line.simplified();
        if (simple.startsWith(average)) {
            averageSeen = true;
            EXPECT_EQ(simple, average + QStringLiteral(" 1.234 0.988"));
        } else if (simple.startsWith(whitePoint)) {
            whitePointSeen = true;
            EXPECT_EQ(simple, whitePoint + QStringLiteral(" 0.432 0.334"));
        }
    }
    EXPECT_TRUE(averageSeen && whitePointSeen) << qPrintable(page);
}

TEST_F(ReportPagesPatches, IsoPagesSplitTheHundredAndFortyOnePatchesIntoFortyEightFortyEightAndFortyFive) {
    const QString pdf = writeReport(pagesFixture(kLut3dIso));
    struct PageCase {
        int page;
        int rows;
        QString firstRow;
        QString lastRowStart;
        bool hasSummary;
    };
    // The pages start at patches 0, 48 and 96. Patch 48 gives L* 50.125 + 48 = 98.125, a* -0.5 -
    // 12 = -12.5, b* 24, and differences 0.5 + 6 = 6.5 and 0.5 + 12 = 12.5.
    const PageCase pages[] = {
        {3, 48, QStringLiteral("000 000 000 50.125 -0.500 0.000 -- --"), QStringLiteral("063 000 127 97.125"), false},
        {4, 48, QStringLiteral("063 000 191 98.125 -12.500 24.000 6.500 12.500"), QStringLiteral("191 000 127 145.125"),
         false},
        {5, 45, QStringLiteral("191 000 191 146.125 -24.500 48.000 12.500 24.500"),
         QStringLiteral("255 255 191 190.125 -35.500 70.000 18.000 35.500"), true},
    };
    for (const PageCase& c : pages) {
        SCOPED_TRACE(c.page);
        const QString page = pageText(pdf, c.page);
        const QStringList rows = tableRows(page, 8);
        ASSERT_EQ(rows.size(), c.rows) << qPrintable(page);
        EXPECT_EQ(rows.front(), c.firstRow);
        EXPECT_TRUE(rows.back().startsWith(c.lastRowStart)) << qPrintable(rows.back());
        EXPECT_EQ(page.contains(tr("T_AVERAGE")), c.hasSummary);
        // Only patch 0 prints dashes, so they may appear on the first table page alone.
        EXPECT_EQ(page.contains(QStringLiteral("--")), c.page == 3);
    }
}

// A run that measured the basic set prints the basic page even where the
// preference now asks for the ISO set, and the other way round.
TEST_F(ReportPagesPatches, RowCountsFollowThePatchSetTheRunMeasured) {
    // Set 1 fills page 3 with all its 45 rows, while set 2 puts the first 48 of its 141 there. The
    // fixture is the basic kind in both rounds, so only the arguments to write differ.
    for (const auto& [measured, preferred, rows] : {std::tuple{1, 2, 45}, std::tuple{2, 1, 48}}) {
        SCOPED_TRACE(measured);
        RunFixture run = pagesFixture(kLut1dBasic);
        const QString pdf = pathOf("report.pdf");
        ASSERT_TRUE(write(run, pdf, measured, preferred).ok);
        EXPECT_EQ(tableRows(pageText(pdf, 3), 8).size(), rows);
    }
}

}  // namespace
}  // namespace app::report::testing
