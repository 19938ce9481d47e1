/*
 * Starts the built Tidewatch as a child process and judges it from outside: by the runs of stub
 * programs, the stored preferences, the launch messages on the bus and whether the process has
 * ended. A test writes the preferences first, then starts the program and waits until it owns its
 * bus name, and only then posts messages, which would otherwise find no listener. BusPeer plays
 * the main program by owning its name, or a stranger by owning none. Since the program runs on its
 * own, results are polled with processEventsUntil(), and settle() gives an unwanted second effect
 * time to show.
 */
#include <chrono>
#include <string>
#include <ctime>

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "HelperTestSupport.h"
#include "helpers/HelperPreferences.h"
#include "helpers/ProgramBusNames.h"
#include "helpers/ProgramMessages.h"
#include "helpers/TrustedSenders.h"
#include "platform/IsoDate.h"
#include "platform/qt/DistributedNotifications.h"

// The program itself on the test's session bus, its clock scaled a hundredfold,
// with stub programs beside it.
namespace {

using namespace std::chrono_literals;
namespace keys = helpers::preference_keys;
namespace messages = helpers::messages;
using helpers_test::processEventsUntil;

class TidewatchProgram : public helpers_test::HomeFolderTest {
protected:
    // The base class goes first, because it sets up the home folder and environment that the rest
    // relies on. The observer counts launch messages in m_launchMessages, which starts at zero for
    // each test.
    void SetUp() override {
        HomeFolderTest::SetUp();
        helpers::acceptTrustedMessagesOnlyFromTheirSenders(m_notifications);
        m_notifications.addObserver(messages::kLaunchCalibrationWindow,
                                    [this](const platform::Notification&) { ++m_launchMessages; });
    }

    // Ends both children before the base class puts the environment back. A process that was never
    // started is in the NotRunning state and is passed over.
    void TearDown() override {
        for (QProcess* process : {&m_process, &m_second}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
        HomeFolderTest::TearDown();
    }

    static void start(QProcess& process) {
        // Read at each start, so the child gets the home, bin and bus settings that the fixture
        // has put in the environment by then.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A wait of 30 s in the program takes about 300 ms of real time.
        environment.insert(QStringLiteral("LUMIVANE_TIME_SCALE"), QStringLiteral("0.01"));
        process.setProcessEnvironment(environment);
        // The child's error output goes straight to the test's own, where it helps to explain a
        // failure.
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(LUMIVANE_TIDEWATCH), QStringList());
        ASSERT_TRUE(process.waitForStarted(10000));
    }

    // Started, and listening: it owns its name only once its observers are in place.
    void startTidewatch() {
        start(m_process);
        ASSERT_TRUE(processEventsUntil([] { return helpers::isProgramRunning("Tidewatch"); }));
    }

    bool hasEnded(QProcess& process) { return process.state() == QProcess::NotRunning; }

    // Real time for the program's messages and timers to settle.
    static void settle(std::chrono::milliseconds real) {
        const auto until = std::chrono::steady_clock::now() + real;
        // The limit lies a second beyond the time asked for, so the condition ends the wait and
        // not the limit: 300 ms gets a limit of 1300 ms.
        processEventsUntil([&] { return std::chrono::steady_clock::now() >= until; }, static_cast<int>(real.count()) + 1000);
    }

    static platform::Date now() { return std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now()); }

    static std::string flag(const char* key, bool value) {
        return std::string("<key>") + key + "</key>" + (value ? "<true/>" : "<false/>");
    }

    platform::qt::DistributedNotifications m_notifications;
    QProcess m_process;
    QProcess m_second;
    int m_launchMessages = 0;
};

TEST_F(TidewatchProgram, ReminderRescheduleLaunchesTheReminderOnce) {
    writeStubProgram("Nudgelet");
    writePreferences(flag(keys::kSchedulerEnabled, true));
    startTidewatch();
    // Two seconds ahead on the program's clock is about 20 ms of real waiting.
    ASSERT_TRUE(m_notifications.post(messages::kRescheduleCalibration,
                                     {{helpers::message_keys::kDate, platform::Value(now() + 2s)}}));
    // The stub adds a line to its marker file per run, so a second launch would show as 2 after
    // the wait below.
    ASSERT_TRUE(processEventsUntil([&] { return stubRuns("Nudgelet") == 1; }));
    settle(300ms);  // half a minute on the program's clock, the 5 s re-run included
    EXPECT_EQ(stubRuns("Nudgelet"), 1);
}

