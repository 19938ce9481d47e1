#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "shell/program/ProgramSetupTabs.h"

namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::pair<std::string, std::string>>;

// The target tabs list the recent profiles newest first by the date the facade
// picked them by, whatever order its listing (sorted by description) has; a
// file without a date goes last.
TEST(Screens, TabGamutRecentProfilesNewestFileFirst) {
    const fs::path folder = "/profiles";
    const auto now = std::chrono::system_clock::now();
    const std::map<fs::path, app::facade::ProfileDate> dates = {{folder / "a.icc", now - std::chrono::minutes(30)},
                                                                {folder / "sub/b.icc", now - std::chrono::minutes(10)},
                                                                {folder / "c.icc", now - std::chrono::minutes(20)}};
    const app::facade::ProfileDating dating = [&](const fs::path& file) -> std::optional<app::facade::ProfileDate> {
        const auto found = dates.find(file);
        if (found == dates.end()) return std::nullopt;
        return found->second;
    };
    const Entries listed = {{"Alpha", "a.icc"}, {"Beta", "sub/b.icc"}, {"Gone", "gone.icc"}, {"Gamma", "c.icc"}};
    const Entries expected = {{"Beta", "sub/b.icc"}, {"Gamma", "c.icc"}, {"Alpha", "a.icc"}, {"Gone", "gone.icc"}};
    EXPECT_EQ(app::program::newestProfilesFirst(listed, folder, dating), expected);
}

}  // namespace
