/*
 * Checks the conversion between dates and ISO text in both directions. Writing is compared with
 * exact strings, at a leap day and before 1970. Reading runs a table of valid and nearly valid
 * texts, then compares one parsed value.
 */
#include "platform/IsoDate.h"

#include <chrono>

#include <gtest/gtest.h>

namespace {

using platform::IsoDatePrecision;
using namespace std::chrono;
using namespace std::chrono_literals;

TEST(IsoDate, WritesUtcWithMillisecondsOrSeconds) {
    // The 7 ms must be padded to "007"; the seconds form drops them without rounding up.
    const platform::Date leapDay{sys_days{year{2024} / 2 / 29} + 23h + 59min + 59s + 7ms};
    EXPECT_EQ(platform::formatIsoDate(leapDay), "2024-02-29T23:59:59.007Z");
    EXPECT_EQ(platform::formatIsoDateSeconds(leapDay), "2024-02-29T23:59:59Z");
    // This is -500 ms from the epoch. Cutting toward zero would land on 1970-01-01, so the split
    // into day and time has to round down.
    const platform::Date beforeEpoch{sys_days{year{1969} / 12 / 31} + 23h + 59min + 59s + 500ms};
    EXPECT_EQ(platform::formatIsoDate(beforeEpoch), "1969-12-31T23:59:59.500Z");
}

TEST(IsoDate, ReadsOnlyTheExactForm) {
    struct Case {
        const char* text;
        IsoDatePrecision precision;
        bool isDate;
    };
    // The refused texts each break one rule: a precision that does not match, 29 February in a
    // common year, month 13, hour 24, an offset instead of Z, a space instead of T, a letter among
    // the digits, and no text at all.
    const Case cases[] = {
        {"2212-12-12T00:00:00.000Z", IsoDatePrecision::Milliseconds, true},
        {"2212-12-12T00:00:00Z", IsoDatePrecision::Seconds, true},
        {"2212-12-12T00:00:00Z", IsoDatePrecision::Milliseconds, false},
        {"2023-02-29T00:00:00.000Z", IsoDatePrecision::Milliseconds, false},
        {"2024-13-01T00:00:00.000Z", IsoDatePrecision::Milliseconds, false},
        {"2024-01-01T24:00:00.000Z", IsoDatePrecision::Milliseconds, false},
        {"2024-01-01T00:00:00.000+01", IsoDatePrecision::Milliseconds, false},
        {"2024-01-01 00:00:00.000Z", IsoDatePrecision::Milliseconds, false},
        {"2024-01-01T00:00:0x.000Z", IsoDatePrecision::Milliseconds, false},
        {"", IsoDatePrecision::Seconds, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(platform::parseIsoDate(c.text, c.precision).has_value(), c.isDate);
    }
    // One day is 86400000 ms; 1.250 s more makes 86401250 ms.
    EXPECT_EQ(platform::parseIsoDate("1970-01-02T00:00:01.250Z", IsoDatePrecision::Milliseconds),
              platform::Date(86401250ms));
}

}  // namespace
