/*
 * Checks how the user calibration panel turns an instrument's mode, lists and current numbers into
 * radios, pop-ups and calls that enable Next. A bench stands in for the instrument: its fields are
 * the answers, and its counters record what the panel asked for. `retrieveDataFromCR100` reads
 * through the ports, then `updateUIForUserCalibration` shows the result, so tests that look at a
 * filled panel call them in that order. Later steps act on the pop-ups and radios as a user would.
 */
#include <gtest/gtest.h>

#include "screens/instrument_prep/UserCalibrationPanel.h"
#include "widgets/CustomImageCheckButton.h"
#include "widgets/KestPopUpButton.h"

namespace {

using app::prep::UserCalibrationPanel;

// The defaults describe an instrument in matrix mode with matrix 7 and match 4 current. Two matrix
// records share number 7 on purpose, to show which of them the panel picks.
struct CR100Bench {
    int mode = 1;
    int modeCode = 30;
    int currentMatrix = 7;
    std::vector<CR100Matrix> matrices{{3, "Lab A"}, {7, "Lab B"}, {7, "Lab B copy"}};
    std::vector<CR100Match> matches{{1, "Panel X"}, {4, "Panel Y"}};
    int currentMatch = 4;
    int nextEnabled = 0;
    int matrixReads = 0;
    int matchReads = 0;

    // The ports capture this bench by pointer and read its fields when called. The bench must
    // therefore outlive the panel and stay where it is, which is why the tests declare it first.
    std::unique_ptr<UserCalibrationPanel> make(
        UserCalibrationPanel::CurrentNumbers numbers = UserCalibrationPanel::CurrentNumbers::OfTheMode) {
        app::prep::UserCalibrationPorts ports;
        ports.getUserCalibModeInfo = [this](int& m) {
            // With any other code the caller's variable is left as it was, so the panel has to
            // cope with a mode that was never delivered.
            if (modeCode == 30) m = mode;
            return modeCode;
        };
        ports.getCurrentMatrixInfo = [this](int& n) {
            ++matrixReads;
            n = currentMatrix;
            return 30;
        };
        ports.getCurrentMatchInfo = [this](int& n) {
            ++matchReads;
            n = currentMatch;
            return 30;
        };
        ports.getUserMatrixInfo = [this](std::vector<CR100Matrix>& list) {
            list = matrices;
            return 30;
        };
        ports.getUserMatchInfo = [this](std::vector<CR100Match>& list) {
            list = matches;
            return 30;
        };
        // Counts requests to turn Next on; requests to turn it off leave no trace here.
        ports.enableNext = [this](bool on) { nextEnabled += on ? 1 : 0; };
        return std::make_unique<UserCalibrationPanel>(ports, numbers);
    }
};

}  // namespace

// Building the panel alone must neither show it nor touch Next.
TEST(Screens, PreparationUserCalibrationPanelStaysDormantUntilFilled) {
    CR100Bench bench;
    auto panel = bench.make();
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(bench.nextEnabled, 0);
}

// Item 0 is the separator, so records start at item 1. Matrix number 7 matches items 2 and 3, and
// the later one is expected.
TEST(Screens, PreparationUserCalibrationPanelShowsTheInstrumentsChoice) {
    CR100Bench bench;
    auto panel = bench.make();
    panel->retrieveDataFromCR100();
    panel->updateUIForUserCalibration();
    EXPECT_FALSE(panel->isHidden());
    EXPECT_TRUE(panel->radio(UserCalibrationPanel::kUserMatrix)->mbIsSelected());
    EXPECT_FALSE(panel->radio(UserCalibrationPanel::kNone)->mbIsSelected());
    EXPECT_TRUE(panel->matrixPopUp()->isEnabled());
    EXPECT_FALSE(panel->matchPopUp()->isEnabled());
    // The last record with the current number is shown.
    EXPECT_EQ(panel->matrixPopUp()->indexOfSelectedItem(), 3);
    EXPECT_EQ(panel->matrixPopUp()->title(), "Lab B copy");
    EXPECT_EQ(bench.nextEnabled, 1);

    panel->handleMatchRadioButtonClickEvent();
    EXPECT_TRUE(panel->radio(UserCalibrationPanel::kUserMatch)->mbIsSelected());
    EXPECT_TRUE(panel->matchPopUp()->isEnabled());
    EXPECT_FALSE(panel->matrixPopUp()->isEnabled());
    EXPECT_EQ(panel->userCalibMode(), UserCalibrationPanel::kUserMatrix);  // the radios change no mode

    panel->handleMatrixDropdownClickEvent("Lab A");
    EXPECT_EQ(panel->matrixPopUp()->indexOfSelectedItem(), 1);
    // A title that is not in the list leaves the earlier selection in place.
    panel->handleMatrixDropdownClickEvent("Unknown");
    EXPECT_EQ(panel->matrixPopUp()->indexOfSelectedItem(), 1);
}

