/*
 * Checks that the kind of run decides how many pages a report has and how large each one is. Every
 * case turns the same fixture run into another kind through its calibration mode, HDR option,
 * target gamma and validation type, and pdfinfo then gives the page count and sizes. The page
 * number at the end of each page's text is checked as well.
 */
#include <QRegularExpression>

#include "WriterTestKit.h"

namespace app::report::testing {
namespace {

struct SequenceCase {
    const char* name;
    std::int32_t mode;
    std::int32_t hdrOption;
    float targetGamma;
    std::int32_t validationType;
    int pages;
    std::vector<QSizeF> sizes;  // page sizes in points, in order
};

// Letter pages come first in every case; the patch pages after them are one tall page for the
// basic set, or two ISO pages and a tall one for the ISO set.
const QSizeF kLetter{612, 792};
const QSizeF kTall{610, 1060};
const QSizeF kIso{610, 860};

// Puts `count` letter pages before `tail`: letters(2, {kIso, kIso, kTall}) gives five sizes.
std::vector<QSizeF> letters(int count, std::vector<QSizeF> tail) {
    std::vector<QSizeF> sizes(count, kLetter);
    sizes.insert(sizes.end(), tail.begin(), tail.end());
    return sizes;
}

// `pages` equals the length of `sizes`, for example 12 + 3 = 15 for "HdrPqClippingIso". The two
// extra DICOM pages need both mode 1 and a gamma of 3.0: with 2.2 the ISO report has five pages,
// not seven.
const SequenceCase kSequenceCases[] = {
    {"Lut1dBasic", 2, 0, 2.2F, 1, 3, letters(2, {kTall})},
    {"Lut3dIso", 3, 0, 2.2F, 2, 5, letters(2, {kIso, kIso, kTall})},
    {"DicomModeWithoutDicomGammaIso", 1, 0, 2.2F, 2, 5, letters(2, {kIso, kIso, kTall})},
    {"DicomBasic", 1, 0, 3.0F, 1, 5, letters(4, {kTall})},
    {"DicomIso", 1, 0, 3.0F, 2, 7, letters(4, {kIso, kIso, kTall})},
    {"HdrPqSignalBasic", 4, 3, 2.2F, 0, 8, letters(7, {kTall})},
    {"HdrPqSignalIso", 4, 3, 2.2F, 2, 10, letters(7, {kIso, kIso, kTall})},
    {"HdrPqClippingBasic", 4, 1, 2.2F, 1, 13, letters(12, {kTall})},
    {"HdrPqClippingIso", 4, 1, 2.2F, 2, 15, letters(12, {kIso, kIso, kTall})},
    {"HdrHlgBasic", 4, 2, 2.2F, 1, 4, letters(3, {kTall})},
    {"HdrOptionZeroIso", 4, 0, 2.2F, 2, 6, letters(3, {kIso, kIso, kTall})},
};

class ReportWriterSequence : public WriterTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(ReportWriterSequence, PageCountAndPageSizesFollowTheRunKind) {
    const SequenceCase& c = GetParam();
    RunFixture run = loadFixture("lut1d-basic.json");
    run.target->calibrationMode = c.mode;
    run.target->iInputHDROption = c.hdrOption;
    run.result->fTargetGamma = c.targetGamma;
    const QString pdf = pathOf("report.pdf");
    ASSERT_TRUE(write(run, pdf, c.validationType).ok);

    // Given a page range, pdfinfo lists the size of each page; a last page of 99 is beyond the
    // longest report here and so covers them all.
    const QString info = runTool(LUMIVANE_PDFINFO, {"-f", "1", "-l", "99", pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(c.pages)))) << qPrintable(info);
    for (std::size_t page = 0; page < c.sizes.size(); ++page) {
        // pdfinfo pads the page number to four characters, hence the field width of 4.
        const QString line = QStringLiteral("Page %1 size:\\s+%2 x %3 pts")
                                 .arg(int(page) + 1, 4)
                                 .arg(c.sizes[page].width())
                                 .arg(c.sizes[page].height());
        EXPECT_TRUE(info.contains(QRegularExpression(line))) << "page " << page + 1 << "\n" << qPrintable(info);
    }
    // Every page prints its own number last, above nothing but the page edge.
    for (int page = 1; page <= c.pages; ++page) {
        // pdftotext ends a page with a form feed, which trimmed() removes along with the line
        // breaks, so that the number comes last.
        const QString pageText = text(pdf, {"-f", QString::number(page), "-l", QString::number(page)}).trimmed();
        EXPECT_TRUE(pageText.endsWith(QString::number(page))) << "page " << page << ": " << qPrintable(pageText.right(40));
    }
}

INSTANTIATE_TEST_SUITE_P(RunKinds, ReportWriterSequence, ::testing::ValuesIn(kSequenceCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace app::report::testing
