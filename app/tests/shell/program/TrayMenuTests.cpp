/*
 * Pins down the tray menu's state table: each state number decides whether Open and Exit are
 * enabled, whether the screen may sleep and whether the progress flag is cleared. The services are
 * a recording double, so every effect outside the menu shows up as a word in `log.calls`. The menu
 * has to be created before its items can be read, and creation itself applies state 3, which is
 * why many tests clear the log right after it.
 */
#include "shell/program/TrayMenu.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "HelperTestSupport.h"
#include "ProgramTestDoubles.h"

namespace {

using app::program::TrayMenu;

// One row of the state table: the state, both items' expected condition and the exact service
// calls in order.
struct TrayStateCase {
    std::int32_t state;
    bool openEnabled;
    bool exitEnabled;
    std::vector<std::string> calls;
};

class TrayStates : public ::testing::TestWithParam<TrayStateCase> {};

// Each state from a fresh tray (state 3 after creation), its calls only.
TEST_P(TrayStates, SetItemsSleepAndProgressFlag) {
    const TrayStateCase& expected = GetParam();
    TrayServiceLog log;
    TrayMenu tray(log.services());
    tray.createTrayMenuBar();
    log.calls.clear();

    tray.enableTrayMenu(expected.state);

    EXPECT_EQ(tray.openItem()->isEnabled(), expected.openEnabled);
    EXPECT_EQ(tray.exitItem()->isEnabled(), expected.exitEnabled);
    EXPECT_EQ(log.calls, expected.calls);
}

// States 0 and 2 prevent sleep, 1 and 3 allow it and clear the progress flag. State 4 makes no
// calls, and numbers outside the table, here 5 and -1, change nothing.
INSTANTIATE_TEST_SUITE_P(
    TrayMenu, TrayStates,
    ::testing::Values(TrayStateCase{0, false, false, {"prevent sleep"}},
                      TrayStateCase{1, false, true, {"allow sleep", "clear progress"}},
                      TrayStateCase{2, true, false, {"prevent sleep"}},
                      TrayStateCase{3, true, true, {"allow sleep", "clear progress"}},
                      // Unchanged open item: enabled after creation.
                      TrayStateCase{4, true, true, {}},
                      TrayStateCase{5, true, true, {}}, TrayStateCase{-1, true, true, {}}),
    [](const auto& testInfo) { return "State" + std::to_string(testInfo.index); });

TEST(TrayMenu, CreationBuildsOpenSeparatorExitAndSetsStateThree) {
    TrayServiceLog log;
    TrayMenu tray(log.services());
    tray.createTrayMenuBar();
    const QList<QAction*> items = tray.menu()->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0], tray.openItem());
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2], tray.exitItem());
    EXPECT_EQ(items[0]->text(), QStringLiteral("Open Lumivane"));
    EXPECT_EQ(items[2]->text(), QStringLiteral("Exit"));
    EXPECT_EQ(log.calls, (std::vector<std::string>{"allow sleep", "clear progress"}));
}

TEST(TrayMenu, StateFourAfterTutorialKeepsOpenDisabledAndSleepPrevented) {
    TrayServiceLog log;
    TrayMenu tray(log.services());
    tray.createTrayMenuBar();
    // The tutorial state disables both items. State 4 then enables Exit only, so Open keeps
    // whatever the state before had set.
    tray.enableTrayMenu(TrayMenu::kTutorial);
    log.calls.clear();
    tray.enableTrayMenu(TrayMenu::kErrorOverRunScreen);
    EXPECT_FALSE(tray.openItem()->isEnabled());
    EXPECT_TRUE(tray.exitItem()->isEnabled());
    EXPECT_TRUE(log.calls.empty());
}

TEST(TrayMenu, ErrorStateKeepsTheProgressFlagWhileARunGoesOn) {
    TrayServiceLog log;
    TrayMenu tray(log.services());
    tray.createTrayMenuBar();
    log.calls.clear();
    // Set after the tray was built, because the tray asks anew at each change of state. With a run
    // going on, state 1 still allows sleep but leaves out "clear progress".
    log.isRunInProgress = true;
    tray.enableTrayMenu(TrayMenu::kErrorOverMainWindow);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"allow sleep"}));
    // State 3 comes when a run ends: it clears the flag even while the run screen is still up.
    log.calls.clear();
    tray.enableTrayMenu(TrayMenu::kIdle);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"allow sleep", "clear progress"}));
}

TEST(TrayMenu, ItemsRunTheirWorkAndHideTogether) {
    TrayServiceLog log;
    TrayMenu tray(log.services());
    tray.createTrayMenuBar();
    log.calls.clear();
    // Triggering the actions directly runs the same work as a click in the menu, without needing a
    // visible menu.
    tray.openItem()->trigger();
    tray.exitItem()->trigger();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"open", "exit"}));

    tray.hidTrayMenuDuringAppInit(true);
    EXPECT_FALSE(tray.openItem()->isVisible());
    EXPECT_FALSE(tray.exitItem()->isVisible());
    tray.hidTrayMenuDuringAppInit(false);
    EXPECT_TRUE(tray.openItem()->isVisible());
    EXPECT_TRUE(tray.exitItem()->isVisible());
}

TEST(TrayMenu, SecondCreationRebuildsTheMenuAndKeepsTheStateTable) {
    TrayServiceLog log;
    TrayMenu tray(log.services());
    tray.createTrayMenuBar();
    // Kept only to compare addresses; it is not used as a menu after the second creation.
    const QMenu* first = tray.menu();
    tray.createTrayMenuBar();
    EXPECT_NE(tray.menu(), first);
    // The rebuilt items must follow the table like the first ones: state 2 enables Open and
    // disables Exit.
    tray.enableTrayMenu(TrayMenu::kRunScreen);
    EXPECT_TRUE(tray.openItem()->isEnabled());
    EXPECT_FALSE(tray.exitItem()->isEnabled());
}

TEST(TrayMenu, WithoutASystemTrayNothingIsShownAndStatesAreKept) {
    // The off-screen platform has no system tray.
    TrayServiceLog log;
    TrayMenu tray(log.services());
    tray.createTrayMenuBar();
    // Only the icon is missing. The menu and its items exist all the same, so states can be set
    // and read as usual.
    EXPECT_FALSE(tray.isIconShown());
    tray.enableTrayMenu(TrayMenu::kTutorial);
    EXPECT_FALSE(tray.openItem()->isEnabled());
    EXPECT_FALSE(tray.exitItem()->isEnabled());
}

}  // namespace
