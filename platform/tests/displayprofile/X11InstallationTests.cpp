/*
 * Installs temporary profiles on an X server and checks the root window properties, the copy in
 * the ICC folder and the program's records together. A typical test sets the properties a display
 * had before, installs a file made by profileBytes, then undoes it and compares all three places.
 * Different fill bytes make it visible whose profile a property holds. Further tests cover
 * repeated installations, a copy shared by two displays, and input or earlier state that must lead
 * to a refusal. All of them need an X server.
 */
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ProfileBytes.h"
#include "platform/displayprofile/DisplayProfile.h"
#include "platform/testing/DisplayProfileTest.h"

namespace {

namespace displayprofile = platform::displayprofile;
using Bytes = std::vector<std::uint8_t>;

class X11Installation : public platform::testing::DisplayProfileTest {};

// Installation sets the display's property to the file's bytes; the undo puts
// back what the display had, or removes the property when it had none. Other
// displays' properties are never touched.
TEST_F(X11Installation, SetsTheDisplaysPropertyAndTheUndoRestoresWhatItHad) {
    LUMIVANE_REQUIRE_X_SERVER();
    struct Case {
        const char* why;
        std::uint32_t display;
        std::string property;
        std::optional<Bytes> before;
        std::size_t profileSize;
    };
    // Display 0 uses the plain property name, and display n uses it with _n at the end. The case
    // without a profile stands first because properties remain on the server between rounds: after
    // the second case display 0 would already have one. 5 << 20 is 5242880 bytes.
    const Case cases[] = {
        {"display 0 without a profile", 0, "_ICC_PROFILE", std::nullopt, 1000},
        {"display 0 with a profile", 0, "_ICC_PROFILE", profileBytes(300, 0x11), 1000},
        {"display 2 with a profile", 2, "_ICC_PROFILE_2", profileBytes(200, 0x22), 1000},
        // Larger than one request of the private server: sent in pieces.
        {"display 1, a profile of 5 MiB", 1, "_ICC_PROFILE_1", profileBytes(3000, 0x33), std::size_t{5} << 20},
    };
    const Bytes other = profileBytes(180, 0x44);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // A property that belongs to a different display than the one under test. It is set anew
        // in each round, since an earlier case may have left its own profile there.
        const std::string otherProperty = c.display == 0 ? "_ICC_PROFILE_1" : "_ICC_PROFILE";
        setRootProperty(otherProperty, other);
        // Set after the other property and before the installation, because this is the state the
        // undo has to find again.
        if (c.before) setRootProperty(c.property, *c.before);
        const Bytes profile = profileBytes(c.profileSize, 0x5A);

        const auto installed = displayprofile::installTemporaryProfile({c.display, {}}, writeFile("source/test.icc", profile));
        EXPECT_TRUE(installed.succeeded()) << installed.describe();
        EXPECT_TRUE(installed.x11.reached);
        // Only X11 takes part here, and reaching one publisher is enough for the installation to
        // succeed.
        EXPECT_FALSE(installed.colord.reached);
        EXPECT_EQ(rootProperty(c.property), profile);
        EXPECT_EQ(readFile(iccFolder() / "test.icc"), profile);
        EXPECT_EQ(displayprofile::installedProfileFiles(), std::vector<std::string>{"test.icc"});
        // The display is recorded as having a temporary profile until its undo.
        EXPECT_EQ(displayprofile::displaysWithTemporaryProfile(), std::vector<std::uint32_t>{c.display});

        const auto restored = displayprofile::restoreDisplayProfile(c.display);
        EXPECT_TRUE(restored.succeeded()) << restored.describe();
        // Both sides are optional: with no profile before, the property itself has to be gone, not
        // merely empty.
        EXPECT_EQ(rootProperty(c.property), c.before);
        EXPECT_EQ(rootProperty(otherProperty), other);
        EXPECT_FALSE(std::filesystem::exists(iccFolder() / "test.icc")) << "the temporary copy is removed";
        EXPECT_TRUE(displayprofile::installedProfileFiles().empty());
        EXPECT_TRUE(displayprofile::displaysWithTemporaryProfile().empty());
    }
}

// A check that installs the test profile again and again: the undo returns to
// the profile from before the first installation, not to an earlier test profile.
TEST_F(X11Installation, RepeatedInstallationsUndoToTheStateBeforeTheFirst) {
    LUMIVANE_REQUIRE_X_SERVER();
    const Bytes original = profileBytes(400, 0x01);
    setRootProperty("_ICC_PROFILE", original);
    // All three rounds use the same file name, so the program must also accept replacing a copy it
    // made itself. If each installation recorded the profile it found, the undo would bring back
    // the one filled with 0x20 instead of the original.
    for (const std::uint8_t fill : {std::uint8_t{0x10}, std::uint8_t{0x20}, std::uint8_t{0x30}}) {
        const Bytes profile = profileBytes(500, fill);
        ASSERT_TRUE(displayprofile::installTemporaryProfile({0, {}}, writeFile("source/test.icc", profile)).succeeded());
        EXPECT_EQ(rootProperty("_ICC_PROFILE"), profile);
    }
    // One undo is enough for all three installations.
    EXPECT_TRUE(displayprofile::restoreDisplayProfile(0).succeeded());
    EXPECT_EQ(rootProperty("_ICC_PROFILE"), original);
}

