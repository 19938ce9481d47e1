/*
 * Runs CICMHandler against real files in a temporary folder that is built before each test and
 * removed after it. The tests cover names that open, names that are refused before opening, and
 * the operations that do nothing.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "handler/CICMHandler.h"

namespace {

namespace fs = std::filesystem;

// A folder "Profiles" holding one readable profile, beside a file outside it.
class CICMHandlerTest : public testing::Test {
protected:
    void SetUp() override {
        // The test name in the path keeps tests of this fixture from sharing a folder.
        root = fs::temp_directory_path() / ("profex-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                            "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same seed may have left.
        fs::remove_all(root);
        fs::create_directories(root / "Profiles");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a test reads it.
        std::ofstream(root / "Profiles" / "Display.icc") << "profile";
        std::ofstream(root / "outside.icc") << "profile";
        folder = (root / "Profiles").u16string();
    }
    void TearDown() override { fs::remove_all(root); }

    int read(const std::u16string& name) {
        return handler.ReadColorProfile(eICCVersion2, name.c_str(), folder.c_str(), info, nullptr);
    }

    fs::path root;
    std::u16string folder;
    profex::CICMHandler handler;
    // A value other than zero, so that a read which cleared the record would be noticed.
    ProfileInformation info{.iReserved = 41};
};

TEST_F(CICMHandlerTest, ReadAnswersWhetherTheNamedFileOpens) {
    EXPECT_EQ(read(u"Display.icc"), PROFEX_SUCCESS);
    EXPECT_EQ(info.iReserved, 41);
    EXPECT_EQ(read(u"Missing.icc"), PROFEX_FAILURE);
    // A folder that already ends in a slash must still work, although the join adds another.
    folder += u"/";
    EXPECT_EQ(read(u"Display.icc"), PROFEX_SUCCESS);
}

TEST_F(CICMHandlerTest, ReadRefusesNamesThatLeaveTheFolder) {
    // Shows that the outside file can be reached through "..", so the failure below comes from the
    // refusal and not from a missing file.
    ASSERT_TRUE(fs::exists(root / "Profiles" / ".." / "outside.icc"));
    EXPECT_EQ(read(u"../outside.icc"), PROFEX_FAILURE);
    EXPECT_EQ(read(u".."), PROFEX_FAILURE);
    EXPECT_EQ(read((root / "outside.icc").u16string()), PROFEX_FAILURE);
}

TEST_F(CICMHandlerTest, ReadRefusesEmptyAndMissingTexts) {
    EXPECT_EQ(read(u""), PROFEX_FAILURE);
    // Called directly, because read() takes a string and cannot pass null.
    EXPECT_EQ(handler.ReadColorProfile(eICCVersion2, nullptr, folder.c_str(), info, nullptr), PROFEX_FAILURE);
    EXPECT_EQ(handler.ReadColorProfile(eICCVersion2, u"Display.icc", u"", info, nullptr), PROFEX_FAILURE);
    EXPECT_EQ(handler.ReadColorProfile(eICCVersion2, u"Display.icc", nullptr, info, nullptr), PROFEX_FAILURE);
}

TEST_F(CICMHandlerTest, SaveReportsFailureAndWritesNothing) {
    EXPECT_EQ(handler.SaveColorProfile(eICCVersion4, u"New.icc", folder.c_str(), nullptr, {}), PROFEX_FAILURE);
    // The return value alone would not show that no file was created.
    EXPECT_FALSE(fs::exists(root / "Profiles" / "New.icc"));
}

TEST_F(CICMHandlerTest, ReservedOperationsSucceedWithoutEffect) {
    EXPECT_EQ(handler.ReservedOperation2(), PROFEX_SUCCESS);
    EXPECT_EQ(handler.ReservedOperation3(), PROFEX_SUCCESS);
    EXPECT_EQ(handler.ReservedOperation4(), PROFEX_SUCCESS);
}

}  // namespace
