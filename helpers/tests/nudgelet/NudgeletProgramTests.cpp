/*
 * Starts the built reminder as a child process and judges it from outside, by its exit code, the
 * preference file and its posts on the bus. The child gets the test's home through the
 * environment, so the fixture's set-up has to come before the start. The run flag goes through the
 * shared suite on disk and must be stored before the program is started or sent a message, since
 * that is when it looks.
 */
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "HelperTestSupport.h"
#include "ReminderPreferences.h"
#include "helpers/HelperPreferences.h"
#include "helpers/ProgramBusNames.h"
#include "helpers/ProgramMessages.h"
#include "platform/plist/UserDefaults.h"
#include "platform/qt/DistributedNotifications.h"

// The program itself on the test's session bus.
namespace {

namespace keys = helpers::preference_keys;
namespace messages = helpers::messages;
using helpers_test::kRemindersOn;
using helpers_test::processEventsUntil;

class NudgeletProgram : public helpers_test::HomeFolderTest {
protected:
    void SetUp() override {
        HomeFolderTest::SetUp();
        m_notifications.addObserver(messages::kLastShownReminderDateTime, [this](const platform::Notification& message) {
            m_shownPosts.push_back(message.userInfo.at(helpers::message_keys::kLastShownReminderDateTime).toReal());
        });
    }

    // A test that fails midway leaves the program running, so it is killed here, with up to 5 s
    // for it to go. This comes before the base class restores the environment.
    void TearDown() override {
        if (!hasEnded()) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
        HomeFolderTest::TearDown();
    }

    // Takes the environment as it stands now, with the test's folders in it, and passes the
    // program's error output on to the test's own. The same QProcess is used again by the next
    // row, so the program before must have ended.
    void startNudgelet() {
        m_process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(LUMIVANE_NUDGELET), QStringList());
        ASSERT_TRUE(m_process.waitForStarted(10000));
    }

    bool hasEnded() { return m_process.state() == QProcess::NotRunning; }

    static void setRunInProgress(bool inProgress) {
        namespace suite = helpers::shared_suite;
        ASSERT_TRUE(platform::plist::UserDefaults(suite::kDomain).setValue(suite::kCalibrationValidationInProgress, inProgress));
    }

    bool hasStoredShownTime() {
        const auto read = helpers::preferences::read();
        return read.dictionary.count(keys::kLastShownReminderDateTime) > 0;
    }

    platform::qt::DistributedNotifications m_notifications;
    QProcess m_process;
    std::vector<double> m_shownPosts;
};

TEST_F(NudgeletProgram, EndsAtOnceWithNothingRecorded) {
    struct Case {
        const char* why;
        const char* entries;
        bool runInProgress;
    };
    const Case cases[] = {
        {"reminders off", "<key>SchedulerEnableFlag</key><false/>", false},
        {"a run in progress", kRemindersOn, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        writePreferences(c.entries);
        setRunInProgress(c.runInProgress);
        startNudgelet();
        // The process state changes through Qt's event loop, so the wait has to process events; a
        // plain sleep would not see the end.
        ASSERT_TRUE(processEventsUntil([&] { return hasEnded(); }));
        EXPECT_EQ(m_process.exitCode(), 0);
        EXPECT_FALSE(hasStoredShownTime());
        EXPECT_TRUE(m_shownPosts.empty());
    }
}

// Shown: the time is written and posted, Calibrate waits; a run start ends it.
TEST_F(NudgeletProgram, RecordsTheShownTimeAndEndsWhenARunStarts) {
    writePreferences(kRemindersOn);
    setRunInProgress(false);
    // Taken before the start, in the same milliseconds as the posted time, so it is a lower bound:
    // a smaller value would mean an old or wrongly scaled time.
    const double before = static_cast<double>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count());
    startNudgelet();
    ASSERT_TRUE(processEventsUntil([&] { return m_shownPosts.size() == 1; }));
    // Read as soon as the post is in, which holds the program to its order: the time is stored
    // first and posted afterwards. The two must be the same number, not two readings of the clock.
    const auto read = helpers::preferences::read();
    const platform::Value stored = read.dictionary.at(keys::kLastShownReminderDateTime);
    EXPECT_TRUE(stored.isReal());
    EXPECT_EQ(stored.toReal(), m_shownPosts[0]);
    EXPECT_GE(m_shownPosts[0], before);
    EXPECT_TRUE(helpers::preferences::boolean(read, keys::kSchedulerEnabled)) << "other keys stay";
    // The post may come before the program can be found as running, so this is waited for instead
    // of being checked once.
    ASSERT_TRUE(processEventsUntil([] { return helpers::isProgramRunning("Nudgelet"); }));
    EXPECT_FALSE(hasEnded());

    // The flag goes first because the message makes the program look at it. The other way round,
    // the program could still read "no run" and stay open. The peer needs no bus name, as this
    // message is taken from any sender.
    setRunInProgress(true);
    helpers_test::BusPeer mainProgram;
    ASSERT_TRUE(mainProgram.post(messages::kCalibrationValidationInProgress));
    ASSERT_TRUE(processEventsUntil([&] { return hasEnded(); }));
    EXPECT_EQ(m_process.exitCode(), 0);
}

}  // namespace