TEST_F(X11Installation, TheUndoOfOneDisplayKeepsTheCopyAnotherDisplayStillUses) {
    LUMIVANE_REQUIRE_X_SERVER();
    const Bytes profile = profileBytes(600, 0x66);
    // Both displays install from one source, so they share a single copy named shared.icc in the
    // ICC folder.
    const auto source = writeFile("source/shared.icc", profile);
    ASSERT_TRUE(displayprofile::installTemporaryProfile({0, {}}, source).succeeded());
    ASSERT_TRUE(displayprofile::installTemporaryProfile({1, {}}, source).succeeded());

    ASSERT_TRUE(displayprofile::restoreDisplayProfile(0).succeeded());
    // Display 0 had no profile before, so its property disappears, while display 1 still needs the
    // copy.
    EXPECT_EQ(rootProperty("_ICC_PROFILE"), std::nullopt);
    EXPECT_EQ(rootProperty("_ICC_PROFILE_1"), profile);
    EXPECT_EQ(readFile(iccFolder() / "shared.icc"), profile);

    ASSERT_TRUE(displayprofile::restoreDisplayProfile(1).succeeded());
    // With the last display undone nothing uses the copy any more, and it goes.
    EXPECT_FALSE(std::filesystem::exists(iccFolder() / "shared.icc"));
}

// What the program cannot take back is left alone: a file in the ICC folder it
// did not install, a property that holds no profile, a record it cannot read.
TEST_F(X11Installation, RefusesToReplaceWhatItCannotRestore) {
    LUMIVANE_REQUIRE_X_SERVER();
    const Bytes profile = profileBytes(700, 0x77);
    const auto source = writeFile("source/test.icc", profile);
    {
        SCOPED_TRACE("a file of the same name that someone else installed");
        const Bytes theirs = profileBytes(140, 0x14);
        // This path lies in the ICC folder itself, so the file is there before the program has
        // installed anything.
        writeFile("icc/test.icc", theirs);
        const auto result = displayprofile::installTemporaryProfile({0, {}}, source);
        EXPECT_FALSE(result.succeeded());
        EXPECT_NE(result.error.find("not installed by this program"), std::string::npos) << result.error;
        EXPECT_EQ(readFile(iccFolder() / "test.icc"), theirs);
        // The refusal has to come before anything is published, so the property is still absent.
        EXPECT_EQ(rootProperty("_ICC_PROFILE"), std::nullopt);
        EXPECT_TRUE(displayprofile::installedProfileFiles().empty());
        // Removed by hand, as the program does not count the file as its own; the next block needs
        // the name free.
        std::filesystem::remove(iccFolder() / "test.icc");
    }
    {
        SCOPED_TRACE("a property that is no 8-bit CARDINAL");
        const Bytes text = {'s', 'R', 'G', 'B'};
        // Display 3 gets a property of type STRING, whose old content the undo could not put back
        // as a profile.
        setRootProperty("_ICC_PROFILE_3", text, "STRING");
        const auto result = displayprofile::installTemporaryProfile({3, {}}, source);
        EXPECT_FALSE(result.succeeded());
        EXPECT_FALSE(result.x11.reached) << result.x11.detail;
        // The undo after the failed installation succeeds and clears away the temporary copy.
        EXPECT_TRUE(displayprofile::restoreDisplayProfile(3).succeeded());
        EXPECT_FALSE(std::filesystem::exists(iccFolder() / "test.icc"));
    }
    {
        SCOPED_TRACE("an unreadable record of an earlier installation");
        const Bytes before = profileBytes(150, 0x15);
        setRootProperty("_ICC_PROFILE", before);
        std::filesystem::create_directories(folder() / "Lumivane" / "DisplayProfiles");
        // The JSON breaks off after the first member, so the record exists but cannot be parsed.
        std::ofstream(folder() / "Lumivane" / "DisplayProfiles" / "Display0.json") << "{\"display\": 0, ";
        const auto result = displayprofile::installTemporaryProfile({0, {}}, source);
        EXPECT_FALSE(result.succeeded());
        // The error must name the record, so that the user can find the file that blocks the
        // installation.
        EXPECT_NE(result.error.find("Display0.json"), std::string::npos) << result.error;
        EXPECT_EQ(rootProperty("_ICC_PROFILE"), before);
        // The undo fails as well, since it cannot learn from the record what to restore, and it
        // leaves the property as it is.
        EXPECT_FALSE(displayprofile::restoreDisplayProfile(0).succeeded());
        EXPECT_EQ(rootProperty("_ICC_PROFILE"), before);
    }
}

TEST_F(X11Installation, RefusesFilesThatAreNoProfile) {
    LUMIVANE_REQUIRE_X_SERVER();
    Bytes wrongSize = profileBytes(300, 0x01);
    // The size 300 is 0x0000012C in the header, so byte 3 was 0x2C. With 0x10 the header declares
    // 0x110, or 272 bytes, for a file of 300.
    wrongSize[3] = 0x10;
    Bytes noSignature = profileBytes(300, 0x01);
    // The signature now reads "xcsp", while the declared size stays right, so that only one rule
    // is broken.
    noSignature[36] = 'x';
    const std::pair<const char*, Bytes> cases[] = {
        {"declared size differs", wrongSize},
        {"no acsp signature", noSignature},
        {"shorter than a header", Bytes(100, 0)},
    };
    for (const auto& [why, bytes] : cases) {
        SCOPED_TRACE(why);
        const auto result = displayprofile::installTemporaryProfile({0, {}}, writeFile("source/bad.icc", bytes));
        EXPECT_FALSE(result.succeeded());
        EXPECT_FALSE(std::filesystem::exists(iccFolder() / "bad.icc"));
        // A refused file must leave neither a copy nor a property behind.
        EXPECT_EQ(rootProperty("_ICC_PROFILE"), std::nullopt);
    }
    // A source that does not exist is refused in the same way, and after all the cases no file is
    // recorded as installed.
    EXPECT_FALSE(displayprofile::installTemporaryProfile({0, {}}, folder() / "missing.icc").succeeded());
    EXPECT_TRUE(displayprofile::installedProfileFiles().empty());
}

}  // namespace
