#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ProfileBytes.h"
#include "ProfileTestSupport.h"
#include "displays/DisplaySource.h"

namespace {

using app::profiles::testing::Bytes;
using app::profiles::testing::HandlerProfileTest;

class ProfileInstall : public HandlerProfileTest {
protected:
    Bytes saveInProfileFolder(const std::string& name, std::uint8_t fill) {
        const Bytes bytes = profileBytes(400, fill);
        writeFile(std::filesystem::path("Lumivane/Profiles/Display") / name, bytes);
        return bytes;
    }
};

// What the property of each display holds after install and restore, read back
// through Xlib apart from the layer.
TEST_F(ProfileInstall, InstallPublishesTheFileOnItsDisplayAndRestoreGivesBackWhatWasKept) {
    LUMIVANE_REQUIRE_X_SERVER();
    struct Case {
        const char* why;
        const char* connector;
        const char* property;
        std::optional<Bytes> before;
    };
    const Case cases[] = {
        // A new server's displays have no profile: this case comes first.
        {"first display without one", kFirst, "_ICC_PROFILE", std::nullopt},
        {"first display with a profile", kFirst, "_ICC_PROFILE", profileBytes(300, 0x11)},
        {"second display", kSecond, "_ICC_PROFILE_1", profileBytes(200, 0x22)},
    };
    const Bytes calibrated = saveInProfileFolder("Calibrated.icc", 0x5A);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        if (c.before) setRootProperty(c.property, *c.before);
        const std::string other = std::string(c.property) == "_ICC_PROFILE" ? "_ICC_PROFILE_1" : "_ICC_PROFILE";
        const auto otherBefore = rootProperty(other);

        ASSERT_TRUE(handler->storeOrignalMonitorProfileRef(idOf(c.connector)));
        ASSERT_TRUE(handler->installICCProfile("Calibrated.icc", false, idOf(c.connector)));
        EXPECT_EQ(rootProperty(c.property), calibrated);
        EXPECT_EQ(rootProperty(other), otherBefore) << "only the given display changes";

        EXPECT_TRUE(handler->restoreOriginalMonitorProfile(idOf(c.connector)));
        EXPECT_EQ(rootProperty(c.property), c.before);
        EXPECT_TRUE(handler->restoreOriginalMonitorProfile(idOf(c.connector))) << "the kept state stays kept";
        EXPECT_EQ(rootProperty(c.property), c.before);
    }
}

// A profile of the program that the display shows when it is kept comes back
// on restore, not the display's profile from before the program.
TEST_F(ProfileInstall, RestorePutsBackTheProgramsProfileTheDisplayShowedWhenKept) {
    LUMIVANE_REQUIRE_X_SERVER();
    const Bytes own = profileBytes(300, 0x11);
    setRootProperty("_ICC_PROFILE", own);
    const Bytes earlier = saveInProfileFolder("Earlier.icc", 0x33);
    const Bytes later = saveInProfileFolder("Later.icc", 0x44);
    ASSERT_TRUE(handler->installICCProfile("Earlier.icc", false, idOf(kFirst)));

    ASSERT_TRUE(handler->storeOrignalMonitorProfileRef(idOf(kFirst)));
    ASSERT_TRUE(handler->installICCProfile("Later.icc", false, idOf(kFirst)));
    EXPECT_EQ(rootProperty("_ICC_PROFILE"), later);
    EXPECT_TRUE(handler->restoreOriginalMonitorProfile(idOf(kFirst)));
    EXPECT_EQ(rootProperty("_ICC_PROFILE"), earlier);
}

