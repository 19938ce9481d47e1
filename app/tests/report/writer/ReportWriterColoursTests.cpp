/*
 * Writes one HDR PQ signal report for each colour case, once with the writer's colours untouched
 * and once with both set, and compares single pixels of the rendered pages with the colours
 * expected there. The probe table says where to look and which kind of paint to expect; the case
 * says which colour that kind of paint has. Setting the colours has to come before the report is
 * written.
 */
#include <map>
#include <ostream>

#include "WriterTestKit.h"

namespace app::report::testing {
namespace {

// The colours a writer is given (none: left as made) and those its tables must show.
struct ColourCase {
    const char* name;
    std::optional<QColor> background;
    std::optional<QColor> border;
    QColor expectedBackground;
    QColor expectedBorder;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in its
// messages instead of the struct's raw bytes.
void PrintTo(const ColourCase& c, std::ostream* out) { *out << c.name; }

// The first case pins the colours the writer starts with; in the second the expected colours
// repeat those that were set.
const ColourCase kColourCases[] = {
    {"AsMade", std::nullopt, std::nullopt, QColor(243, 243, 243), QColor(211, 211, 212)},
    {"Set", QColor(30, 160, 90), QColor(200, 30, 40), QColor(30, 160, 90), QColor(200, 30, 40)},
};

// Background and Border follow the case, while LineGrey is the same fixed grey in both.
enum class Paint { Background, Border, LineGrey };

// A point of one page, in points with y up, and the colour drawn there.
struct Probe {
    int page;
    int x;
    int y;
    Paint paint;
    const char* what;
};

// An HDR PQ signal run: 1 summary, 2 grey, 3 to 7 the signal series, 8 the basic patches.
const Probe kProbes[] = {
    {1, 25, 225, Paint::Background, "summary label cell"},
    {1, 20, 225, Paint::Border, "summary label cell's left edge"},
    {2, 25, 705, Paint::Background, "grey page heading cell"},
    {2, 115, 693, Paint::Background, "grey page first row's code cells"},
    {2, 20, 693, Paint::Border, "grey page first swatch's left edge"},
    {6, 300, 19, Paint::LineGrey, "footer line of a signal page"},
    {7, 300, 19, Paint::Border, "footer line of the last signal page"},
    {7, 300, 25, Paint::Border, "bottom edge of the signal table"},
    {8, 25, 985, Paint::Background, "patch page heading cell"},
    {8, 88, 958, Paint::Background, "patch page second row's code cells"},
};

class ReportWriterColours : public WriterTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ReportWriterColours, TablesAndTheLastSignalPagesFooterDrawInTheWritersColours) {
    const ColourCase& c = GetParam();
    if (c.background) m_writer.setBackgroundColor(*c.background);
    if (c.border) m_writer.setBorderColor(*c.border);
    EXPECT_EQ(m_writer.backgroundColor(), c.expectedBackground);
    EXPECT_EQ(m_writer.borderColor(), c.expectedBorder);
    // Neither case sets a text colour, so it must still be an invalid QColor.
    EXPECT_FALSE(m_writer.textColor().isValid());

    RunFixture run = loadFixture("lut1d-basic.json");
    // Mode 4 with option 3 gives the page order that the probes' page numbers rely on.
    run.target->calibrationMode = 4;
    run.target->iInputHDROption = 3;
    const QString pdf = pathOf("colours.pdf");
    ASSERT_TRUE(write(run, pdf, 1).ok);
    std::map<int, QImage> pages;
    for (const Probe& probe : kProbes) {
        // Several probes share a page, so each page is rendered at its first probe and then
        // reused.
        if (!pages.count(probe.page)) pages[probe.page] = renderedPage(pdf, probe.page);
        // The point (300, 19) is probed on pages 6 and 7: in the "Set" case page 6 must still show
        // (101, 101, 102) there, and page 7 (200, 30, 40).
        const QColor expected = probe.paint == Paint::Background ? c.expectedBackground
                                : probe.paint == Paint::Border   ? c.expectedBorder
                                                                 : QColor(101, 101, 102);
        EXPECT_EQ(atYUp(pages[probe.page], probe.x, probe.y), expected)
            << probe.what << " on page " << probe.page << " at " << probe.x << "," << probe.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, ReportWriterColours, ::testing::ValuesIn(kColourCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace app::report::testing
