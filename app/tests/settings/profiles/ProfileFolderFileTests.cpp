/*
 * Checks renaming and deleting of profile files through the handler, against real files on disk.
 * The fixture lays out four small files, two in the profile folder and two in folders above it,
 * and expectFilesUnchanged compares all four with that start. The rename and delete tests first
 * run a table of calls that must leave the files alone; the call that does take a.icc away comes
 * after the table, because every row relies on that file. The last test makes both calls on a
 * handler that was shut down.
 */
#include <filesystem>
#include <optional>
#include <string>

#include "ProfileTestSupport.h"

namespace {

using app::profiles::testing::HandlerProfileTest;
using app::records::HandlerResult;

// Each file holds its own letter, so one that was overwritten by another shows up by its content.
class ProfileFolderFiles : public HandlerProfileTest {
protected:
    void SetUp() override {
        HandlerProfileTest::SetUp();
        writeFile("Lumivane/Profiles/Display/a.icc", {'a'});
        writeFile("Lumivane/Profiles/Display/b.icc", {'b'});
        // Targets for names that climb: from Display, ../outside.icc leads to this file and
        // ../../../x leads to x in the test's root folder.
        writeFile("Lumivane/Profiles/outside.icc", {'o'});
        writeFile("x", {'x'});
    }
    // Every file the tests start with is where it was, with its content.
    void expectFilesUnchanged() {
        EXPECT_EQ(readFile(profileFolder() / "a.icc"), std::vector<std::uint8_t>{'a'});
        EXPECT_EQ(readFile(profileFolder() / "b.icc"), std::vector<std::uint8_t>{'b'});
        EXPECT_EQ(readFile(defaultProfileFolder() / "outside.icc"), std::vector<std::uint8_t>{'o'});
        EXPECT_EQ(readFile(folder() / "x"), std::vector<std::uint8_t>{'x'});
    }
};

TEST_F(ProfileFolderFiles, RenameMovesOnlyBareNamesInsideTheProfileFolder) {
    struct Case {
        const char* why;
        std::optional<std::string> newName;
        std::optional<std::string> oldName;
        std::int32_t result;
    };
    // Refused here means that no file moves, not that the call reports an error: an absent name on
    // either side answers kHandlerDone, while an empty string fails.
    const Case refused[] = {
        {"new name exists", "b.icc", "a.icc", app::records::kHandlerFileExists},
        {"old name absent", "c.icc", std::nullopt, app::records::kHandlerDone},
        {"new name absent", std::nullopt, "a.icc", app::records::kHandlerDone},
        {"old file missing", "c.icc", "missing.icc", app::records::kHandlerFailed},
        {"empty new name", "", "a.icc", app::records::kHandlerFailed},
        {"empty old name", "c.icc", "", app::records::kHandlerFailed},
        {"new name climbs out", "../x", "a.icc", app::records::kHandlerFailed},
        {"old name climbs out", "c.icc", "../outside.icc", app::records::kHandlerFailed},
        {"old name climbs further", "c.icc", "../../../x", app::records::kHandlerFailed},
        {"new name with a folder", "a/b", "a.icc", app::records::kHandlerFailed},
        {"dot dot", "..", "a.icc", app::records::kHandlerFailed},
        {"control character", "c\n.icc", "a.icc", app::records::kHandlerFailed},
        {"absolute new name", (std::filesystem::temp_directory_path() / "lumivane-rename-target").string(), "a.icc", app::records::kHandlerFailed},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(handler->renameFileWithName(c.newName, c.oldName, 0), c.result);
        expectFilesUnchanged();
        // A copy under the new name would leave the four files intact, so the new name is looked
        // for as well.
        EXPECT_FALSE(std::filesystem::exists(profileFolder() / "c.icc"));
        // Joining a folder with an absolute path in std::filesystem drops the folder, so an
        // unchecked name would land here.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::temp_directory_path() / "lumivane-rename-target"));
    }
    EXPECT_EQ(handler->renameFileWithName("with space.icc", "a.icc", 0), app::records::kHandlerDone);
    EXPECT_EQ(readFile(profileFolder() / "with space.icc"), std::vector<std::uint8_t>{'a'});
    EXPECT_FALSE(std::filesystem::exists(profileFolder() / "a.icc"));
}

TEST_F(ProfileFolderFiles, DeleteRemovesOnlyBareNamesInsideTheProfileFolder) {
    struct Case {
        const char* why;
        std::string name;
        std::int32_t result;
    };
    // A missing file has its own code here, where rename answers kHandlerFailed. Were the control
    // character dropped rather than refused, a.icc would be deleted and expectFilesUnchanged would
    // show it.
    const Case refused[] = {
        {"missing", "missing.icc", app::records::kHandlerFileMissing},
        {"empty", "", app::records::kHandlerFailed},
        {"climbs out", "../outside.icc", app::records::kHandlerFailed},
        {"climbs further", "../../../x", app::records::kHandlerFailed},
        {"with a folder", "a/b", app::records::kHandlerFailed},
        {"dot dot", "..", app::records::kHandlerFailed},
        {"dot", ".", app::records::kHandlerFailed},
        {"control character", "a.icc\x01", app::records::kHandlerFailed},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(handler->deleteFileWithName(c.name, 0), c.result);
        expectFilesUnchanged();
    }
    EXPECT_EQ(handler->deleteFileWithName("a.icc", 0), app::records::kHandlerDone);
    EXPECT_FALSE(std::filesystem::exists(profileFolder() / "a.icc"));
    EXPECT_EQ(handler->deleteFileWithName("a.icc", 0), app::records::kHandlerFileMissing);
}

TEST_F(ProfileFolderFiles, AnUninitialisedHandlerTouchesNothing) {
    handler->unInitializePM();
    // The name c.icc is free and a.icc exists, so only the handler's state can be the reason for
    // the refusal.
    EXPECT_EQ(handler->renameFileWithName("c.icc", "a.icc", 0), app::records::kHandlerNotInitialized);
    EXPECT_EQ(handler->deleteFileWithName("a.icc", 0), app::records::kHandlerNotInitialized);
    expectFilesUnchanged();
}

}  // namespace
