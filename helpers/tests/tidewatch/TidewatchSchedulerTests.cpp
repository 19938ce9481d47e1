/*
 * Drives the Tidewatch scheduler through its reminder chain and its reservation chain without
 * waiting in real time. The fixture supplies the scheduler's services: a wall clock derived from
 * the fake timer, the real preference file, and launch and quit functions that just record their
 * calls. A test writes the file, calls start(), then moves time or posts messages, and checks the
 * recorded calls and what the scheduler wrote back. Messages travel asynchronously, so the helpers
 * flush them before anything is checked. The fake timer outlives a single scheduler, which is why
 * start() recomputes the clock's origin.
 */
#include "TidewatchScheduler.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "HelperTestSupport.h"
#include "helpers/HelperPreferences.h"
#include "helpers/ProgramMessages.h"
#include "platform/IsoDate.h"
#include "platform/qt/DistributedNotifications.h"
#include "platform/qt/testing/FakeDelayTimer.h"

// Tidewatch in this process on the fake clock, in Berlin (CET, UTC+1, in
// January), with the real preference file of the test's home. Launches are
// counted; the launch message is seen as the main program sees it.
namespace {

using helpers::tidewatch::TidewatchScheduler;
using platform::Date;
using platform::qt::testing::FakeDelayTimer;
using namespace std::chrono_literals;

Date utc(const std::string& text) {
    const auto date = platform::parseIsoDate(text, platform::IsoDatePrecision::Seconds);
    EXPECT_TRUE(date.has_value()) << text;
    return date.value_or(Date{});
}

// The entry builders return a bare key and value with nothing around them, so their results can be
// joined with + and handed to writePreferences() in one string.
std::string dateEntry(const char* key, Date date) {
    return std::string("<key>") + key + "</key><date>" + platform::formatIsoDateSeconds(date) + "</date>";
}
std::string integerEntry(const char* key, long long value) {
    return std::string("<key>") + key + "</key><integer>" + std::to_string(value) + "</integer>";
}
std::string realEntry(const char* key, double value) {
    return std::string("<key>") + key + "</key><real>" + std::to_string(value) + "</real>";
}
std::string flagEntry(const char* key, bool value) {
    return std::string("<key>") + key + "</key>" + (value ? "<true/>" : "<false/>");
}

class TidewatchChains : public helpers_test::HomeFolderTest {
protected:
    // The observers are added before a scheduler exists, so a launch message posted while one is
    // starting is counted too.
    void SetUp() override {
        HomeFolderTest::SetUp();
        setVariable("TZ", "Europe/Berlin");
        m_launchObserver = m_notifications.addObserver(helpers::messages::kLaunchCalibrationWindow,
                                                       [this](const platform::Notification&) { ++m_launchMessages; });
        m_notifications.addObserver("TidewatchTestSentinel", [this](const platform::Notification&) { ++m_sentinels; });
    }

    // Wall time is the origin plus what the fake timer has run, so advancing the timer moves the
    // scheduler's date and its delays together.
    Date now() const { return m_start + std::chrono::duration_cast<std::chrono::milliseconds>(m_timer->now()); }

    void start(Date at) {
        // The time the timer has already run is taken off, so that now() equals the requested
        // moment even in a later round of a loop. With two hours run and a start at 12:00, the
        // origin becomes 10:00 and now() gives 12:00.
        m_start = at - std::chrono::duration_cast<std::chrono::milliseconds>(m_timer->now());
        m_scheduler = std::make_unique<TidewatchScheduler>(
            m_notifications,
            helpers::tidewatch::TidewatchServices{
                .now = [this] { return now(); },
                .readPreferences = [] { return helpers::preferences::read(); },
                .writePreference = [](const std::string& key,
                                      const platform::Value& value) { return helpers::preferences::write(key, value); },
                .isMainProgramRunning = [this] { return m_mainProgramRuns; },
                .launchReminder =
                    [this] {
                        // The moment is kept rather than a bare count, so tests can check when a
                        // reminder came as well as how many there were.
                        m_reminderTimes.push_back(now());
                        return true;
                    },
                .launchMainProgram =
                    [this] {
                        ++m_mainProgramLaunches;
                        return true;
                    },
                .quit = [this] { ++m_quits; },
                .timer = m_timer,
            });
        m_scheduler->start();
        // Delivers what start() itself posted, so a test can check the launch count straight after
        // this call.
        flushMessages();
    }

