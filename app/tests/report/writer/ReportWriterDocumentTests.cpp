/*
 * Checks what a report carries besides its drawing: the document information, embedded fonts, and
 * texts that survive a Chinese interface. The PDF is written from a fixture run and read back with
 * the poppler tools, whose printed output is searched. The last test needs no PDF and follows the
 * author and creator names from product data JSON to the values a report gets.
 */
#include <QRegularExpression>

#include "productdata/ProductData.h"
#include "report/ReportDocumentInfo.h"
#include "widgets/PreferredLanguage.h"
#include "WriterTestKit.h"

namespace app::report::testing {
namespace {

// Every font line of pdffonts says "yes" in its "emb" column.
void expectOnlyEmbeddedFonts(const QString& listing) {
    // pdffonts prints a heading line and a line of dashes first, so the fonts start at index 2 and
    // a listing of two lines or fewer holds none.
    const QStringList lines = listing.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 2) << "no fonts listed:\n" << qPrintable(listing);
    // The columns are aligned under their headings, so the offset of "emb" in the heading also
    // finds the value in each font's line, whatever the font is called.
    const int embColumn = int(lines[0].indexOf(QStringLiteral("emb")));
    ASSERT_GE(embColumn, 0);
    for (qsizetype i = 2; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].mid(embColumn, 3), QStringLiteral("yes")) << qPrintable(lines[i]);
    }
}

class ReportWriterDocument : public WriterTest {};

TEST_F(ReportWriterDocument, CarriesTitleCreatorAuthorAndSubject) {
    RunFixture run = loadFixture("lut1d-basic.json");
    ReportSources sources = sourcesFor(run, 1);
    // The ampersand tests escaping: the XMP metadata is XML, so the name must appear there as
    // "Kest &amp; Sons".
    sources.documentInfo.author = QStringLiteral("Kest & Sons");
    sources.documentInfo.creator = QStringLiteral("Kest Display Lab");
    m_writer.setSources(sources);
    const QString pdf = pathOf("info.pdf");
    ASSERT_TRUE(m_writer.createPDFReportWithValues(*run.result, pdf).ok);

    const QString info = runTool(LUMIVANE_PDFINFO, {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Lumivane\\n")))) << qPrintable(info);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Creator:\\s+Kest Display Lab\\n")))) << qPrintable(info);
    // With -meta pdfinfo prints the XMP packet, where the author, subject and creator tool are
    // looked for; the title and creator were read from the plain listing above.
    const QString meta = runTool(LUMIVANE_PDFINFO, {"-meta", pdf});
    EXPECT_TRUE(meta.contains(QStringLiteral("<rdf:li>Kest &amp; Sons</rdf:li>"))) << qPrintable(meta);
    EXPECT_TRUE(meta.contains(QStringLiteral("Kest Color Calibration report"))) << qPrintable(meta);
    EXPECT_TRUE(meta.contains(QStringLiteral("<xmp:CreatorTool>Kest Display Lab</xmp:CreatorTool>")));
    expectOnlyEmbeddedFonts(runTool(LUMIVANE_PDFFONTS, {pdf}));
}

TEST_F(ReportWriterDocument, ChineseInterfaceStillEmbedsItsFontsAndKeepsTheTexts) {
    // The override outlives this object, so it has to be taken back by hand.
    widgets::setPreferredLanguagesOverride(QStringList{QStringLiteral("zh-Hans-CN")});
    RunFixture run = loadFixture("lut1d-basic.json");
    // A target gamma of 3.4 stands for BT.1886, the first text looked for below.
    run.result->fTargetGamma = 3.4F;
    const QString pdf = pathOf("chinese.pdf");
    const ReportWriteResult result = write(run, pdf);
    // Reset before the first ASSERT, because a failing ASSERT leaves the test at once and later
    // tests would then run in Chinese.
    widgets::setPreferredLanguagesOverride(std::nullopt);
    ASSERT_TRUE(result.ok);
    expectOnlyEmbeddedFonts(runTool(LUMIVANE_PDFFONTS, {pdf}));
    const QString page = text(pdf, {"-f", "1", "-l", "1"});
    for (const char* expected : {"BT.1886", "LabMonitor 27Q", "LabProbe i1", "6500˚K", "0.3127, 0.3291"}) {
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected;
    }
}

TEST(ReportWriterDocumentNames, ComeFromTheProductDataSectionWithDefaultsForGaps) {
    const auto named = lumivane::productdata::ProductData::parse(
        R"({"format": 1, "reportDocument": {"author": "Maker", "creator": "Studio"}})", QStringLiteral("test"));
    // The data is dereferenced below, so a failed parse has to stop the test here.
    ASSERT_TRUE(named) << qPrintable(named.error);
    EXPECT_EQ(reportDocumentInfo(*named.data).author, QStringLiteral("Maker"));
    EXPECT_EQ(reportDocumentInfo(*named.data).creator, QStringLiteral("Studio"));

    // A name of spaces only and a name that is a number both count as gaps: parsing still
    // succeeds, and each field falls back to its default.
    const auto blank = lumivane::productdata::ProductData::parse(
        R"({"format": 1, "reportDocument": {"author": "  ", "creator": 7}})", QStringLiteral("test"));
    ASSERT_TRUE(blank);
    EXPECT_EQ(reportDocumentInfo(*blank.data).author, defaultReportDocumentInfo().author);
    EXPECT_EQ(reportDocumentInfo(*blank.data).creator, defaultReportDocumentInfo().creator);

    // The product data that loads by default must hold the section itself, since with the defaults
    // in place a lost section would otherwise go unnoticed.
    const auto shipped = lumivane::productdata::ProductData::loadDefault();
    ASSERT_TRUE(shipped) << qPrintable(shipped.error);
    EXPECT_TRUE(shipped.data->hasSection(u"reportDocument"));
}

}  // namespace
}  // namespace app::report::testing
