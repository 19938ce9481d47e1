/*
 * Checks splitting seconds into hours, minutes and seconds, joining them again, and reading the
 * three from text separated by colons.
 */
#include "engine/values/TimeInHourMinSec.h"

#include <gtest/gtest.h>

namespace {

using namespace app::values;

TEST(TimeInHourMinSec, SplitsSecondsIntoHoursMinutesAndSeconds) {
    EXPECT_EQ(fromSeconds(1196), (TimeInHourMinSec{0, 19, 56}));
    EXPECT_EQ(fromSeconds(3 * 3600 + 59 * 60 + 59), (TimeInHourMinSec{3, 59, 59}));
    // Truncation toward zero gives both parts the sign: -1 minute and -1 second.
    EXPECT_EQ(fromSeconds(-61), (TimeInHourMinSec{0, -1, -1}));
    EXPECT_EQ(toSeconds({1, 2, 3}), 3723);
}

TEST(TimeInHourMinSec, ParsesHoursMinutesAndSecondsTexts) {
    // Empty parts are dropped before counting, and any count but three gives the default value.
    // Trailing letters are ignored, a part without a number is 0, and a too large one stops at the
    // int maximum.
    const std::pair<const char*, TimeInHourMinSec> cases[] = {
        {"0:25:00", {0, 25, 0}},
        {"1::2:3", {1, 2, 3}},
        {":1:2:3:", {1, 2, 3}},
        {" 2:-5:+7", {2, -5, 7}},
        {"1:30min:2", {1, 30, 2}},
        {"a:30:2", {0, 30, 2}},
        {"12:30", {}},
        {"1:2:3:4", {}},
        {"", {}},
        {":::", {}},
        {"99999999999:0:0", {2147483647, 0, 0}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(convertStringToTimeStruct(text), expected) << '"' << text << '"';
}

}  // namespace
