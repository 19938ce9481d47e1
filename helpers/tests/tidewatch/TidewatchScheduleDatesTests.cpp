/*
 * Checks calendar arithmetic for reminders and reservations: turning a period code into a length,
 * placing an hour and minute on a local day, and choosing the next date after a setting changes.
 * The fixture pins the time zone to Berlin, since the expected instants hold for that zone alone.
 * Inputs and results pass through two small helpers as UTC text, so each table row can be read and
 * compared as a string. The last test computes its results while its table is being built and
 * compares them in the loop afterwards.
 */
#include "helpers/ScheduleDates.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/IsoDate.h"
#include "platform/testing/EnvironmentOverrides.h"

// The calendar rules, in Berlin: CET (UTC+1), and CEST (UTC+2) from
// 29 March 2026 02:00 to 25 October 2026 03:00. Expected instants are written
// in UTC from those published offsets.
namespace {

using helpers::schedule::Date;

// A text that does not parse fails the running test but does not stop it: the caller goes on with
// Date{}, so later mismatches can follow from that first failure.
Date utc(const std::string& text) {
    const auto date = platform::parseIsoDate(text, platform::IsoDatePrecision::Seconds);
    EXPECT_TRUE(date.has_value()) << text;
    return date.value_or(Date{});
}

// An absent date becomes the word "nothing", so rows that expect no result fit the same string
// comparison as rows that expect an instant.
std::string text(const std::optional<Date>& date) {
    return date ? platform::formatIsoDateSeconds(*date) : "nothing";
}

class TidewatchScheduleDates : public ::testing::Test {
protected:
    void SetUp() override { m_environment.set("TZ", "Europe/Berlin"); }
    void TearDown() override { m_environment.restore(); }

    platform::testing::EnvironmentOverrides m_environment;
};

TEST_F(TidewatchScheduleDates, PeriodIntervals) {
    struct Case {
        std::int32_t code;
        long long orZero;
        long long orOneDay;
    };
    // The two functions differ just for codes outside 1 to 6: code 7 gives 0 seconds from one and
    // 86400, which is 24 * 3600, from the other.
    const Case cases[] = {{1, 86400, 86400},     {2, 604800, 604800},     {3, 1209600, 1209600}, {4, 2592000, 2592000},
                          {5, 5184000, 5184000}, {6, 10368000, 10368000}, {0, 0, 86400},         {7, 0, 86400},
                          {-1, 0, 86400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(helpers::schedule::periodIntervalOrZero(c.code).count(), c.orZero);
        EXPECT_EQ(helpers::schedule::periodIntervalOrOneDay(c.code).count(), c.orOneDay);
    }
}

TEST_F(TidewatchScheduleDates, AtTimeOfDayInTheLocalCalendar) {
    struct Case {
        const char* why;
        const char* date;
        std::int32_t hour;
        std::int32_t minute;
        const char* expected;
    };
    // The day is taken from the local calendar before the time is set. 23:30Z on 15 January is
    // already 00:30 on the 16th in Berlin, so 08:00 lands on the 16th, 07:00Z. On 29 March 02:30
    // does not exist and becomes 03:30 summer time, 01:30Z.
    const Case cases[] = {
        {"winter", "2026-01-15T09:17:45Z", 15, 0, "2026-01-15T14:00:00Z"},
        {"summer", "2026-07-01T21:59:59Z", 15, 30, "2026-07-01T13:30:00Z"},
        {"the local day, not the UTC day", "2026-01-15T23:30:00Z", 8, 0, "2026-01-16T07:00:00Z"},
        {"the day the clocks go forward", "2026-03-29T10:00:00Z", 15, 0, "2026-03-29T13:00:00Z"},
        {"a time the day skips moves on by the gap", "2026-03-29T10:00:00Z", 2, 30, "2026-03-29T01:30:00Z"},
        {"a time the day has twice is its first", "2026-10-25T10:00:00Z", 2, 30, "2026-10-25T00:30:00Z"},
        {"no time of day", "2026-01-15T09:00:00Z", 24, 0, "nothing"},
        {"no minute", "2026-01-15T09:00:00Z", 10, 60, "nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(text(helpers::schedule::atTimeOfDay(utc(c.date), c.hour, c.minute)), c.expected);
    }
    EXPECT_EQ(text(helpers::schedule::noDate()), "2212-12-11T23:00:00Z");
    EXPECT_EQ(text(helpers::schedule::toTheMinute(utc("2026-01-15T09:17:45Z") + std::chrono::milliseconds(250))),
              "2026-01-15T09:17:00Z");
}

// The screens' rules: period change, time change, switching on, a run's next reminder.
TEST_F(TidewatchScheduleDates, NextDateRulesOfTheScreens) {
    namespace schedule = helpers::schedule;
    const Date tenOClock = utc("2026-01-15T09:00:00Z");  // Thursday 10:00 local
    const Date current = utc("2026-01-20T14:00:00Z");
    struct Case {
        const char* why;
        std::optional<Date> found;
        const char* expected;
    };
    // Two rows traced: 120 days from 15 January is 15 May, where 15:00 is summer time and so
    // 13:00Z. Switching on at 10:00 on 25 January with 15:00 still ahead adds six days and gives
    // 31 January, not 1 February.
    const Case cases[] = {
        {"daily, time later today", schedule::nextDateAfterPeriodChange(tenOClock, 1, 10, 30, current),
         "2026-01-15T09:30:00Z"},
        {"daily, time earlier today", schedule::nextDateAfterPeriodChange(tenOClock, 1, 9, 30, current),
         "2026-01-16T08:30:00Z"},
        {"daily, time equal to now keeps the date", schedule::nextDateAfterPeriodChange(tenOClock, 1, 10, 0, current),
         "2026-01-20T14:00:00Z"},
        {"weekly period chosen", schedule::nextDateAfterPeriodChange(tenOClock, 2, 15, 0, current),
         "2026-01-22T14:00:00Z"},
        {"a code outside 1 to 6 has the interval 0", schedule::nextDateAfterPeriodChange(tenOClock, 9, 15, 0, current),
         "2026-01-15T14:00:00Z"},
        {"weekly across a month end", schedule::intervalAheadAt(utc("2026-01-28T09:00:00Z"), 2, 15, 0),
         "2026-02-04T14:00:00Z"},
        {"120 days across the change to summer time", schedule::intervalAheadAt(tenOClock, 6, 15, 0),
         "2026-05-15T13:00:00Z"},
        {"time change, non-daily period keeps the day even in the past",
         schedule::nextDateAfterTimeChange(utc("2026-01-20T10:00:00Z"), 2, 9, 0, current), "2026-01-20T08:00:00Z"},
        {"switch-on at 10:00, weekly, 15:00: six days ahead", schedule::firstDateAfterSwitchOn(tenOClock, 2, 15, 0),
         "2026-01-21T14:00:00Z"},
        {"switch-on at 10:00, weekly, 09:00: seven days ahead", schedule::firstDateAfterSwitchOn(tenOClock, 2, 9, 0),
         "2026-01-22T08:00:00Z"},
        {"switch-on on the 1st goes back into the month before",
         schedule::firstDateAfterSwitchOn(utc("2026-01-25T09:00:00Z"), 2, 15, 0), "2026-01-31T14:00:00Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(text(c.found), c.expected);
    }
}

}  // namespace
