/*
 * Runs the real removal on the fixture tree and compares the disk, the record of installed
 * profiles and an X root window property with what they should be. Each test asks
 * uninstallTargets() for the list first and hands it to removeLumivaneFiles(), whose result tells
 * whether the whole removal succeeded.
 */
#include "UninstallRemoval.h"

#include <string>

#include <gtest/gtest.h>

#include "ProfileBytes.h"
#include "SweepcraftFixtureTree.h"
#include "platform/displayprofile/DisplayProfile.h"
#include "platform/testing/RootWindowProperties.h"
#include "platform/testing/XvfbServer.h"

namespace {

using helpers::sweepcraft::removeLumivaneFiles;
using helpers::sweepcraft::uninstallTargets;

class SweepcraftRemoval : public SweepcraftFixtureTree {};

// Exactly the list goes; the files behind the links, the reports, another
// program's profile and autostart entry stay.
TEST_F(SweepcraftRemoval, RemovesExactlyTheListAndFollowsNoLink) {
    const auto targets = uninstallTargets(nullptr);
    ASSERT_TRUE(targets);
    EXPECT_TRUE(removeLumivaneFiles(*targets).succeeded());
    EXPECT_EQ(pathsInHome(), pathsAfterCleanUp());
    EXPECT_EQ(readText(home() / "outside" / "keep.txt"), "not the program's");
    // Deleting the copy is not enough: the program's record of its installed profiles has to end
    // up empty as well.
    EXPECT_TRUE(platform::displayprofile::installedProfileFiles().empty());
}

// A display that shows the program's profile gets back what it showed before
// the profile is removed.
TEST_F(SweepcraftRemoval, PutsBackTheDisplaysProfileBeforeRemovingTheProgramsOwn) {
    if (!platform::testing::XvfbServer::isInstalled()) GTEST_SKIP() << "Xvfb is not installed";
    platform::testing::XvfbServer server;
    // The fixture points DISPLAY nowhere, so it must name the private server before the profile is
    // installed.
    setVariable("DISPLAY", server.displayName());
    platform::testing::RootWindowProperties root(server.displayName());
    // The two profiles differ in size and fill, so the property's bytes tell which of them the
    // display shows.
    const auto before = profileBytes(300, 0x11);
    root.set("_ICC_PROFILE_1", before);
    const auto profile = profileBytes(400, 0x22);
    writeText(home() / "Display1.icc", std::string(profile.begin(), profile.end()));
    // Display 1 goes with _ICC_PROFILE_1; display 0 has the property without a number.
    ASSERT_TRUE(platform::displayprofile::installTemporaryProfile({1, {}}, home() / "Display1.icc").succeeded());
    ASSERT_EQ(root.get("_ICC_PROFILE_1")->bytes, profile);

    const auto targets = uninstallTargets(nullptr);
    ASSERT_TRUE(targets);
    EXPECT_TRUE(removeLumivaneFiles(*targets).succeeded());
    ASSERT_TRUE(root.get("_ICC_PROFILE_1"));
    EXPECT_EQ(root.get("_ICC_PROFILE_1")->bytes, before);
    EXPECT_FALSE(std::filesystem::exists(dataFolder() / "icc" / "Display1.icc"));
    EXPECT_TRUE(std::filesystem::exists(dataFolder() / "icc" / "Other.icc"));
}

// A recorded name that is a folder is not the program's profile: it stays.
TEST_F(SweepcraftRemoval, ARecordedNameThatIsAFolderStays) {
    // SetUp() recorded Calibrated.icc as installed. Putting a folder under the same name leaves
    // that record pointing at something that is not a file.
    std::filesystem::remove(dataFolder() / "icc" / "Calibrated.icc");
    writeText(dataFolder() / "icc" / "Calibrated.icc" / "inside.txt", "a folder now");
    const auto targets = uninstallTargets(nullptr);
    ASSERT_TRUE(targets);
    // One target that cannot be removed makes the result a failure but does not stop the others,
    // as the last check shows.
    EXPECT_FALSE(removeLumivaneFiles(*targets).succeeded());
    EXPECT_TRUE(std::filesystem::exists(dataFolder() / "icc" / "Calibrated.icc" / "inside.txt"));
    EXPECT_FALSE(std::filesystem::exists(dataFolder() / "Lumivane")) << "the rest is still removed";
}

}  // namespace
