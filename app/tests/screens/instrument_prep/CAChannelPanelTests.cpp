/*
 * Runs the channel panel against a scripted instrument and checks which channel ends up selected
 * and whether the Initialize and Next buttons are enabled. ChannelBench supplies the panel's
 * ports; its fill starts the fetch, checks that the controls are locked meanwhile and waits until
 * the panel reports it is filled. The tests then read the pop-up, or change it through pick, which
 * repeats what the menu does. Item 0 of the list is a separator, so channel n is item n + 1
 * throughout.
 */
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <string>
#include <vector>

#include <QThread>

#include "PrepTestKit.h"
#include "ScreenShots.h"
#include "screens/instrument_prep/CAChannelPanel.h"
#include "widgets/KestPopUpButton.h"

namespace {

using app::prep::CAChannelPanel;

// The manager's channel calls, scripted, and the screen's two step buttons.
struct ChannelBench {
    // 30 is the code for success in both calls; the tests use 33 as a failing one.
    int allCode = 30;
    int selectedCode = 30;
    std::string inUse = "05";
    std::vector<std::string> texts;  // empty: "CH00".."CH99"
    bool initialize = true;
    bool next = true;
    // Atomic because the fetch writes it on its own thread while the test reads it on the GUI
    // thread.
    std::atomic<bool> fetchedOffGuiThread{false};

    ChannelBench() {
        // The number is padded to two digits, so index 5 gives "CH05" and index 42 gives "CH42".
        for (int i = 0; i < 100; ++i) texts.push_back((i < 10 ? "CH0" : "CH") + std::to_string(i));
    }

    // The ports capture this bench by pointer, so it has to outlive the panel. The tests declare
    // the bench first, which makes it the last to be destroyed.
    std::unique_ptr<CAChannelPanel> make() {
        app::prep::ChannelPanelPorts ports;
        ports.getAllChannelInfo = [this](std::array<std::string, 100>& channels) {
            fetchedOffGuiThread = QThread::currentThread() != QCoreApplication::instance()->thread();
            // On failure the array is left as the panel handed it over, so nothing the panel shows
            // can come from this call.
            if (allCode != 30) return allCode;
            for (std::size_t i = 0; i < channels.size(); ++i) channels[i] = texts[i];
            return 30;
        };
        ports.getSelectedChannelInfo = [this](std::string& channel) {
            channel = inUse;
            return selectedCode;
        };
        ports.enableInitialize = [this](bool on) { initialize = on; };
        ports.enableNext = [this](bool on) { next = on; };
        ports.post = prep_test::postToGui;
        return std::make_unique<CAChannelPanel>(ports);
    }

    // The locked state can be seen only between starting the fetch and letting its result arrive,
    // so these checks must come before the wait. isFilled turns true after a failed fetch as well:
    // it means the fetch is over, not that there are channels.
    void fill(CAChannelPanel& panel) {
        panel.retrieveAllChannelInfo();
        EXPECT_FALSE(panel.popUpButton()->isEnabled());
        EXPECT_FALSE(initialize);
        EXPECT_FALSE(next);
        ASSERT_TRUE(prep_test::settleUntil([&] { return panel.isFilled(); }));
    }
};

// The user picks item `item` of the pop-up's list, as its menu does.
void pick(CAChannelPanel& panel, int item) {
    app::widgets::KestPopUpButton& popUp = *panel.popUpButton();
    popUp.selectItemAtIndex(item);
    // The title has to be set before the panel is told, because the panel looks the channel up by
    // its text and not by the selected index. That is why picking the second of two equal texts
    // ends on the first.
    popUp.setTitle(popUp.itemTitleAtIndex(item));
    panel.btnCAChannelsDropdownClicked();
}

}  // namespace

TEST(Screens, PreparationChannelPanelListsTheChannelsAndShowsTheOneInUse) {
    ChannelBench bench;
    auto panel = bench.make();
    bench.fill(*panel);
    EXPECT_TRUE(bench.fetchedOffGuiThread);
    const app::widgets::KestPopUpButton& popUp = *panel->popUpButton();
    ASSERT_EQ(popUp.numberOfItems(), 101);
    EXPECT_TRUE(popUp.itemAtIndex(0)->isSeparator());
    EXPECT_EQ(popUp.itemTitleAtIndex(1), "CH00");
    EXPECT_EQ(popUp.itemTitleAtIndex(100), "CH99");
    // Reply "05" is channel 5, which the separator moves to item 6.
    EXPECT_EQ(popUp.indexOfSelectedItem(), 6);
    EXPECT_EQ(panel->channelTitle(), "CH05");
    EXPECT_TRUE(popUp.isEnabled());
    EXPECT_TRUE(bench.initialize);
    EXPECT_FALSE(bench.next);
    EXPECT_TRUE(panel->isVisibleTo(nullptr) || !panel->isHidden());
}

