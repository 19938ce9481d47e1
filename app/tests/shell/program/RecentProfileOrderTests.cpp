#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "shell/program/ProgramSetupTabs.h"

namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::pair<std::string, std::string>>;

// The target tabs list the recent profiles newest first, whatever order the
// facade's listing (sorted by description) has; a vanished file goes last.
TEST(Screens, TabGamutRecentProfilesNewestFileFirst) {
    const fs::path folder = fs::temp_directory_path() / ("lumivane-recent-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "sub");
    const auto now = fs::file_time_type::clock::now();
    const std::pair<const char*, int> files[] = {{"a.icc", -30}, {"sub/b.icc", -10}, {"c.icc", -20}};
    for (const auto& [name, minutes] : files) {
        std::ofstream(folder / name) << "x";
        fs::last_write_time(folder / name, now + std::chrono::minutes(minutes));
    }
    const Entries listed = {{"Alpha", "a.icc"}, {"Beta", "sub/b.icc"}, {"Gone", "gone.icc"}, {"Gamma", "c.icc"}};
    const Entries expected = {{"Beta", "sub/b.icc"}, {"Gamma", "c.icc"}, {"Alpha", "a.icc"}, {"Gone", "gone.icc"}};
    EXPECT_EQ(app::program::newestProfilesFirst(listed, folder), expected);
    fs::remove_all(folder);
}

}  // namespace