    // A moment that has already passed advances the timer by 0 ms instead of a negative amount;
    // the messages are still flushed.
    void advanceTo(Date moment) {
        m_timer->advance(std::max<platform::Clock::Duration>(moment - now(), 0ms));
        flushMessages();
    }

    // Hands this process's posts to their observers.
    void flushMessages() {
        const int before = m_sentinels;
        m_notifications.post("TidewatchTestSentinel");
        ASSERT_TRUE(helpers_test::processEventsUntil([&] { return m_sentinels > before; }));
    }

    // Posts, then flushes twice: what the handlers post in turn is delivered too.
    void post(const char* name, platform::UserInfo userInfo = {}) {
        m_notifications.post(name, std::move(userInfo));
        flushMessages();
        flushMessages();
    }

    static platform::UserInfo withDate(Date date) { return {{helpers::message_keys::kDate, platform::Value(date)}}; }

    // Reads the file again on each call, so it shows what the scheduler has written so far. A key
    // that is absent gives an empty Value, which storedDate() turns into "none".
    platform::Value stored(const char* key) {
        const auto read = helpers::preferences::read();
        const auto found = read.dictionary.find(key);
        return found == read.dictionary.end() ? platform::Value() : found->second;
    }

    std::string storedDate(const char* key) {
        const auto date = stored(key).toDate();
        return date ? platform::formatIsoDateSeconds(*date) : "none";
    }

