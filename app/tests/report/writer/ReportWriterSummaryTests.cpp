/*
 * Checks the summary page, page 1 of the report. Each case changes the fixture run, writes the
 * report and looks in the extracted text for lines that hold certain words in order, and for words
 * that must not be there. A separate test checks the header's texts and, by pixels, the black band
 * and the fills of the table cells.
 */
#include <functional>

#include "widgets/Localiser.h"
#include "WriterTestKit.h"

namespace app::report::testing {
namespace {

// Looks the text up by its key, so the expected words follow the language of the interface instead
// of being fixed to one.
QString tr(const char* key) {
    return widgets::localizedString(QString::fromLatin1(key));
}

// A change to the fixture run and the texts the summary page must then show on one line each.
struct SummaryCase {
    const char* name;
    // Applied to a freshly loaded run before the report is written, so the cases do not affect
    // each other.
    std::function<void(RunFixture&)> change;
    // Called in the test body, so the tr() lookups inside it happen then; those in `absent` and
    // `twice` happen while the table is built.
    std::function<std::vector<QStringList>()> rows;  // words expected in order on one line
    std::vector<QString> absent;
    QString twice = {};  // a text that both cells of a row show
};

// Some target values are codes rather than amounts: a brightness of 1000 prints as the maximum,
// and gammas of 3.3 and 3.4 print as sRGB and BT.1886. Such a gamma row shows the name in both
// cells and OK or NG in place of a percentage.
const SummaryCase kSummaryCases[] = {
    {"PowerLawGammaAt120",
     [](RunFixture&) {},
     [] {
         // The last column is the deviation from the target: (119.62 - 120) / 120 is -0.32 %, 4.96
         // / 6500 is 0.08 %, and 0.01 / 2.20 is 0.45 %.
         return std::vector<QStringList>{
             {tr("T_MAX_BRIGHTNESS"), "120 cd/m²", "119.62 cd/m²", "-0.32 %"},
             {tr("T_BLACK_LEVEL"), tr("Min"), "0.142", "--"},
             {tr("T_COLOR_TEMPERATURE"), "6500˚K", "6504.96˚K", "0.08%"},
             {tr("T_GAMMA"), "2.20", "2.21", "0.45 %"},
             {tr("T_WHITE_POINT"), "0.3127, 0.3291"},
             {tr("T_RED"), "0.6401, 0.3302"}};
     },
     {"OK", "NG"}},
    {"MaximumBrightnessTarget",
     [](RunFixture& run) { run.result->fTargetBrightness = 1000; },
     [] { return std::vector<QStringList>{{tr("T_MAX_BRIGHTNESS"), tr("Max") + " cd/m²", "119.62 cd/m²", "--"}}; },
     {"-0.32 %"}},
    {"Bt1886NeedsReadjustment",
     [](RunFixture& run) {
         // The flag alone turns the verdict to NG, and the measured 2.21 must give way to the
         // curve's name.
         run.result->fTargetGamma = 3.4F;
         run.result->bGammaReAdjustmentNeeded = true;
     },
     [] { return std::vector<QStringList>{{tr("T_GAMMA"), "BT.1886", "BT.1886", "NG"}}; },
     {"2.21"}},
    {"SrgbWithinTolerance",
     [](RunFixture& run) { run.result->fTargetGamma = 3.3F; },
     [] { return std::vector<QStringList>{{tr("T_GAMMA"), "sRGB", "sRGB", "OK"}}; },
     {}},
    {"DicomTarget",
     [](RunFixture& run) {
         // The mode and the gamma are set together, as both are needed for a DICOM run.
         run.target->calibrationMode = 1;
         run.result->fTargetGamma = 3.0F;
     },
     [] { return std::vector<QStringList>{{tr("T_GAMMA"), tr("T_DICOM"), tr("T_DICOM"), "OK"}}; },
     {"0.45 %"}},
    {"ManualWhitePoint",
     [](RunFixture& run) { run.target->bManualWhitePoint = true; },
     [] {
         // With a manual white point a text replaces both temperatures, while the deviation stays.
         // The label and the percentage are looked for separately, so they need not share a line.
         return std::vector<QStringList>{{tr("T_COLOR_TEMPERATURE")}, {"0.08%"}};
     },
     {"6500˚K", "6504.96˚K"},
     tr("T_GAMUT_TEXT_MANUAL")},
    {"HdrPq",
     [](RunFixture& run) {
         // For an HDR run the gamma row becomes an EOTF row that names the curve and gives an
         // average delta ITP.
         run.target->calibrationMode = 4;
         run.target->iInputHDROption = 3;
     },
     [] { return std::vector<QStringList>{{tr("T_GAMMA_EOTF"), tr("T_PQ"), tr("T_D_AVERAGE_DELTA_ITP") + ": 3.46"}}; },
     {tr("T_GAMMA_CURVE")}},
};

// The line holding all `words` in order, or an empty text.
QString lineWith(const QString& page, const QStringList& words) {
    for (const QString& line : page.split(u'\n')) {
        qsizetype from = 0;
        bool all = true;
        for (const QString& word : words) {
            // Each search starts after the previous match, so a repeated word needs a second
            // occurrence: "BT.1886", "BT.1886", "NG" does not match a line that shows the name
            // once.
            from = line.indexOf(word, from);
            if (from < 0) {
                all = false;
                break;
            }
            from += word.size();
        }
        if (all) return line;
    }
    return {};
}

class ReportWriterSummary : public WriterTest, public ::testing::WithParamInterface<SummaryCase> {};

TEST_P(ReportWriterSummary, TableCellsShowTheRunsValues) {
    RunFixture run = loadFixture("lut1d-basic.json");
    GetParam().change(run);
    const QString pdf = pathOf("summary.pdf");
    ASSERT_TRUE(write(run, pdf).ok);
    const QString page = text(pdf, {"-f", "1", "-l", "1"});
    for (const QStringList& words : GetParam().rows()) {
        EXPECT_FALSE(lineWith(page, words).isEmpty()) << qPrintable(words.join(" | ")) << "\n" << qPrintable(page);
    }
    for (const QString& word : GetParam().absent) EXPECT_FALSE(page.contains(word)) << qPrintable(word);
    // Most cases leave `twice` empty, and counting an empty text would say nothing about the
    // cells.
    if (!GetParam().twice.isEmpty()) {
        EXPECT_EQ(page.count(GetParam().twice), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, ReportWriterSummary, ::testing::ValuesIn(kSummaryCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

class ReportWriterSummaryHeader : public WriterTest {};

TEST_F(ReportWriterSummaryHeader, NamesTheDateInstrumentAndMonitorOverABlackBand) {
    RunFixture run = loadFixture("lut1d-basic.json");
    const QString pdf = pathOf("header.pdf");
    ASSERT_TRUE(write(run, pdf).ok);
    const QString page = text(pdf, {"-f", "1", "-l", "1"});
    EXPECT_FALSE(lineWith(page, {"Lumivane"}).isEmpty()) << qPrintable(page);
    EXPECT_FALSE(lineWith(page, {"•", tr("T_CALIBRATION_DATE") + ": 2026.12.17 PM 03:04"}).isEmpty());
    EXPECT_FALSE(lineWith(page, {tr("T_METER_SENSOR") + ": LabProbe i1"}).isEmpty());
    EXPECT_FALSE(lineWith(page, {tr("T_MONITOR") + ": LabMonitor 27Q"}).isEmpty());

    const QImage image = renderedPage(pdf, 1);
    // One pixel is one point at this size, so the band's page coordinates can be used as they are.
    ASSERT_EQ(image.size(), QSize(612, 792));
    // The band (20, 675, 570, 100) is black away from its texts; outside it the page is white.
    for (const QPoint point : {QPoint(22, 677), QPoint(586, 772), QPoint(300, 680), QPoint(25, 700)}) {
        // The band spans x 20 to 590 and y 675 to 775, so the first two points lie just inside
        // opposite corners.
        EXPECT_EQ(atYUp(image, point.x(), point.y()), QColor(Qt::black)) << point.x() << "," << point.y();
    }
    // Two points left of the band's edge at x 20; the next probe is three points above its top at
    // y 775.
    EXPECT_EQ(atYUp(image, 18, 700), QColor(Qt::white));
    EXPECT_EQ(atYUp(image, 300, 778), QColor(Qt::white));
    // Label cells of the table carry the alternate fill, value cells white.
    EXPECT_EQ(atYUp(image, 25, 225), QColor(243, 243, 243));
    // Same height as the label cell probed before, so both cells belong to one row and only the
    // column changes the fill.
    EXPECT_EQ(atYUp(image, 125, 225), QColor(Qt::white));
}

}  // namespace
}  // namespace app::report::testing
