/*
 * Checks that two stores opened on the same domain see each other's writes through the property
 * list on disk, and that a domain that cannot be a file name is refused. The fixture points
 * XDG_CONFIG_HOME at a folder named after the process id, so the user's own settings stay out of
 * the tests, and puts the variable back afterwards.
 */
#include "platform/plist/UserDefaults.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/plist/SharedSuite.h"

namespace {

using platform::plist::UserDefaults;
namespace suite = platform::plist::shared_suite;

class UserDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = std::filesystem::temp_directory_path() / ("lumivane-defaults-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_folder);
        const char* previous = std::getenv("XDG_CONFIG_HOME");
        if (previous) m_previous = previous;
        setenv("XDG_CONFIG_HOME", m_folder.c_str(), 1);
    }
    void TearDown() override {
        // Empty means SetUp kept no value, so the variable is removed instead of being set to an
        // empty text.
        if (m_previous.empty()) {
            unsetenv("XDG_CONFIG_HOME");
        } else {
            setenv("XDG_CONFIG_HOME", m_previous.c_str(), 1);
        }
        std::filesystem::remove_all(m_folder);
    }
    std::filesystem::path m_folder;
    std::string m_previous;
};

TEST_F(UserDefaultsTest, TheSharedSuiteCarriesTheRunFlagBetweenStores) {
    UserDefaults program(suite::kDomain);
    // Both stores exist before the first write, so the reads below must pick up changes made after
    // construction.
    UserDefaults reminder(suite::kDomain);
    EXPECT_FALSE(reminder.boolean(suite::kCalibrationValidationInProgress));

    ASSERT_TRUE(program.setValue(suite::kCalibrationValidationInProgress, true));
    EXPECT_TRUE(reminder.boolean(suite::kCalibrationValidationInProgress));
    EXPECT_TRUE(std::filesystem::exists(m_folder / "Lumivane" / "com.Dovan.Pell.SharedDataBase.plist"));

    ASSERT_TRUE(program.setValue(suite::kCalibrationValidationInProgress, false));
    EXPECT_FALSE(reminder.boolean(suite::kCalibrationValidationInProgress));
}

TEST_F(UserDefaultsTest, ADomainThatIsNoFileNameReadsAndWritesNothing) {
    for (const char* domain : {"../escape", "a/b", "", ".."}) {
        SCOPED_TRACE(domain);
        UserDefaults defaults(domain);
        EXPECT_FALSE(defaults.isUsable());
        EXPECT_FALSE(defaults.setValue("Key", "value"));
    }
    // SetUp removes the folder and does not create it again, so its absence shows that the refused
    // domains left nothing there.
    EXPECT_FALSE(std::filesystem::exists(m_folder));
}

}  // namespace