    // Declared before m_scheduler, as is the timer: members are destroyed in reverse order, so the
    // scheduler goes first while both still exist.
    platform::qt::DistributedNotifications m_notifications;
    // Shared with the scheduler's services and kept when the scheduler is reset, so its elapsed
    // time adds up over the rounds of a test.
    std::shared_ptr<FakeDelayTimer> m_timer = std::make_shared<FakeDelayTimer>();
    std::unique_ptr<TidewatchScheduler> m_scheduler;
    Date m_start{};
    // Read at the moment the scheduler asks, not copied at start(), so a test may change it while
    // a scheduler is alive.
    bool m_mainProgramRuns = false;
    std::vector<Date> m_reminderTimes;
    int m_mainProgramLaunches = 0;
    int m_launchMessages = 0;
    int m_quits = 0;
    int m_sentinels = 0;
    platform::qt::DistributedNotifications::ObserverId m_launchObserver = 0;
};

namespace keys = helpers::preference_keys;

// Thursday 15 January 2026, 12:00 in Berlin.
const Date kNoon = utc("2026-01-15T11:00:00Z");

// The stored date gives the day, and the stored hour and minute give the time. The date says
// 10:00, which has passed at noon, but with hour 15 the reminder is due today at 15:00, 14:00Z,
// and so is not treated as missed.
TEST_F(TidewatchChains, ReminderLaterTodayIsArmedAndTheChainMovesOnAfterIt) {
    const Date tenToday = utc("2026-01-15T09:00:00Z");
    writePreferences(flagEntry(keys::kSchedulerEnabled, true) + dateEntry(keys::kCalibrationTime, tenToday) +
                     integerEntry(keys::kCalibrationPeriod, 2) + integerEntry(keys::kCalibrationHours, 15) +
                     integerEntry(keys::kCalibrationMinutes, 0));
    start(kNoon);
    EXPECT_EQ(storedDate(keys::kCalibrationTime), "2026-01-15T09:00:00Z") << "nothing is written while S lies ahead";

    advanceTo(utc("2026-01-15T13:59:59Z"));
    EXPECT_TRUE(m_reminderTimes.empty());
    advanceTo(utc("2026-01-15T14:00:00Z"));
    ASSERT_EQ(m_reminderTimes.size(), 1U);
    EXPECT_EQ(m_reminderTimes[0], utc("2026-01-15T14:00:00Z"));

    // 5 s later the chain stores the day 7 days ahead at 15:00 without showing again.
    advanceTo(utc("2026-01-15T14:00:05Z"));
    EXPECT_EQ(m_reminderTimes.size(), 1U);
    EXPECT_EQ(storedDate(keys::kCalibrationTime), "2026-01-22T14:00:00Z");
    // Nothing is posted or restarted in the week between, so this second reminder can come only
    // from the timer the chain armed for itself.
    advanceTo(utc("2026-01-22T14:00:00Z"));
    EXPECT_EQ(m_reminderTimes.size(), 2U) << "the next link of the chain fires";
}

// A reminder whose time passed while Tidewatch did not run: shown once at the
// start (subject to the suppression rule), then the date moves on.
TEST_F(TidewatchChains, MissedReminderIsShownOnceAtTheStartUnlessSuppressed) {
    struct Case {
        const char* why;
        std::int32_t period;
        std::optional<double> daysSinceShown;  // nothing: never shown
        bool remindersOn;
        bool shown;
        const char* nextDate;
    };
    // The next date counts from today, not from the missed date: a weekly reminder missed on the
    // 14th moves to 15 + 7 = 22 January, not to the 21st. The rows with 1.5 and 2.0 days bracket
    // the suppression rule, and a last showing that lies in the future does not suppress.
    const Case cases[] = {
        {"yesterday 15:00, weekly", 2, std::nullopt, true, true, "2026-01-22T14:00:00Z"},
        {"shown 1.5 days ago, weekly: suppressed", 2, 1.5, true, false, "2026-01-22T14:00:00Z"},
        {"shown 2.0 days ago, weekly", 2, 2.0, true, true, "2026-01-22T14:00:00Z"},
        {"shown in the future", 2, -1.0, true, true, "2026-01-22T14:00:00Z"},
        {"reminders off: not shown, the date moves on", 2, std::nullopt, false, false, "2026-01-22T14:00:00Z"},
        {"period code 0 means one day", 0, std::nullopt, true, true, "2026-01-16T14:00:00Z"},
        {"period code 7 means one day", 7, std::nullopt, true, true, "2026-01-16T14:00:00Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The fixture lives through the whole table, so the recorded reminders must be emptied
        // before each row.
        m_reminderTimes.clear();
        std::string entries = flagEntry(keys::kSchedulerEnabled, c.remindersOn) +
                              dateEntry(keys::kCalibrationTime, utc("2026-01-14T14:00:00Z")) +
                              integerEntry(keys::kCalibrationPeriod, c.period) +
                              integerEntry(keys::kCalibrationHours, 15) + integerEntry(keys::kCalibrationMinutes, 0);
        if (c.daysSinceShown) {
            // The last showing is stored as a real number of milliseconds since the epoch, and one
            // day is 86400000 of them. For 1.5 days the entry lies 129600000 ms before noon on the
            // 15th, which is 00:00 local time on the 14th.
            const double nowMilliseconds = static_cast<double>(kNoon.time_since_epoch().count());
            entries += realEntry(keys::kLastShownReminderDateTime, nowMilliseconds - *c.daysSinceShown * 86400000.0);
        }
        writePreferences(entries);
        start(kNoon);
        EXPECT_EQ(m_reminderTimes.size(), c.shown ? 1U : 0U);
        EXPECT_EQ(storedDate(keys::kCalibrationTime), c.nextDate);
        // start() builds the new scheduler before its assignment releases the old one. Resetting
        // here keeps two schedulers from existing at once, both hearing messages and writing the
        // same file.
        m_scheduler.reset();
    }
}

// Noon on the day before the change to summer time: a daily reminder at 15:00
// missed the day before lands on 15:00 summer time.
TEST_F(TidewatchChains, DailyReminderAcrossTheChangeToSummerTime) {
    writePreferences(flagEntry(keys::kSchedulerEnabled, true) +
                     dateEntry(keys::kCalibrationTime, utc("2026-03-27T14:00:00Z")) +
                     integerEntry(keys::kCalibrationPeriod, 1) + integerEntry(keys::kCalibrationHours, 15) +
                     integerEntry(keys::kCalibrationMinutes, 0));
    start(utc("2026-03-28T15:00:00Z"));  // Saturday 16:00 CET
    EXPECT_EQ(m_reminderTimes.size(), 1U);
    // The next reminder is 22 hours after this start, not 23, because the night loses an hour.
    // Adding a fixed 24 hours to 15:00 winter time would give 14:00Z, which is 16:00 on the new
    // clock.
    EXPECT_EQ(storedDate(keys::kCalibrationTime), "2026-03-29T13:00:00Z");
    advanceTo(utc("2026-03-29T12:59:59Z"));
    EXPECT_EQ(m_reminderTimes.size(), 1U);
    advanceTo(utc("2026-03-29T13:00:00Z"));
    EXPECT_EQ(m_reminderTimes.size(), 2U);
}

// The reschedule message arms "DATE" plus one second, carried into the
// minute; a newer message replaces the unfired timer; one without a date is ignored.
TEST_F(TidewatchChains, ReminderRescheduleMessages) {
    writePreferences(flagEntry(keys::kSchedulerEnabled, true));
    start(kNoon);
    post(helpers::messages::kRescheduleCalibration, withDate(kNoon + 60s));
    post(helpers::messages::kRescheduleCalibration, withDate(kNoon + 120s));
    advanceTo(kNoon + 1h);
    ASSERT_EQ(m_reminderTimes.size(), 1U) << "the first timer was replaced";
    // The second message named 12:02:00, so its timer fires at 12:02:01, 121 seconds after noon.
    // The first would have fired at 61 seconds, and the single entry shows that it did not.
    EXPECT_EQ(m_reminderTimes[0], kNoon + 121s);

    // 14:30:59 gives 14:31:00, not 14:30:00 at once.
    post(helpers::messages::kRescheduleCalibration, withDate(utc("2026-01-15T13:30:59Z")));
    // One millisecond short of the armed second, which pins the moment from below before the next
    // step reaches it.
    advanceTo(utc("2026-01-15T13:30:59Z") + 999ms);
    EXPECT_EQ(m_reminderTimes.size(), 1U);
    advanceTo(utc("2026-01-15T13:31:00Z"));
    EXPECT_EQ(m_reminderTimes.size(), 2U);

    post(helpers::messages::kRescheduleCalibration, {});
    // This message does carry the key, but its value is a piece of text that looks like a date
    // rather than a Date, and it is ignored like the empty message before it.
    post(helpers::messages::kRescheduleCalibration,
         {{helpers::message_keys::kDate, platform::Value("2026-01-15T14:00:00Z")}});
    advanceTo(utc("2026-01-20T00:00:00Z"));
    EXPECT_EQ(m_reminderTimes.size(), 2U) << "a message without a usable date arms nothing";
}

// The hour and minute are local and must match the UTC date passed with them: 14:00Z in January
// goes with 15 and 0. The period is fixed at code 1, so in these tests the following reservation
// is one day on.
std::string reservationEntries(Date reserved, std::int32_t hour, std::int32_t minute, bool on = true) {
    return flagEntry(keys::kReservationEnabled, on) + dateEntry(keys::kAutoSchedulerNextDate, reserved) +
           integerEntry(keys::kAutoSchedulerPeriod, 1) + integerEntry(keys::kAutoSchedulerHours, hour) +
           integerEntry(keys::kAutoSchedulerMinutes, minute);
}

TEST_F(TidewatchChains, ReservationThreeDaysAgoRecordsErrorFiveAndMovesOn) {
    writePreferences(reservationEntries(utc("2026-01-12T14:00:00Z"), 15, 0) +
                     integerEntry(keys::kCalibrationErrorCode, 0));
    start(kNoon + 20s);
    // The fallback of -1 makes a missing entry fail the check instead of passing for a stored
    // code.
    EXPECT_EQ(stored(keys::kCalibrationErrorCode).toInteger(-1), 5);
    // The new date is one day from today, the 16th, although 15:00 on the 15th still lies ahead at
    // this start.
    EXPECT_EQ(storedDate(keys::kAutoSchedulerNextDate), "2026-01-16T14:00:00Z");
    EXPECT_EQ(m_mainProgramLaunches + m_launchMessages, 0) << "the missed calibration is not run";
}

// At the reserved minute the automatic calibration starts exactly once,
// whether the timer reaches the minute or Tidewatch starts inside it.
TEST_F(TidewatchChains, ReservedMinuteStartsOneCalibration) {
    struct Case {
        const char* why;
        Date startAt;
        bool mainProgramRuns;
    };
    const Case cases[] = {
        {"timer, main program running", kNoon, true},
        {"timer, main program absent", kNoon, false},
        {"start inside the minute, main program running", utc("2026-01-15T14:00:20Z"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        m_launchMessages = 0;
        m_mainProgramLaunches = 0;
        // Set before start(), because the last row starts at 15:00:20 local time, inside the
        // reserved minute, where the scheduler may ask for it during start() itself.
        m_mainProgramRuns = c.mainProgramRuns;
        writePreferences(reservationEntries(utc("2026-01-15T14:00:00Z"), 15, 0));
        start(c.startAt);
        advanceTo(utc("2026-01-15T14:10:00Z"));
        // The sum covers both routes, the message to a running main program and the launch of an
        // absent one. A value of 1 therefore also rules out that both were taken for the same
        // reservation.
        EXPECT_EQ(m_launchMessages + m_mainProgramLaunches, 1);
        EXPECT_EQ(storedDate(keys::kAutoSchedulerNextDate), "2026-01-16T14:00:00Z");
        EXPECT_FALSE(stored(keys::kCalibrationErrorCode).isInteger());
        if (c.mainProgramRuns) {
            EXPECT_EQ(m_launchMessages, 1);
            EXPECT_TRUE(stored(keys::kMainProgramExited).isNull()) << "left unchanged";
        } else {
            EXPECT_EQ(m_mainProgramLaunches, 1);
            EXPECT_TRUE(stored(keys::kMainProgramExited).toBool());
            // This flag records that the launch message is still owed;
            // OwedLaunchMessageIsPostedOnce starts from the same flag and shows how it is settled.
            EXPECT_TRUE(stored(keys::kShouldNotifyMainProgram).toBool());
        }
        advanceTo(utc("2026-01-16T14:00:00Z"));
        EXPECT_EQ(m_launchMessages + m_mainProgramLaunches, 2) << "the next day's link";
        m_scheduler.reset();
    }
}

// With the flag off the stored date stays as it was. The reminder chain differs: a missed reminder
// with reminders off is not shown, yet its date moves on.
TEST_F(TidewatchChains, ReservationOffWhenTheTimerFiresEndsTheChain) {
    writePreferences(reservationEntries(utc("2026-01-15T14:00:00Z"), 15, 0, false));
    start(kNoon);
    advanceTo(utc("2026-01-20T00:00:00Z"));
    EXPECT_EQ(m_launchMessages + m_mainProgramLaunches, 0);
    EXPECT_EQ(m_timer->pendingCount(), 0U) << "nothing re-armed";
    EXPECT_EQ(storedDate(keys::kAutoSchedulerNextDate), "2026-01-15T14:00:00Z");
}

TEST_F(TidewatchChains, ReservationRescheduleMessages) {
    m_mainProgramRuns = true;
    // Inside this test the name hides the fixture's stored() method, so the file cannot be queried
    // through it here.
    const Date stored = utc("2026-01-20T14:00:00Z");
    writePreferences(reservationEntries(stored, 15, 0));
    start(kNoon);
    post(helpers::messages::kRescheduleAutoCalibration, withDate(stored));
    post(helpers::messages::kRescheduleAutoCalibration, {});
    // Stops 38 hours before the stored reservation at 14:00Z on the 20th, so a launch counted by
    // now could come only from one of the two messages.
    advanceTo(utc("2026-01-19T00:00:00Z"));
    EXPECT_EQ(m_launchMessages, 0) << "the stored date and a message without a date arm nothing";

    post(helpers::messages::kRescheduleAutoCalibration, withDate(utc("2026-01-19T08:00:00Z")));
    // As with reminders, one second is added to the date in the message: nothing happens at
    // 08:00:00.999 and the launch comes at 08:00:01.
    advanceTo(utc("2026-01-19T08:00:00Z") + 999ms);
    EXPECT_EQ(m_launchMessages, 0);
    advanceTo(utc("2026-01-19T08:00:01Z"));
    EXPECT_EQ(m_launchMessages, 1);
}

// The reservation pop-up stores the new date, then posts it: the message arms
// it, also when the scheduler read the file in between.
TEST_F(TidewatchChains, AReservationStoredBeforeItsMessageIsArmed) {
    const char* const readsBetween[] = {"nothing", "a reminder reschedule"};
    for (const char* between : readsBetween) {
        SCOPED_TRACE(between);
        m_scheduler.reset();
        m_launchMessages = 0;
        m_mainProgramRuns = true;
        writePreferences(reservationEntries(utc("2026-01-20T14:00:00Z"), 15, 0));
        start(kNoon);
        const Date reserved = utc("2026-01-19T08:00:00Z");
        // From here the file already holds the date that the message will bring. Ignoring a
        // message merely because its date equals the one in the file would lose this reservation,
        // and the calibration would not start at 08:00:01.
        writePreferences(reservationEntries(reserved, 8, 0));
        // A reminder message serves as the read in between. If the scheduler took the new
        // reservation date from that read as already known, it would drop the message that
        // follows.
        if (std::string(between) != "nothing") post(helpers::messages::kRescheduleCalibration, withDate(kNoon + 3600s));
        post(helpers::messages::kRescheduleAutoCalibration, withDate(reserved));
        advanceTo(reserved + 999ms);
        EXPECT_EQ(m_launchMessages, 0);
        advanceTo(reserved + 1s);
        EXPECT_EQ(m_launchMessages, 1) << "the earlier reservation fired at its own time";
    }
}

// Both kinds are armed at start and both fire; a clock change recomputes from the file.
TEST_F(TidewatchChains, BothChainsRunSideBySideAndAClockChangeRereadsTheFile) {
    m_mainProgramRuns = true;
    writePreferences(flagEntry(keys::kSchedulerEnabled, true) +
                     dateEntry(keys::kCalibrationTime, utc("2026-01-15T14:00:00Z")) +
                     integerEntry(keys::kCalibrationPeriod, 1) + integerEntry(keys::kCalibrationHours, 15) +
                     integerEntry(keys::kCalibrationMinutes, 0) + reservationEntries(utc("2026-01-15T14:00:00Z"), 15, 0));
    start(kNoon);
    // Ten seconds past the shared due time is beyond the 5 s after which a chain moves on, so a
    // second firing during that step would show up in the counts.
    advanceTo(utc("2026-01-15T14:00:10Z"));
    EXPECT_EQ(m_reminderTimes.size(), 1U);
    EXPECT_EQ(m_launchMessages, 1);

    // The user moves the reminder while Tidewatch runs; the clock is then set.
    ASSERT_TRUE(helpers::preferences::write(keys::kCalibrationTime, utc("2026-01-15T16:00:00Z")));
    // The hour has to change along with the date, because the time of day comes from the hour and
    // minute entries. With the hour left at 15, the new date alone would still mean 15:00; 17:00
    // local is the 16:00Z expected below.
    ASSERT_TRUE(helpers::preferences::write(keys::kCalibrationHours, std::int32_t{17}));
    m_scheduler->resetTimers();
    advanceTo(utc("2026-01-15T16:00:00Z"));
    EXPECT_EQ(m_reminderTimes.size(), 2U);
    EXPECT_EQ(m_reminderTimes[1], utc("2026-01-15T16:00:00Z"));
}

TEST_F(TidewatchChains, WithoutAPreferenceFileNothingIsArmedOrWritten) {
    start(kNoon);
    // The login message is included because its handler deals with a flag in the file; it must not
    // create the file just to clear that flag.
    post(helpers::messages::kLoginScheduleNotify);
    EXPECT_EQ(m_timer->pendingCount(), 0U);
    EXPECT_EQ(m_launchMessages, 0);
    EXPECT_FALSE(std::filesystem::exists(preferenceFile()));
}

TEST_F(TidewatchChains, OwedLaunchMessageIsPostedOnce) {
    writePreferences(flagEntry(keys::kShouldNotifyMainProgram, true));
    start(kNoon);
    post(helpers::messages::kLoginScheduleNotify);
    EXPECT_EQ(m_launchMessages, 1);
    // The fallback of true makes a missing entry fail, so the flag must really have been written
    // as false. That stored false is what keeps the second login message from posting again.
    EXPECT_FALSE(stored(keys::kShouldNotifyMainProgram).toBool(true));
    post(helpers::messages::kLoginScheduleNotify);
    EXPECT_EQ(m_launchMessages, 1);
}

TEST_F(TidewatchChains, KillQuits) {
    start(kNoon);
    post(helpers::messages::kKillSchedulerService);
    EXPECT_EQ(m_quits, 1);
}

}  // namespace
