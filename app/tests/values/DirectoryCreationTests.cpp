/*
 * Runs the folder creation against a scratch directory of this process and collects the log lines
 * it causes, so both the result on disk and the silence or message in the log can be checked.
 */
#include "engine/values/DirectoryCreation.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/Logger.h"

namespace {

namespace fs = std::filesystem;
using app::values::createDirectoryIfNotExists;

class DirectoryCreation : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = fs::temp_directory_path() / ("lumivane-directory-" + std::to_string(::getpid()));
        // A run that crashed may have left a folder behind under the same process id.
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        platform::log::setObserver([this](std::string_view line) { m_log += std::string(line) + "\n"; });
    }
    void TearDown() override {
        // The observer captures this fixture, so it has to go before the fixture is destroyed.
        platform::log::setObserver({});
        fs::remove_all(m_root);
    }
    fs::path m_root;
    std::string m_log;
};

TEST_F(DirectoryCreation, CreatesAMissingFolderOnce) {
    createDirectoryIfNotExists(m_root / "Profiles");
    createDirectoryIfNotExists(m_root / "Profiles");
    EXPECT_TRUE(fs::is_directory(m_root / "Profiles"));
    EXPECT_EQ(m_log, "");
}

TEST_F(DirectoryCreation, LeavesAnExistingFileAlone) {
    std::ofstream(m_root / "taken") << "data";
    createDirectoryIfNotExists(m_root / "taken");
    EXPECT_TRUE(fs::is_regular_file(m_root / "taken"));
}

// One level is created at most: with the parent absent, the call logs and returns without
// throwing.
TEST_F(DirectoryCreation, LogsAndSkipsAFolderWhoseParentIsMissing) {
    createDirectoryIfNotExists(m_root / "missing" / "child");
    EXPECT_FALSE(fs::exists(m_root / "missing"));
    EXPECT_NE(m_log.find("Unable to Create directory error"), std::string::npos) << m_log;
}

}  // namespace