TEST_F(TidewatchProgram, ReservationWithTheMainProgramAbsentLaunchesItAndOwesTheMessage) {
    writeStubProgram("Lumivane");
    // Both the exited and the notify flag start as false, so finding them true later proves that
    // Tidewatch wrote them.
    writePreferences(flag(keys::kReservationEnabled, true) + flag(keys::kMainProgramExited, false) +
                     flag(keys::kShouldNotifyMainProgram, false));
    startTidewatch();
    ASSERT_TRUE(m_notifications.post(messages::kRescheduleAutoCalibration,
                                     {{helpers::message_keys::kDate, platform::Value(now() + 2s)}}));
    ASSERT_TRUE(processEventsUntil([&] { return stubRuns("Lumivane") == 1; }));
    // Reads the preferences file anew on each call, which is how a write by the other process
    // becomes visible.
    const auto stored = [](const char* key) {
        return helpers::preferences::boolean(helpers::preferences::read(), key);
    };
    // Polled, because the launch and the stored flag are seen separately and the stub may have run
    // before the flag can be read.
    ASSERT_TRUE(processEventsUntil([&] { return stored(keys::kShouldNotifyMainProgram); }));
    EXPECT_TRUE(stored(keys::kMainProgramExited));
    EXPECT_EQ(m_launchMessages, 0);

    // The main program has come up and asks for what it is owed: once.
    helpers_test::BusPeer mainProgram;
    // The name is taken before posting, so that the message comes from the owner of the main
    // program's name.
    ASSERT_TRUE(mainProgram.own("org.lumivane.Lumivane"));
    ASSERT_TRUE(mainProgram.post(messages::kLoginScheduleNotify));
    ASSERT_TRUE(processEventsUntil([&] { return m_launchMessages == 1; }));
    ASSERT_TRUE(processEventsUntil([&] { return !stored(keys::kShouldNotifyMainProgram); }));
    // Asking again must bring nothing: the debt was cleared with the first message, and the count
    // stays at 1.
    ASSERT_TRUE(mainProgram.post(messages::kLoginScheduleNotify));
    settle(200ms);
    EXPECT_EQ(m_launchMessages, 1);
    EXPECT_EQ(stubRuns("Lumivane"), 1);
}

// The reserved minute comes with the main program running: exactly one launch
// message (the Part's re-run armed the same minute again and sent a second).
TEST_F(TidewatchProgram, ReservedMinuteSendsExactlyOneLaunchMessage) {
    // The current minute cut off plus two gives a whole minute that lies between one and two
    // minutes ahead. At 10:15:40 it is 10:17:00, 80 s away, which the scaled clock turns into
    // about 0.8 s.
    const auto minute = std::chrono::floor<std::chrono::minutes>(now()) + 2min;
    const std::time_t seconds = std::chrono::system_clock::to_time_t(minute);
    // The hour and minute preferences are written in local time, so they are taken from
    // localtime_r() and describe the same moment as the stored date.
    std::tm local{};
    ::localtime_r(&seconds, &local);
    writePreferences(flag(keys::kReservationEnabled, true) + "<key>" + keys::kAutoSchedulerNextDate + "</key><date>" +
                     platform::formatIsoDateSeconds(minute) + "</date><key>" + keys::kAutoSchedulerPeriod +
                     "</key><integer>1</integer><key>" + keys::kAutoSchedulerHours + "</key><integer>" +
                     std::to_string(local.tm_hour) + "</integer><key>" + keys::kAutoSchedulerMinutes + "</key><integer>" +
                     std::to_string(local.tm_min) + "</integer>");
    helpers_test::BusPeer mainProgram;
    // Owned before Tidewatch starts, so the main program counts as running from the outset and is
    // sent a message instead of being launched.
    ASSERT_TRUE(mainProgram.own("org.lumivane.Lumivane"));
    startTidewatch();
    ASSERT_TRUE(processEventsUntil([&] { return m_launchMessages == 1; }));
    settle(600ms);  // another minute on the program's clock
    EXPECT_EQ(m_launchMessages, 1);
    const auto next = helpers::preferences::read().dictionary[keys::kAutoSchedulerNextDate].toDate();
    ASSERT_TRUE(next.has_value());
    // The stored date must have moved on to another day, not stayed at the minute just served:
    // after 10:17 today it has to lie later than 09:17 tomorrow.
    EXPECT_GT(*next, minute + 23h);
}

TEST_F(TidewatchProgram, KillFromTheMainProgramEndsIt) {
    writePreferences(flag(keys::kSchedulerEnabled, true));
    startTidewatch();
    // Posts the same message without owning the main program's name. The 200 ms that follow are
    // about 20 s on the program's clock, time enough for a wrong reaction to show.
    helpers_test::BusPeer stranger;
    ASSERT_TRUE(stranger.post(messages::kKillSchedulerService));
    settle(200ms);
    EXPECT_FALSE(hasEnded(m_process)) << "only the main program may end it";

    helpers_test::BusPeer mainProgram;
    ASSERT_TRUE(mainProgram.own("org.lumivane.Lumivane"));
    ASSERT_TRUE(mainProgram.post(messages::kKillSchedulerService));
    ASSERT_TRUE(processEventsUntil([&] { return hasEnded(m_process); }));
    EXPECT_EQ(m_process.exitCode(), 0);
}

TEST_F(TidewatchProgram, SecondCopyEndsAtOnceAndTheFirstKeepsItsTimers) {
    writeStubProgram("Nudgelet");
    writePreferences(flag(keys::kSchedulerEnabled, true));
    startTidewatch();
    // start() and not startTidewatch(): the first copy already owns the name, so waiting for the
    // name would say nothing about the second.
    start(m_second);
    ASSERT_TRUE(processEventsUntil([&] { return hasEnded(m_second); }));
    EXPECT_EQ(m_second.exitCode(), 0);
    EXPECT_FALSE(hasEnded(m_process));
    // Posted after the second copy has ended, so the launch shows that the first still listens and
    // still runs its timers.
    ASSERT_TRUE(m_notifications.post(messages::kRescheduleCalibration,
                                     {{helpers::message_keys::kDate, platform::Value(now() + 1s)}}));
    EXPECT_TRUE(processEventsUntil([&] { return stubRuns("Nudgelet") == 1; }));
}

}  // namespace
