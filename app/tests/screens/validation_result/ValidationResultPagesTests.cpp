/*
 * Checks, without building a screen, the rules that turn a validation record into a result page.
 * Gamma, calibration mode and HDR option go through resultLayout to a page, a curve, a table and
 * the MaxCLL controls, while the target and the measured peak set the scale that names the
 * background image. The MaxCLL tests cover both halves of the drop-down: maxCllTitles gives the
 * entries in order, and pqTableFor turns an entry's position into the table to draw. The functions
 * are called with plain values, so these tests share no state.
 */
#include <array>

#include <gtest/gtest.h>

#include "screens/validation_result/ValidationResultBackground.h"
#include "screens/validation_result/ValidationResultPages.h"

using namespace app::validationresult;

namespace {

// maxCllChoices serves two checks: it is the number of drop-down entries, and zero also means that
// the drop-down is hidden.
struct PageCase {
    float gamma;
    int mode;
    int hdrOption;
    ResultPage page;
    ResultCurve curve;
    ResultTable table;
    int maxCllChoices;
    bool grayGraph;
};

}  // namespace

TEST(Screens, ValidationResultPageFollowsGammaModeAndOption) {
    const PageCase cases[] = {
        // Gamma 3.0 is DICOM whatever the mode, HDR included.
        {3.0F, 1, 0, ResultPage::Dicom, ResultCurve::Dicom, ResultTable::Dicom, 0, true},
        {3.0F, 4, 1, ResultPage::Dicom, ResultCurve::Dicom, ResultTable::Dicom, 0, true},
        {2.2F, 4, 1, ResultPage::Standard, ResultCurve::HdrPq, ResultTable::Hdr, 10, false},
        {2.2F, 4, 3, ResultPage::Standard, ResultCurve::HdrPq, ResultTable::Hdr, 5, false},
        {2.2F, 4, 2, ResultPage::Standard, ResultCurve::HdrHlg, ResultTable::Hdr, 0, false},
        {2.2F, 4, 4, ResultPage::Standard, ResultCurve::HdrHlg, ResultTable::Hdr, 0, false},
        {2.2F, 4, 0, ResultPage::Standard, ResultCurve::None, ResultTable::Hdr, 0, true},
        {2.2F, 4, 5, ResultPage::Standard, ResultCurve::None, ResultTable::Hdr, 0, true},
        {3.3F, 2, 0, ResultPage::Standard, ResultCurve::Srgb, ResultTable::Standard, 0, true},
        {3.4F, 3, 0, ResultPage::Standard, ResultCurve::Bt1886, ResultTable::Standard, 0, true},
        {2.2F, 2, 0, ResultPage::Standard, ResultCurve::Power, ResultTable::Standard, 0, true},
        // A zero-filled record with no last calibration: the standard page, power curve.
        {0.0F, 0, 0, ResultPage::Standard, ResultCurve::Power, ResultTable::Standard, 0, true},
    };
    // Options 1 and 3 give the PQ curve, 2 and 4 the HLG curve. The other options tried in mode 4,
    // 0 and 5, keep the HDR table but have no curve, and only then does an HDR result show the
    // grey graph.
    for (const PageCase& c : cases) {
        const ResultLayout layout = resultLayout(c.gamma, c.mode, c.hdrOption);
        SCOPED_TRACE(testing::Message() << "gamma " << c.gamma << " mode " << c.mode << " option " << c.hdrOption);
        EXPECT_EQ(layout.page, c.page);
        EXPECT_EQ(layout.curve, c.curve);
        EXPECT_EQ(layout.table, c.table);
        EXPECT_EQ(layout.maxCllChoices, c.maxCllChoices);
        EXPECT_EQ(layout.showMaxCll, c.maxCllChoices > 0);
        // The EOTF strip depends on the curve and not on the mode: mode 4 with option 0 has no
        // strip.
        EXPECT_EQ(layout.showGammaEotf, c.curve == ResultCurve::HdrPq || c.curve == ResultCurve::HdrHlg);
        EXPECT_EQ(layout.grayGraph, c.grayGraph);
    }
}

// The float nearest 3.35, times ten in double, is about 33.499999 and rounds to 33. A product in
// float would itself round to 33.5 and give 34.
TEST(Screens, ValidationResultGammaCodeIsComputedInDouble) {
    EXPECT_EQ(gammaCode(3.3F), 33);
    EXPECT_EQ(gammaCode(3.4F), 34);
    EXPECT_EQ(gammaCode(2.2F), 22);
    EXPECT_EQ(gammaCode(3.34F), 33);
    EXPECT_EQ(gammaCode(3.35F), 33);  // 3.3499999 as a float
    EXPECT_EQ(gammaCode(3.36F), 34);
}

