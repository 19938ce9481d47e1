/*
 * Builds a home folder that mixes what a clean-up takes with what it must leave, and works out
 * which paths should remain. SetUp() fills the tree and takes the snapshot m_before as its last
 * step. pathsAfterCleanUp() filters that snapshot, not the disk, so a test can compare it with a
 * fresh pathsInHome() after the removal. A path that a test moves or adds later has to be
 * corrected in the expected set by that test.
 */
#include "SweepcraftFixtureTree.h"

#include <algorithm>

#include "ProfileBytes.h"
#include "platform/displayprofile/DisplayProfile.h"

namespace {

std::string relativeText(const std::filesystem::path& path, const std::filesystem::path& root) {
    return path.lexically_relative(root).string();
}

// Matches an entry itself or a path below it. The added slash keeps siblings apart:
// "data/Lumivane/link-to-file" matches, "data/Lumivane2" would not.
bool removedByCleanUp(const std::string& path) {
    const char* removed[] = {"data/Lumivane",           "config/Lumivane",          "cache/Lumivane",
                             "data/icc/Calibrated.icc", "config/autostart/Tidewatch.desktop",
                             "config/autostart/Wakeling.desktop", "config/autostart/Sweepcraft.desktop"};
    return std::any_of(std::begin(removed), std::end(removed), [&](const std::string& prefix) {
        return path == prefix || path.rfind(prefix + "/", 0) == 0;
    });
}

}  // namespace

void SweepcraftFixtureTree::SetUp() {
    HomeFolderTest::SetUp();
    writeStubProgram("Lumivane");
    writePreferences("<key>IsSystemFileDeleted</key><false/><key>AutoStartEnableFlag</key><true/>");
    writeText(dataFolder() / "Lumivane" / "MCCProfiles" / "M1_S123.mcc", "[]");
    writeText(home() / "outside" / "keep.txt", "not the program's");
    std::filesystem::create_symlink(home() / "outside" / "keep.txt", dataFolder() / "Lumivane" / "link-to-file");
    std::filesystem::create_directory_symlink(home() / "outside", dataFolder() / "Lumivane" / "link-to-folder");
    writeText(configFolder() / "Lumivane" / "org.lumivane.Lumivane.plist", "<plist/>");
    writeText(cacheFolder() / "Lumivane" / "Help" / "Overview.html", "<html/>");
    for (const char* entry : {"Tidewatch", "Wakeling", "Sweepcraft", "Other"}) {
        writeText(configFolder() / "autostart" / (std::string(entry) + ".desktop"), "[Desktop Entry]\n");
    }
    writeText(home() / "Documents" / "Lumivane" / "Report" / "Report.pdf", "%PDF");
    writeText(dataFolder() / "icc" / "Other.icc", "someone else's");
    writeText(dataFolder() / "Unrelated.txt", "another program's");
    std::filesystem::create_directories(trashFiles());

    const auto profile = profileBytes(200, 0x5A);
    // The source is deleted again after the install, so the snapshot holds just the installed copy
    // under data/icc.
    const auto source = home() / "Calibrated.icc";
    writeText(source, std::string(profile.begin(), profile.end()));
    // Without a publisher the copy is still made and recorded as the program's.
    platform::displayprofile::installTemporaryProfile({0, {}}, source);
    std::filesystem::remove(source);
    // A failure here leaves SetUp() before the snapshot, and m_before stays empty.
    ASSERT_TRUE(std::filesystem::exists(dataFolder() / "icc" / "Calibrated.icc"));
    m_before = pathsInHome();
}

std::set<std::string> SweepcraftFixtureTree::pathsInHome() const {
    std::set<std::string> paths;
    // By default the iterator does not enter symbolic links to folders, so link-to-folder counts
    // as one path and the files behind it are listed once, under "outside".
    for (auto entry = std::filesystem::recursive_directory_iterator(home()); entry != decltype(entry)(); ++entry) {
        const auto path = relativeText(entry->path(), home());
        // Written by the platform's locks and the stubs, not by the fixture.
        if (path.ends_with(".lock") || path.ends_with(".ran")) continue;
        paths.insert(path);
    }
    return paths;
}

std::set<std::string> SweepcraftFixtureTree::pathsAfterCleanUp() const {
    std::set<std::string> kept;
    for (const std::string& path : m_before) {
        if (!removedByCleanUp(path)) kept.insert(path);
    }
    return kept;
}
