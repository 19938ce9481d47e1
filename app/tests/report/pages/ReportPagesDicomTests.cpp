/*
 * Writes a report for a DICOM run of the fixture and checks its third and fourth pages, first as
 * extracted text rows and then as rendered pixels. Each test writes its own report, so the tests
 * need no order. The expected literals come from the rules in pagesFixture, so a formula changed
 * there must be followed here.
 */
#include "PagesTestKit.h"

namespace app::report::testing {
namespace {

class ReportPagesDicom : public PagesTest {};

TEST_F(ReportPagesDicom, GsdfPageListsTheEighteenGreyPatchesWithThreeDecimals) {
    const QString pdf = writeReport(pagesFixture(kDicomIso));
    const QString page = pageText(pdf, 3);
    EXPECT_TRUE(page.contains(tr("T_DICOM_GSDF_CURVE"))) << qPrintable(page);
    const QStringList rows = tableRows(page, 6);
    ASSERT_EQ(rows.size(), 18) << qPrintable(page);
    // JND target 57.25, luminance 0.5 · 1², JND measured 1023 - 50 · 17 = 173; for patch 17 the
    // same rules give 992.25, 162 and 1023.
    EXPECT_EQ(rows[0], QStringLiteral("000 000 000 57.250 0.500 173.000"));
    EXPECT_EQ(rows[1], QStringLiteral("015 015 015 112.250 2.000 223.000"));
    EXPECT_EQ(rows[17], QStringLiteral("255 255 255 992.250 162.000 1023.000"));
    for (int patch = 0; patch < 18; ++patch) {
        EXPECT_TRUE(rows[patch].startsWith(QString::asprintf("%03d ", 15 * patch))) << qPrintable(rows[patch]);
    }
}

TEST_F(ReportPagesDicom, KDeltaPageShowsStepsFromRowOneAndVerdictsFromRowFive) {
    const QString pdf = writeReport(pagesFixture(kDicomIso));
    const QString page = pageText(pdf, 4);
    const QStringList rows = tableRows(page, 6);
    ASSERT_EQ(rows.size(), 18) << qPrintable(page);
    // Row i shows step i - 1, since a step needs two patches: row 5 shows step 4, 0.01 · 5 = 0.050
    // and 0.052, with OK because 4 is even.
    const std::pair<int, const char*> expected[] = {
        {0, "000 000 000 -- -- --"},
        {1, "015 015 015 0.010 0.012 --"},  // step 0's verdict (OK) is not shown
        {4, "060 060 060 0.040 0.042 --"},
        {5, "075 075 075 0.050 0.052 OK"},  // step 4, the first judged
        {6, "090 090 090 0.060 0.062 NG"},
        {17, "255 255 255 0.170 0.172 OK"},  // step 16, the last shown
    };
    for (const auto& [row, text] : expected) EXPECT_EQ(rows[row], QString::fromLatin1(text)) << "row " << row;
    // Entry 17 of the K-delta arrays belongs to no step and is printed nowhere.
    EXPECT_FALSE(page.contains(QStringLiteral("99.999")));
}

TEST_F(ReportPagesDicom, SwatchesAreTheDicomGreysAndRowsStartWhite) {
    const QString pdf = writeReport(pagesFixture(kDicomIso));
    const QImage gsdf = renderedPage(pdf, 3);
    const QImage kDelta = renderedPage(pdf, 4);
    ASSERT_EQ(gsdf.size(), QSize(612, 792));
    for (int patch = 0; patch < 18; ++patch) {
        SCOPED_TRACE(patch);
        const int grey = 15 * patch;
        const QColor fill = patch % 2 == 0 ? QColor(Qt::white) : QColor(243, 243, 243);
        // Rows are 15 high and y counts upwards, so it falls as the patch number grows; adding 8
        // samples near a row's middle, away from its edges.
        EXPECT_EQ(atYUp(gsdf, 50, 365 - 15 * patch + 8), QColor(grey, grey, grey));
        EXPECT_EQ(atYUp(gsdf, 84, 365 - 15 * patch + 8), fill);
        EXPECT_EQ(atYUp(kDelta, 60, 685 - 15 * patch + 8), QColor(grey, grey, grey));
        EXPECT_EQ(atYUp(kDelta, 104, 685 - 15 * patch + 8), fill);
    }
}

}  // namespace
}  // namespace app::report::testing