TEST(Screens, PreparationChannelPanelChannelInUsePerReply) {
    struct Case {
        const char* reply;
        int code;
        int item;  // -1: nothing selected
        bool initialize;
    };
    // The leading number of the reply counts: "  42,extra" gives channel 42, item 43. "CH05" has
    // no leading number and falls to channel 0, item 1, and so does a reply that came with a
    // failing code. 120 is beyond the last channel, so nothing is selected and Initialize stays
    // off.
    const Case cases[] = {
        {"07", 30, 8, true},     {"  42,extra", 30, 43, true}, {"CH05", 30, 1, true},
        {"120", 30, -1, false},  {"99", 30, 100, true},        {"05", 33, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply + std::string(" / ") + std::to_string(c.code));
        ChannelBench bench;
        bench.inUse = c.reply;
        bench.selectedCode = c.code;
        auto panel = bench.make();
        bench.fill(*panel);
        EXPECT_EQ(panel->popUpButton()->indexOfSelectedItem(), c.item);
        EXPECT_EQ(panel->channelTitle(), c.item < 0 ? QString() : panel->popUpButton()->itemTitleAtIndex(c.item));
        EXPECT_EQ(bench.initialize, c.initialize);
        EXPECT_FALSE(bench.next);
    }
}

TEST(Screens, PreparationChannelPanelFailedFetchSelectsNothing) {
    ChannelBench bench;
    // The channel in use is still answered with "05" and success, so this also shows that the
    // reply selects nothing when there is no list to select from.
    bench.allCode = 33;
    auto panel = bench.make();
    bench.fill(*panel);
    EXPECT_TRUE(panel->channels().empty());
    EXPECT_EQ(panel->popUpButton()->numberOfItems(), 1);
    EXPECT_EQ(panel->popUpButton()->indexOfSelectedItem(), -1);
    EXPECT_TRUE(panel->channelTitle().isEmpty());
    EXPECT_FALSE(panel->popUpButton()->isEnabled());
    EXPECT_FALSE(bench.initialize);
    EXPECT_FALSE(bench.next);
}

TEST(Screens, PreparationChannelPanelPickEnablesInitializeAndHoldsNext) {
    ChannelBench bench;
    // Index 9 is item 10; the genuine "CH03" is item 4, where the pick of item 10 below has to
    // end.
    bench.texts[9] = "CH03";  // two channels with one text: the first is chosen
    auto panel = bench.make();
    bench.fill(*panel);
    // Set by hand after filling, so that the picks below show which of them calls the two ports at
    // all.
    bench.initialize = false;
    bench.next = true;  // as after a successful Initialize

    pick(*panel, 6);  // the channel already shown: nothing changes
    EXPECT_FALSE(bench.initialize);
    EXPECT_TRUE(bench.next);

    // A changed channel needs a new Initialize, so that button comes on and Next is taken back.
    pick(*panel, 10);
    EXPECT_EQ(panel->popUpButton()->indexOfSelectedItem(), 4);
    EXPECT_EQ(panel->channelTitle(), "CH03");
    EXPECT_TRUE(bench.initialize);
    EXPECT_FALSE(bench.next);

    pick(*panel, 21);
    EXPECT_EQ(panel->channelTitle(), "CH20");
    EXPECT_EQ(panel->popUpButton()->indexOfSelectedItem(), 21);
}

TEST(Screens, PreparationChannelPanelRendersTheChannelInUse) {
    ChannelBench bench;
    auto panel = bench.make();
    bench.fill(*panel);
    const QImage image = screen_test::renderScreen(*panel, panel->size());
    screen_test::saveScreenshot(image, "preparation", "ca410-channel-panel");
    EXPECT_FALSE(image.isNull());
    EXPECT_EQ(panel->popUpButton()->shownTitle(), "CH05");
}