// Restore acts on the display it is given: with the first display kept, a
// restore of the second, for which nothing was kept, changes no display.
TEST_F(ProfileInstall, RestoringAnotherDisplayLeavesTheKeptDisplayAlone) {
    LUMIVANE_REQUIRE_X_SERVER();
    const Bytes firstBefore = profileBytes(300, 0x11), secondBefore = profileBytes(250, 0x22);
    setRootProperty("_ICC_PROFILE", firstBefore);
    setRootProperty("_ICC_PROFILE_1", secondBefore);
    const Bytes calibrated = saveInProfileFolder("Calibrated.icc", 0x5A);
    ASSERT_TRUE(handler->installICCProfile("Calibrated.icc", false, idOf(kSecond)));
    ASSERT_TRUE(handler->storeOrignalMonitorProfileRef(idOf(kFirst)));
    ASSERT_TRUE(handler->installICCProfile("Calibrated.icc", false, idOf(kFirst)));

    EXPECT_FALSE(handler->restoreOriginalMonitorProfile(idOf(kSecond))) << "nothing was kept for it";
    EXPECT_EQ(rootProperty("_ICC_PROFILE_1"), calibrated) << "the program's profile stays on it";
    EXPECT_EQ(rootProperty("_ICC_PROFILE"), calibrated) << "the kept display is untouched";

    EXPECT_TRUE(handler->restoreOriginalMonitorProfile(idOf(kFirst)));
    EXPECT_EQ(rootProperty("_ICC_PROFILE"), firstBefore);
}

// A restore with nothing kept at all answers false and leaves the display's profile.
TEST_F(ProfileInstall, RestoreWithNothingKeptChangesNothing) {
    LUMIVANE_REQUIRE_X_SERVER();
    setRootProperty("_ICC_PROFILE", profileBytes(300, 0x11));
    const Bytes calibrated = saveInProfileFolder("Calibrated.icc", 0x5A);
    ASSERT_TRUE(handler->installICCProfile("Calibrated.icc", false, idOf(kFirst)));
    EXPECT_FALSE(handler->restoreOriginalMonitorProfile(idOf(kFirst)));
    EXPECT_EQ(rootProperty("_ICC_PROFILE"), calibrated);
}

// The cancel path restores from another thread while the main thread installs:
// the keeper's state is never torn, and the end state is one of the two orders.
TEST_F(ProfileInstall, RestoreFromAnotherThreadWhileInstallingEndsInAConsistentState) {
    LUMIVANE_REQUIRE_X_SERVER();
    const Bytes before = profileBytes(300, 0x11);
    setRootProperty("_ICC_PROFILE", before);
    const Bytes calibrated = saveInProfileFolder("Calibrated.icc", 0x5A);
    ASSERT_TRUE(handler->storeOrignalMonitorProfileRef(idOf(kFirst)));
    std::thread canceller([&] {
        for (int i = 0; i < 5; ++i) handler->restoreOriginalMonitorProfile(idOf(kFirst));
    });
    for (int i = 0; i < 5; ++i) handler->installICCProfile("Calibrated.icc", false, idOf(kFirst));
    canceller.join();
    const auto now = rootProperty("_ICC_PROFILE");
    EXPECT_TRUE(now == before || now == calibrated);
    EXPECT_TRUE(handler->restoreOriginalMonitorProfile(idOf(kFirst)));
    EXPECT_EQ(rootProperty("_ICC_PROFILE"), before);
}

// Failures: only copying the file is no installation.
TEST_F(ProfileInstall, ReportsFailureWhenNoPublisherTookTheProfile) {
    const Bytes calibrated = saveInProfileFolder("Calibrated.icc", 0x5A);
    EXPECT_FALSE(handler->installICCProfile("Calibrated.icc", false, idOf(kFirst))) << "no X display, no colord";
    EXPECT_EQ(readFile(iccFolder() / "Calibrated.icc"), calibrated) << "the copy is still in the ICC folder";
}