TEST(Screens, PreparationUserCalibrationPanelUnreadableModeShowsNone) {
    CR100Bench bench;
    // The bench then delivers no mode, although its `mode` field still says 1; a panel that
    // ignored the code could not pass as None by luck of that field.
    bench.modeCode = 33;
    auto panel = bench.make();
    panel->retrieveDataFromCR100();
    panel->updateUIForUserCalibration();
    EXPECT_TRUE(panel->radio(UserCalibrationPanel::kNone)->mbIsSelected());
    EXPECT_FALSE(panel->matrixPopUp()->isEnabled());
    EXPECT_FALSE(panel->matchPopUp()->isEnabled());
}

// Like the channel pop-up: a pick of the title already shown changes nothing
// and leaves Next alone; another title selects its first record and turns Next on.
TEST(Screens, PreparationUserCalibrationPopUpsActOnANewTitleOnly) {
    CR100Bench bench;
    auto panel = bench.make();
    panel->retrieveDataFromCR100();
    panel->updateUIForUserCalibration();
    app::widgets::KestPopUpButton& matrices = *panel->matrixPopUp();
    ASSERT_EQ(matrices.title(), "Lab B copy");
    // Filling the panel has already turned Next on once, so the count restarts to cover the picks
    // alone.
    bench.nextEnabled = 0;

    struct Pick {
        const char* what;
        int item;
        int shownItem;
        const char* shownTitle;
        int nextOns;
    };
    // The picks run in order on one panel, so each starts from the state the last one left, and
    // `nextOns` is a running total. Choosing the separator has to be undone: the selection moves
    // to item 0 and must come back to item 3.
    const Pick picks[] = {
        {"the shown title", 3, 3, "Lab B copy", 0},
        {"the separator", 0, 3, "Lab B copy", 0},
        {"another title", 1, 1, "Lab A", 1},
        {"that title again", 1, 1, "Lab A", 1},
    };
    for (const Pick& pick : picks) {
        SCOPED_TRACE(pick.what);
        matrices.selectItemAtIndex(pick.item);
        matrices.setTitle(matrices.itemTitleAtIndex(pick.item));  // as the menu does
        panel->btnMatrixDropdownClicked();
        EXPECT_EQ(matrices.indexOfSelectedItem(), pick.shownItem);
        EXPECT_EQ(matrices.title(), pick.shownTitle);
        EXPECT_EQ(bench.nextEnabled, pick.nextOns);
    }

    app::widgets::KestPopUpButton& matches = *panel->matchPopUp();
    ASSERT_EQ(matches.title(), "Panel X") << "no match number read in matrix mode: the first record";
    matches.selectItemAtIndex(2);
    panel->btnMatchDropdownClicked();
    EXPECT_EQ(matches.title(), "Panel Y");
    // One from the pick of "Lab A" above and one from this match pick.
    EXPECT_EQ(bench.nextEnabled, 2);
}

// The calibration screen's panel reads the current number of the instrument's
// mode only; the validation screen's reads both, whatever the mode.
TEST(Screens, PreparationUserCalibrationPanelCurrentNumbersPerScreen) {
    using Numbers = UserCalibrationPanel::CurrentNumbers;
    struct Case {
        Numbers numbers;
        int mode;
        int matrixReads;
        int matchReads;
        const char* matchShown;
    };
    // "Panel Y" has the current number 4, so it appears where the match number was read; "Panel X"
    // is the first record, shown where it was not. With `OfTheMode`, mode 1 reads the matrix
    // number alone, mode 2 the match number alone and mode 0 neither. With `Both`, each is read
    // once even in mode 0.
    const Case cases[] = {
        {Numbers::OfTheMode, 1, 1, 0, "Panel X"}, {Numbers::OfTheMode, 2, 0, 1, "Panel Y"},
        {Numbers::OfTheMode, 0, 0, 0, "Panel X"}, {Numbers::Both, 1, 1, 1, "Panel Y"},
        {Numbers::Both, 0, 1, 1, "Panel Y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.numbers)) + " mode " + std::to_string(c.mode));
        // A new bench for each case starts the read counters at zero.
        CR100Bench bench;
        bench.mode = c.mode;
        auto panel = bench.make(c.numbers);
        panel->retrieveDataFromCR100();
        // Checked before the update, so the counts belong to the retrieval alone.
        EXPECT_EQ(bench.matrixReads, c.matrixReads);
        EXPECT_EQ(bench.matchReads, c.matchReads);
        panel->updateUIForUserCalibration();
        EXPECT_EQ(panel->matchPopUp()->title(), c.matchShown);
    }
}