TEST(Screens, ValidationResultGraphTopAndBackground) {
    // The top is the peak rounded up to a whole hundred and held between 200 and 1000: 201 gives
    // 300, 900 stays, 1500 is cut to 1000.
    const std::pair<int, int> tops[] = {{0, 200}, {200, 200}, {201, 300}, {450, 500},
                                        {650, 700}, {900, 900}, {901, 1000}, {1500, 1000}};
    for (const auto& [peak, top] : tops) EXPECT_EQ(graphTop(peak), top) << peak;
    // One scale for the curve and its background: the higher of the peak and a 400, 500 or 600 target.
    const std::array<std::array<int, 3>, 6> levels = {{{600, 650, 700}, {1000, 650, 700}, {400, 950, 1000},
                                                      {700, 650, 700}, {500, 300, 500}, {500, 480, 500}}};
    // A 500 target over a peak of 300 gives 500, but a 1000 target over 650 is left out and the
    // peak alone gives 700.
    for (const auto& [target, peak, level] : levels) EXPECT_EQ(backgroundLevel(target, peak), level) << target << " " << peak;
    EXPECT_EQ(backgroundImageName(700), QStringLiteral("result_graph0_3_700.png"));
}

TEST(Screens, ValidationResultBackgroundsAreDrawnForTheNineNamesOnly) {
    for (int top = 200; top <= 1000; top += 100) {
        const QImage image = graphBackgroundImage(backgroundImageName(top), QSize(300, 180));
        EXPECT_FALSE(image.isNull()) << top;
        EXPECT_EQ(graphBackgroundTop(backgroundImageName(top)), top);
    }
    // The name has to match exactly. A top past 1000, a leading zero before a valid 200 and a
    // folder in front of a valid name each give a null image.
    EXPECT_TRUE(graphBackgroundImage(QStringLiteral("result_graph0_3_1100.png"), QSize(300, 180)).isNull());
    EXPECT_TRUE(graphBackgroundImage(QStringLiteral("result_graph0_3_0200.png"), QSize(300, 180)).isNull());
    EXPECT_TRUE(graphBackgroundImage(QStringLiteral("../result_graph0_3_200.png"), QSize(300, 180)).isNull());
}

TEST(Screens, ValidationResultMaxCllTitles) {
    const QString max = QStringLiteral("Max");
    const QString clip = QStringLiteral("Clipping point");
    EXPECT_EQ(maxCllTitles(1, 600, max, clip),
              (QStringList{"600", "1000", "2000", "4000", "10000", "600(Clipping point)", "1000(Clipping point)",
                           "2000(Clipping point)", "4000(Clipping point)", "10000(Clipping point)"}));
    // Option 3 has the five signal entries without the clipping ones, and a 1000 target turns the
    // first into the "Max" text.
    EXPECT_EQ(maxCllTitles(3, 1000, max, clip), (QStringList{"Max", "1000", "2000", "4000", "10000"}));
    // Kept: a 1000 target gives the sixth title twice.
    const QStringList thousand = maxCllTitles(1, 1000, max, clip);
    ASSERT_EQ(thousand.size(), 10);
    EXPECT_EQ(thousand[5], thousand[6]);
    EXPECT_TRUE(maxCllTitles(2, 600, max, clip).isEmpty());
    EXPECT_TRUE(maxCllTitles(0, 600, max, clip).isEmpty());
}

// Positions 0 to 4 are the signal tables and, with option 1 only, 5 to 9 the clipping tables at
// position minus five, so 9 is clipping table 4. Any other position tried has no table.
TEST(Screens, ValidationResultMaxCllPositionPicksItsTable) {
    struct Case {
        int option;
        int position;
        std::optional<PqTableChoice> table;
    };
    const Case cases[] = {
        {1, 0, PqTableChoice{false, 0}}, {1, 4, PqTableChoice{false, 4}}, {1, 5, PqTableChoice{true, 0}},
        {1, 9, PqTableChoice{true, 4}},  {1, 10, std::nullopt},           {3, 0, PqTableChoice{false, 0}},
        {3, 4, PqTableChoice{false, 4}}, {3, 5, std::nullopt},            {2, 0, std::nullopt},
        {1, -1, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto table = pqTableFor(c.option, c.position);
        // Stops here on a mismatch, because the block below reads both optionals after testing
        // only one.
        ASSERT_EQ(table.has_value(), c.table.has_value()) << c.option << " " << c.position;
        if (table) {
            EXPECT_EQ(table->clipping, c.table->clipping);
            EXPECT_EQ(table->index, c.table->index);
        }
    }
}
