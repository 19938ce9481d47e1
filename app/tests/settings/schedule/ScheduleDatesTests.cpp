/*
 * Checks how a period code and a time of day become the next calibration date. One fixture runs in
 * New York and covers the rules for a changed period, a changed time and a switch-on; the other
 * runs in Berlin and covers the building blocks, which are period lengths, placing a time on a
 * local day and cutting to the minute. Each fixture sets TZ before its test body runs, since the
 * results depend on the local zone. The tables hold instants as UTC text, and the two helpers
 * convert between that text and dates.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/IsoDate.h"
#include "platform/testing/EnvironmentOverrides.h"
#include "schedule/ScheduleDates.h"

// The calendar rules of the schedule, in two time zones with published
// daylight-saving changes; expected instants are written in UTC from those offsets.
//  Berlin: CET (UTC+1), and CEST (UTC+2) from 29 March 2026 02:00 to 25 October 2026 03:00.
//  New York: EST (UTC-5), and EDT (UTC-4) from 8 March 2026 02:00 to 1 November 2026 02:00.
namespace {

namespace schedule = app::settings::schedule;
using schedule::Date;

Date utc(const std::string& text) {
    const auto date = platform::parseIsoDate(text, platform::IsoDatePrecision::Seconds);
    // A non-fatal check, because a fatal one cannot be used in a function that returns a value. A
    // bad literal is reported here, and the default date lets the test go on.
    EXPECT_TRUE(date.has_value()) << text;
    return date.value_or(Date{});
}

// An empty result becomes the word "nothing", so one string comparison covers dates and refusals
// alike.
std::string text(const std::optional<Date>& date) {
    return date ? platform::formatIsoDateSeconds(*date) : "nothing";
}

class ScheduleNextDates : public ::testing::Test {
protected:
    void SetUp() override { m_environment.set("TZ", "America/New_York"); }

    platform::testing::EnvironmentOverrides m_environment;
};

TEST_F(ScheduleNextDates, RulesOfTheScreens) {
    const Date tenOClock = utc("2026-01-15T15:00:00Z");  // Thursday 10:00 EST
    const Date current = utc("2026-01-20T20:00:00Z");    // the stored next date, 15:00 EST
    struct Case {
        const char* why;
        // Computed while the table is built, so a case holds its result and the loop only
        // compares. That works because SetUp has already set the zone.
        std::optional<Date> found;
        const char* expected;
    };
    // Two rules differ for the same input, Thursday 10:00, weekly, 15:00. A period change takes
    // the day seven days on, 22 January. A switch-on takes the latest 15:00 that is not after now
    // plus seven days: 22 January 15:00 is later than 22 January 10:00, so it is 21 January. Daily
    // steps by calendar day and not by 24 hours: 09:30 on 8 March is 13:30 UTC, only 23 hours
    // after 09:30 on 7 March.
    const Case cases[] = {
        {"daily, time later today", schedule::nextDateAfterPeriodChange(tenOClock, 1, 10, 30, current),
         "2026-01-15T15:30:00Z"},
        {"daily, time earlier today", schedule::nextDateAfterPeriodChange(tenOClock, 1, 9, 30, current),
         "2026-01-16T14:30:00Z"},
        {"daily, time equal to now keeps the date", schedule::nextDateAfterPeriodChange(tenOClock, 1, 10, 0, current),
         "2026-01-20T20:00:00Z"},
        {"daily time change, earlier: tomorrow", schedule::nextDateAfterTimeChange(tenOClock, 1, 9, 0, current),
         "2026-01-16T14:00:00Z"},
        {"daily, tomorrow is the first day of summer time",
         schedule::nextDateAfterPeriodChange(utc("2026-03-07T15:00:00Z"), 1, 9, 30, current), "2026-03-08T13:30:00Z"},
        {"weekly chosen at 10:00 with 15:00: seven days ahead",
         schedule::nextDateAfterPeriodChange(tenOClock, 2, 15, 0, current), "2026-01-22T20:00:00Z"},
        {"weekly across a month end", schedule::nextDateAfterPeriodChange(utc("2026-01-28T15:00:00Z"), 2, 15, 0, current),
         "2026-02-04T20:00:00Z"},
        {"120 days across the change to summer time", schedule::intervalAheadAt(tenOClock, 6, 15, 0),
         "2026-05-15T19:00:00Z"},
        {"a code outside 1 to 6 has the interval 0", schedule::nextDateAfterPeriodChange(tenOClock, 7, 15, 0, current),
         "2026-01-15T20:00:00Z"},
        {"time change, non-daily period keeps the day even in the past",
         schedule::nextDateAfterTimeChange(utc("2026-01-20T15:00:00Z"), 2, 9, 0, current), "2026-01-20T14:00:00Z"},
        {"switch-on at 10:00, weekly, 15:00: six days ahead", schedule::firstDateAfterSwitchOn(tenOClock, 2, 15, 0),
         "2026-01-21T20:00:00Z"},
        {"switch-on at 10:00, weekly, 09:00: seven days ahead", schedule::firstDateAfterSwitchOn(tenOClock, 2, 9, 0),
         "2026-01-22T14:00:00Z"},
        {"switch-on, the day before the 1st is the last of the month before",
         schedule::firstDateAfterSwitchOn(utc("2026-01-25T15:00:00Z"), 2, 15, 0), "2026-01-31T20:00:00Z"},
        // 120 days on from 10:00 EST is 11:00 EDT, still before 15:00: the day before.
        {"switch-on, 120 days across the change to summer time", schedule::firstDateAfterSwitchOn(tenOClock, 6, 15, 0),
         "2026-05-14T19:00:00Z"},
        {"no time of day", schedule::firstDateAfterSwitchOn(tenOClock, 2, 24, 0), "nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(text(c.found), c.expected);
    }
    // The sentinel is local midnight on 12 December 2212, so its instant depends on the zone:
    // 05:00 UTC here, 23:00 UTC of the day before in Berlin.
    EXPECT_EQ(text(schedule::noDate()), "2212-12-12T05:00:00Z");
}

class ScheduleDatesBerlin : public ::testing::Test {
protected:
    void SetUp() override { m_environment.set("TZ", "Europe/Berlin"); }
    void TearDown() override { m_environment.restore(); }

    platform::testing::EnvironmentOverrides m_environment;
};

// Inside 1 to 6 the two functions agree, for example code 3 is 14 days or 1209600 seconds. They
// differ only for other codes, where one gives 0 and the other a full day of 86400 seconds.
TEST_F(ScheduleDatesBerlin, PeriodIntervals) {
    struct Case {
        std::int32_t code;
        long long orZero;
        long long orOneDay;
    };
    const Case cases[] = {{1, 86400, 86400},     {2, 604800, 604800},     {3, 1209600, 1209600}, {4, 2592000, 2592000},
                          {5, 5184000, 5184000}, {6, 10368000, 10368000}, {0, 0, 86400},         {7, 0, 86400},
                          {-1, 0, 86400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(schedule::periodIntervalOrZero(c.code).count(), c.orZero);
        EXPECT_EQ(schedule::periodIntervalOrOneDay(c.code).count(), c.orOneDay);
    }
}

TEST_F(ScheduleDatesBerlin, AtTimeOfDayInTheLocalCalendar) {
    struct Case {
        const char* why;
        const char* date;
        std::int32_t hour;
        std::int32_t minute;
        const char* expected;
    };
    // The day is taken from the local calendar: 23:30 UTC on 15 January is already 00:30 on the
    // 16th in Berlin, so 08:00 falls on the 16th. On 29 March 02:30 does not exist and becomes
    // 03:30 CEST, 01:30 UTC. On 25 October 02:30 comes twice, and the first, still in CEST, is
    // 00:30 UTC. Hour 24 and minute 60 are refused, not carried over.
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
        EXPECT_EQ(text(schedule::atTimeOfDay(utc(c.date), c.hour, c.minute)), c.expected);
    }
    EXPECT_EQ(text(schedule::noDate()), "2212-12-11T23:00:00Z");
    // The milliseconds are added by hand because the parsed text stops at whole seconds. The
    // minute is cut, not rounded: 09:17:45.250 gives 09:17 and not 09:18.
    EXPECT_EQ(text(schedule::toTheMinute(utc("2026-01-15T09:17:45Z") + std::chrono::milliseconds(250))),
              "2026-01-15T09:17:00Z");
}

}  // namespace
