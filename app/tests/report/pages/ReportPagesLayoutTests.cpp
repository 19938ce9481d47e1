/*
 * Checks, for each kind of run, how many pages the report has, the size of each page and one text
 * that its contents must print. The expected page lists are joined from shared blocks in print
 * order, and one parameterised test compares them with what the PDF tools read from the written
 * file.
 */
#include "PagesTestKit.h"

namespace app::report::testing {
namespace {

const QSizeF kLetter{612, 792};
const QSizeF kTall{610, 1060};
const QSizeF kIso{610, 860};

// A page's box and a text only that page's contents print.
struct ExpectedPage {
    QSizeF size;
    const char* contentKey;
};

// One parameter of the suite. The pages stand in print order, index 0 being page 1, and their
// number is also the expected page count.
struct LayoutCase {
    const char* name;
    RunKind kind;
    std::vector<ExpectedPage> pages;
};

// All HDR pages share one size and one key, so this list fixes their number and place but not
// which series each shows.
std::vector<ExpectedPage> hdrPages(int count) {
    return std::vector<ExpectedPage>(std::size_t(count), ExpectedPage{kLetter, "T_dE_ITP_REF"});
}

std::vector<ExpectedPage> concat(std::initializer_list<std::vector<ExpectedPage>> parts) {
    std::vector<ExpectedPage> pages;
    for (const auto& part : parts) pages.insert(pages.end(), part.begin(), part.end());
    return pages;
}

const std::vector<ExpectedPage> kFirstPages{{kLetter, "T_QEM_CALIBRATION_REPORT"},
                                            {kLetter, "T_COLOR_TEMPERATURE"}};
const std::vector<ExpectedPage> kBasicPage{{kTall, "T_MEASURED_LAB"}};
// The ISO patches take three pages; only the last has the tall box, and it is recognised by the
// averages printed there.
const std::vector<ExpectedPage> kIsoPages{{kIso, "T_MEASURED_LAB"}, {kIso, "T_MEASURED_LAB"}, {kTall, "T_AVERAGE"}};
const std::vector<ExpectedPage> kDicomPages{{kLetter, "T_JND_TARGET"}, {kLetter, "T_K_DELTA_TARGET"}};

// GoogleTest finds this overload by the argument's type and prints the case name in place of the
// struct's bytes.
void PrintTo(const LayoutCase& layoutCase, std::ostream* out) {
    *out << layoutCase.name;
}

class ReportPagesLayout : public PagesTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ReportPagesLayout, EachPageHasItsMediaBoxAndItsContents) {
    const LayoutCase& c = GetParam();
    const QString pdf = writeReport(pagesFixture(c.kind));
    ASSERT_FALSE(pdf.isEmpty());
    const QString last = QString::number(c.pages.size());
    // The range up to 15 just covers the longest case, 2 first pages, 10 HDR pages and 3 ISO
    // pages; a longer one needs a higher limit.
    const QString info = runTool(LUMIVANE_PDFINFO, {"-f", "1", "-l", "15", "-box", pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(last)))) << qPrintable(info);
    for (std::size_t index = 0; index < c.pages.size(); ++index) {
        const int page = int(index) + 1;
        SCOPED_TRACE(page);
        const ExpectedPage& expected = c.pages[index];
        // The page number is padded to four characters because pdfinfo right-aligns it in its
        // per-page lines.
        const QString box = QStringLiteral("Page %1 MediaBox:\\s+0\\.00\\s+0\\.00\\s+%2\\.00\\s+%3\\.00")
                                .arg(page, 4)
                                .arg(expected.size.width())
                                .arg(expected.size.height());
        EXPECT_TRUE(info.contains(QRegularExpression(box))) << qPrintable(info);
        EXPECT_TRUE(pageText(pdf, page).contains(tr(expected.contentKey))) << expected.contentKey;
    }
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    RunKinds, ReportPagesLayout,
    ::testing::Values(LayoutCase{"Basic", kLut1dBasic, concat({kFirstPages, kBasicPage})},
                      LayoutCase{"Iso", kLut3dIso, concat({kFirstPages, kIsoPages})},
                      LayoutCase{"DicomIso", kDicomIso, concat({kFirstPages, kDicomPages, kIsoPages})},
                      LayoutCase{"HdrOption1Iso", kHdrClippingIso, concat({kFirstPages, hdrPages(10), kIsoPages})},
                      LayoutCase{"HlgBasic", kHdrHlgBasic, concat({kFirstPages, hdrPages(1), kBasicPage})}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace app::report::testing
