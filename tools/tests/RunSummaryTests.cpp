/*
 * Pins down the exact text of durations and of the run table, spaces included. Any change to a
 * heading, a column gap or the rounding therefore has to be made here as well. Each table test
 * builds its rows by hand and compares the whole string.
 */
#include "RunSummary.h"

#include <chrono>
#include <limits>

#include <gtest/gtest.h>

namespace driver {
namespace {

using namespace std::chrono_literals;

TEST(RunSummary, DurationsReadInSecondsThenMinutesThenHoursAndCarryOnRounding) {
    // Rounding comes before the choice of unit: 59.6 s becomes 60 s and reads "1 min 00 s", never
    // "60 s". From an hour on a half minute rounds up, so 1 h 59 min 30 s carries into "2 h 00
    // min".
    const struct {
        std::chrono::nanoseconds duration;
        const char* text;
    } cases[] = {
        {0s, "0 s"},
        {-5s, "0 s"},
        {400ms, "0 s"},
        {59s, "59 s"},
        {59400ms, "59 s"},
        {59600ms, "1 min 00 s"},
        {60s, "1 min 00 s"},
        {14min + 5s, "14 min 05 s"},
        {59min + 59s, "59 min 59 s"},
        {59min + 59600ms, "1 h 00 min"},
        {1h + 2min + 29s, "1 h 02 min"},
        {1h + 2min + 31s, "1 h 03 min"},
        {1h + 59min + 30s, "2 h 00 min"},
        {26h + 5min, "26 h 05 min"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatDuration(c.duration), c.text) << std::chrono::duration<double>(c.duration).count() << " s";
    }
}

TEST(RunSummary, TableAlignsEachColumnUnderItsHeading) {
    const std::vector<RunSummary> runs = {
        {"calibration", 330, 155, 14min + 5s, std::nullopt, std::nullopt},
        {"validation", 355, 47, 70s, 0.414, 1.196},
    };
    // A column is as wide as its longest cell plus three spaces: "calibration" has 11 characters,
    // so status starts at 14. The last column gets no padding, and 1.196 rounds to 1.20.
    EXPECT_EQ(formatRunTable(runs),
              "run           status   readings   real-time duration   mean dE2000   max dE2000\n"
              "calibration   330      155        14 min 05 s          -             -\n"
              "validation    355      47         1 min 10 s           0.41          1.20\n");
}

TEST(RunSummary, MissingStatusesAndColourDifferencesThatAreNoNumbersReadAsDashes) {
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    const std::vector<RunSummary> runs = {
        {"validation", 409, 2, 6s, std::nullopt, std::nullopt},
        {"validation", std::nullopt, 0, 0s, notANumber, std::numeric_limits<double>::infinity()},
    };
    // Without a calibration row the first column shrinks to the 10 characters of "validation". A
    // count of 0 readings stays a 0 and is not taken for missing.
    EXPECT_EQ(formatRunTable(runs),
              "run          status   readings   real-time duration   mean dE2000   max dE2000\n"
              "validation   409      2          6 s                  -             -\n"
              "validation   -        0          0 s                  -             -\n");
}

}  // namespace
}  // namespace driver