TEST_F(ProfileInstall, RefusesWhatIsNoInstallableProfileOfAKnownDisplay) {
    LUMIVANE_REQUIRE_X_SERVER();
    saveInProfileFolder("Calibrated.icc", 0x5A);
    writeFile("Lumivane/Profiles/Display/Text.icc", {'n', 'o', 't'});
    struct Case {
        const char* why;
        const char* name;
        bool isDefault;
        std::uint32_t display;
    };
    const Case cases[] = {
        {"unknown display id", "Calibrated.icc", false, 12345},
        {"no such profile", "Missing.icc", false, idOf(kFirst)},
        {"not a profile", "Text.icc", false, idOf(kFirst)},
        {"a name with a folder", "../Display/Calibrated.icc", false, idOf(kFirst)},
        {"calibration profile asked for in the default folder", "Calibrated.icc", true, idOf(kFirst)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_FALSE(handler->installICCProfile(c.name, c.isDefault, c.display));
        EXPECT_FALSE(rootProperty("_ICC_PROFILE").has_value());
    }
}

// Default profiles come from the user's default profile folder first, then
// from the profiles installed with the program.
TEST_F(ProfileInstall, DefaultProfilesComeFromTheUsersFolderThenTheProgramsData) {
    LUMIVANE_REQUIRE_X_SERVER();
    const auto shipped = readFile(std::filesystem::path(LUMIVANE_GENERATED_PROFILES) / "Lumivane_LinearGamut_sRGB.icc");
    ASSERT_FALSE(shipped.empty());
    ASSERT_TRUE(handler->installICCProfile("Lumivane_LinearGamut_sRGB.icc", true, idOf(kFirst)));
    EXPECT_EQ(rootProperty("_ICC_PROFILE"), shipped);

    const Bytes users = profileBytes(500, 0x66);
    writeFile("Lumivane/Profiles/Lumivane_LinearGamut_sRGB.icc", users);
    ASSERT_TRUE(handler->installICCProfile("Lumivane_LinearGamut_sRGB.icc", true, idOf(kFirst)));
    EXPECT_EQ(rootProperty("_ICC_PROFILE"), users);
}

// Without a display id the current monitor's display is used.
TEST_F(ProfileInstall, InstallWithoutADisplayIdUsesTheCurrentDisplay) {
    LUMIVANE_REQUIRE_X_SERVER();
    const Bytes calibrated = saveInProfileFolder("Calibrated.icc", 0x5A);
    EXPECT_FALSE(handler->installICCProfile("Calibrated.icc", false)) << "no current display";
    handler->setCurrentDisplayId([] { return std::optional<std::uint32_t>(idOf(kSecond)); });
    ASSERT_TRUE(handler->installICCProfile("Calibrated.icc", false));
    EXPECT_EQ(rootProperty("_ICC_PROFILE_1"), calibrated);
    EXPECT_FALSE(rootProperty("_ICC_PROFILE").has_value());
}

}  // namespace

namespace {

// The program's own display source decides the positions: the lab's display
// (or the desktop's second screen) gets the property of its position.
TEST_F(ProfileInstall, FollowsTheOrderOfTheProgramsDisplaySource) {
    LUMIVANE_REQUIRE_X_SERVER();
    app::displays::FakeDisplaySource source(app::displays::DisplayListing{
        true, {{idOf("HDMI-A-1"), "HDMI-A-1", false, {}}, {idOf("LAB-1"), "LAB-1", false, {}}}});
    handler->setDisplayProfileKeeper(
        std::make_unique<app::profiles::DisplayProfileKeeper>(app::profiles::connectorOrderOf(source)));
    const Bytes calibrated = profileBytes(400, 0x5A);
    writeFile("Lumivane/Profiles/Display/Calibrated.icc", calibrated);
    ASSERT_TRUE(handler->installICCProfile("Calibrated.icc", false, idOf("LAB-1")));
    EXPECT_EQ(rootProperty("_ICC_PROFILE_1"), calibrated);
    source.setListing({false, {}});
    EXPECT_FALSE(handler->installICCProfile("Calibrated.icc", false, idOf("LAB-1"))) << "no displays to ask";
}

}  // namespace
