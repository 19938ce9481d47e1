/*
 * Checks two helpers: the atomic file write and the conversion of doubles to bounded integers. The
 * file tests work in folders under the temporary directory, cleared at the start so that remains
 * of an aborted run cannot change the result. The conversion test runs one table through both
 * rounding and truncation.
 */
#include "platform/AtomicFile.h"
#include "platform/NumericConversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace {

std::string readAll(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

TEST(AtomicFile, ReplacesTheFileAndLeavesNoTemporary) {
    const auto folder = std::filesystem::temp_directory_path() / "lumivane-atomic-test";
    std::filesystem::remove_all(folder);
    // The folder "sub" does not exist yet, so the first write also has to create it.
    const auto target = folder / "sub" / "GlobalPreferences.plist";

    ASSERT_TRUE(platform::writeFileAtomically(target, std::string_view("first")));
    ASSERT_TRUE(platform::writeFileAtomically(target, std::string_view("second")));

    EXPECT_EQ(readAll(target), "second");
    // A single entry means that the second write left no temporary file beside the target.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "sub"), {}), 1);
    std::filesystem::remove_all(folder);
}

TEST(AtomicFile, FailureLeavesTheOldFileAndSaysWhy) {
    const auto folder = std::filesystem::temp_directory_path() / "lumivane-atomic-fail";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto blocker = folder / "file";
    std::ofstream(blocker) << "x";

    std::string error;
    // The parent of "child" is a regular file, so no folder can be made there and the write has to
    // fail.
    EXPECT_FALSE(platform::writeFileAtomically(blocker / "child", std::string_view("data"), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readAll(blocker), "x");
    std::filesystem::remove_all(folder);
}

TEST(NumericConversion, ClampsInsteadOfWrapping) {
    struct Case {
        double value;
        std::optional<std::uint16_t> rounded;
        std::optional<std::uint16_t> truncated;
    };
    // -0.6 rounds to -1, which is clamped to 0, and truncates straight to 0. 12.5 rounds up to 13.
    // NaN has no nearest value and gives nullopt, while infinity clamps to the maximum.
    const Case cases[] = {
        {65535.4, 65535, 65535},
        {65536.0, 65535, 65535},
        {1e300, 65535, 65535},
        {-0.6, 0, 0},
        {-1e9, 0, 0},
        {12.5, 13, 12},
        {12.49, 12, 12},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt, std::nullopt},
        {std::numeric_limits<double>::infinity(), 65535, 65535},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(platform::roundClamped<std::uint16_t>(c.value), c.rounded);
        EXPECT_EQ(platform::truncateClamped<std::uint16_t>(c.value), c.truncated);
    }
    // Explicit bounds replace the type's own range: 70 lies above 60 and becomes 60.
    EXPECT_EQ(platform::roundClamped<int>(70.0, 0, 60), 60);
}

}  // namespace
