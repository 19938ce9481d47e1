/*
 * Checks how a difference between two screen lists turns into flag words, which words start a
 * display change handling, and how a source reports them over time. The first two parts call plain
 * functions with fixed input. The last part gives a DisplayChangeSource a list that the test
 * edits, and each refresh compares the current list with the one seen before.
 */
#include <QRect>

#include <gtest/gtest.h>

#include "shell/events/ReconfigurationFlags.h"

namespace {

using app::displays::ScreenSnapshot;
using namespace app::events;

// `changes` has one word for each screen that changed, and a screen that stayed the same adds
// none: in "Added", DP-1 is left out and only the 0x10 of HDMI-1 is expected.
struct FlagsCase {
    const char* name;
    std::vector<ScreenSnapshot> before;
    std::vector<ScreenSnapshot> after;
    std::vector<std::uint32_t> changes;
};

class ReconfigurationFlagsTest : public ::testing::TestWithParam<FlagsCase> {};

TEST_P(ReconfigurationFlagsTest, nameWhatChangedPerScreen) {
    EXPECT_EQ(reconfigurationsBetween(GetParam().before, GetParam().after), GetParam().changes);
}

// kRight starts at x = 1920, where kLeft ends, so the two lie side by side. Mirroring is expressed
// by giving two screens the same rectangle.
const QRect kLeft(0, 0, 1920, 1080);
const QRect kRight(1920, 0, 2560, 1440);

// Flags of one screen are combined. In "Mirrored", HDMI-1 goes from kRight to kLeft, so it moved
// (0x2), changed its size (0x8) and joined a mirror (0x400), while DP-1 gets 0x400 although its
// own rectangle stays as it was.
INSTANTIATE_TEST_SUITE_P(
    Screens, ReconfigurationFlagsTest,
    ::testing::Values(
        FlagsCase{"Unchanged", {{"DP-1", kLeft}}, {{"DP-1", kLeft}}, {}},
        FlagsCase{"Added", {{"DP-1", kLeft}}, {{"DP-1", kLeft}, {"HDMI-1", kRight}}, {0x10}},
        FlagsCase{"Removed", {{"DP-1", kLeft}, {"HDMI-1", kRight}}, {{"DP-1", kLeft}}, {0x20}},
        FlagsCase{"Moved", {{"HDMI-1", kRight}}, {{"HDMI-1", kRight.translated(100, 0)}}, {0x2}},
        FlagsCase{"NewMode", {{"DP-1", kLeft}}, {{"DP-1", QRect(0, 0, 1280, 720)}}, {0x8}},
        FlagsCase{"Mirrored", {{"DP-1", kLeft}, {"HDMI-1", kRight}}, {{"DP-1", kLeft}, {"HDMI-1", kLeft}},
                  {0x400, 0x2 | 0x8 | 0x400}},
        FlagsCase{"Unmirrored", {{"DP-1", kLeft}, {"HDMI-1", kLeft}}, {{"DP-1", kLeft}, {"HDMI-1", kRight}},
                  {0x800, 0x2 | 0x8 | 0x800}},
        FlagsCase{"AddedAsMirror", {{"DP-1", kLeft}}, {{"DP-1", kLeft}, {"HDMI-1", kLeft}}, {0x400, 0x10 | 0x400}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ReconfigurationFlags, onlyLayoutChangesStartAHandling) {
    for (const std::uint32_t flags : {0x2u, 0x8u, 0x10u, 0x20u, 0x400u, 0x800u, 0x1u | 0x10u})
        EXPECT_TRUE(startsDisplayChangeHandling(flags)) << flags;
    // 0x1 does not start a handling by itself, yet 0x1 | 0x10 above does: one layout bit is
    // enough, whatever other bits come with it.
    for (const std::uint32_t flags : {0x0u, 0x1u, 0x4u, 0x100u, 0x200u, 0x1000u, 0x1u | 0x4u | 0x1000u})
        EXPECT_FALSE(startsDisplayChangeHandling(flags)) << flags;
}

}  // namespace

#include "platform/NotificationCenter.h"
#include "shell/events/DisplayChangeSource.h"

namespace {

class SettableScreens final : public app::displays::IScreenList {
public:
    std::optional<std::vector<ScreenSnapshot>> screens() const override { return list; }
    std::vector<ScreenSnapshot> list;
};

TEST(DisplayChangeSource, reportsEachScreensChangeAndAnnouncesNewScreenParameters) {
    SettableScreens screens;
    screens.list = {{"DP-1", kLeft}};
    std::vector<std::uint32_t> reported;
    DisplayChangeSource source(screens, [&](std::uint32_t flags) { reported.push_back(flags); });
    int announcements = 0;
    auto& center = platform::NotificationCenter::defaultCenter();
    const auto observer = center.addObserver(kScreenParamChangeNotification, [&](const auto&) { ++announcements; });

    source.refresh();  // nothing changed
    screens.list = {{"DP-1", kLeft}, {"HDMI-1", kRight}};
    source.refresh();
    // HDMI-1 keeps its rectangle, so the loss of DP-1 is the only change and gives a single word.
    screens.list = {{"HDMI-1", kRight}};
    source.refresh();
    // The centre is shared by the process and the observer writes to a local variable, so it has
    // to go before the test returns.
    center.removeObserver(observer);

    EXPECT_EQ(reported, (std::vector<std::uint32_t>{kAdded, kRemoved}));
    // Three refreshes give two announcements, because the first one found nothing new.
    EXPECT_EQ(announcements, 2);
}

}  // namespace
