/*
 * Checks what an installation and its undo report when the X server or colord cannot be reached.
 * The tests change $DISPLAY to take the X server away and compare the result's fields with the
 * files and records left behind. An installation that reaches no publisher still leaves a copy and
 * a record, and the undo works from these. The undo is therefore run at the end of each round, so
 * that the next one starts without them.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "ProfileBytes.h"
#include "platform/displayprofile/DisplayProfile.h"
#include "platform/testing/DisplayProfileTest.h"

namespace {

namespace displayprofile = platform::displayprofile;

class PublisherReach : public platform::testing::DisplayProfileTest {};

// Finds the part anywhere in the text, so that the tests fix the reason but not the whole message.
bool mentions(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The copy in the ICC folder alone changes nothing on the screen: without a
// publisher the installation fails, says which publishers it tried, and the
// undo removes the copy again.
TEST_F(PublisherReach, WithoutXOrColordTheCopyIsMadeAndTheInstallationFails) {
    struct Case {
        const char* why;
        std::optional<std::string> display;
        std::string x11Reason;
    };
    // An empty optional removes $DISPLAY. In the second case the reason must also name the display
    // that was tried.
    const Case cases[] = {
        {"no $DISPLAY", std::nullopt, "no X display"},
        {"a $DISPLAY no server answers", ":65000", "cannot open the X display :65000"},
    };
    const auto profile = profileBytes(500, 0x50);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        setVariable("DISPLAY", c.display);
        // Display 0 with an empty output name.
        const auto result = displayprofile::installTemporaryProfile({0, {}}, writeFile("source/test.icc", profile));
        EXPECT_FALSE(result.succeeded());
        // The error text stays empty although the installation failed: nothing stopped the copy
        // from being made, and the reasons stand with each publisher.
        EXPECT_TRUE(result.error.empty()) << result.error;
        EXPECT_EQ(readFile(iccFolder() / "test.icc"), profile);
        // The copy is listed as installed in spite of the failure, which is how the undo can know
        // that it may remove it.
        EXPECT_EQ(displayprofile::installedProfileFiles(), std::vector<std::string>{"test.icc"});
        EXPECT_FALSE(result.x11.reached);
        EXPECT_TRUE(mentions(result.x11.detail, c.x11Reason)) << result.x11.detail;
        EXPECT_FALSE(result.colord.reached);
        EXPECT_TRUE(mentions(result.colord.detail, "no system bus")) << result.colord.detail;
        EXPECT_TRUE(mentions(result.describe(), "X11: not reached")) << result.describe();
        EXPECT_TRUE(mentions(result.describe(), "colord: not reached")) << result.describe();

        const auto restored = displayprofile::restoreDisplayProfile(0);
        EXPECT_TRUE(restored.succeeded()) << restored.describe();
        EXPECT_FALSE(std::filesystem::exists(iccFolder() / "test.icc"));
        EXPECT_TRUE(displayprofile::installedProfileFiles().empty());
    }
}

// An undo that cannot reach the X server keeps its record, so that a later
// undo still puts the display's profile back.
TEST_F(PublisherReach, AnUndoThatCannotReachTheServerCanBeRepeated) {
    LUMIVANE_REQUIRE_X_SERVER();
    const auto before = profileBytes(300, 0x30);
    const auto profile = profileBytes(400, 0x40);
    setRootProperty("_ICC_PROFILE", before);
    ASSERT_TRUE(displayprofile::installTemporaryProfile({0, {}}, writeFile("source/test.icc", profile)).succeeded());
    // Kept as a string of its own, because the variable is removed next and the pointer from
    // getenv might not survive that.
    const std::string server = std::getenv("DISPLAY");

    setVariable("DISPLAY", std::nullopt);
    const auto failed = displayprofile::restoreDisplayProfile(0);
    EXPECT_FALSE(failed.succeeded());
    EXPECT_FALSE(failed.x11.reached);
    // The failed undo leaves the temporary profile on the screen. The fixture can still read the
    // property although $DISPLAY is gone from the environment.
    EXPECT_EQ(rootProperty("_ICC_PROFILE"), profile);
    // Both the record and the copy must outlast the failure; without the record the second undo
    // would not know which profile to put back.
    EXPECT_EQ(displayprofile::displaysWithTemporaryProfile(), std::vector<std::uint32_t>{0});
    EXPECT_TRUE(std::filesystem::exists(iccFolder() / "test.icc"));

    // With the server back, the same call finishes the work and the 300-byte profile returns.
    setVariable("DISPLAY", server);
    const auto restored = displayprofile::restoreDisplayProfile(0);
    EXPECT_TRUE(restored.succeeded()) << restored.describe();
    EXPECT_EQ(rootProperty("_ICC_PROFILE"), before);
    EXPECT_FALSE(std::filesystem::exists(iccFolder() / "test.icc"));
}

TEST_F(PublisherReach, AnUndoWithNothingInstalledSucceedsAndSaysSo) {
    const auto result = displayprofile::restoreDisplayProfile(4);
    EXPECT_TRUE(result.succeeded());
    // Success alone does not tell whether anything was undone; this flag does.
    EXPECT_FALSE(result.hadInstallation);
    EXPECT_EQ(result.describe(), "no temporary profile to undo");
}

}  // namespace
