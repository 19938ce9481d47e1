/*
 * Tests Wakeling, which launches the main program after a wait if the preference file allows it,
 * and then stays until that program's termination message arrives. One fixture runs it inside the
 * test process on a fake clock with counted launches and quits, which allows exact checks around
 * the end of the wait. The other starts the real executable with a stub main program beside it and
 * watches the process, its error output and the stub's run count. Messages come from separate bus
 * peers, because acceptance depends on who owns the main program's name.
 */
#include "WakelingStart.h"

#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "HelperTestSupport.h"
#include "helpers/HelperPreferences.h"
#include "helpers/ProgramBusNames.h"
#include "helpers/TrustedSenders.h"
#include "platform/plist/FileLock.h"
#include "platform/qt/DistributedNotifications.h"
#include "platform/qt/testing/FakeDelayTimer.h"

namespace {

using helpers::wakeling::WakelingStart;
using platform::qt::DistributedNotifications;
using platform::qt::testing::FakeDelayTimer;
using namespace std::chrono_literals;

// Wakeling in this process on the fake clock, with the real preference file
// of the test's home and the real bus; launches and quits are counted.
class WakelingInProcess : public helpers_test::HomeFolderTest {
protected:
    void SetUp() override {
        HomeFolderTest::SetUp();
        // Sets up the sender check on this object before Wakeling uses it; the row with a sender
        // that does not own the name depends on it.
        helpers::acceptTrustedMessagesOnlyFromTheirSenders(m_notifications);
    }

    // The running state is captured by value and stays fixed for this instance. Calling start()
    // again replaces the earlier Wakeling but keeps the counters and the fake clock, so tests with
    // several rounds reset the counters themselves.
    WakelingStart& start(bool mainProgramRuns = false) {
        m_wakeling = std::make_unique<WakelingStart>(
            m_notifications, helpers::wakeling::WakelingServices{
                                 .isMainProgramRunning = [mainProgramRuns] { return mainProgramRuns; },
                                 .readPreferences =
                                     [this] {
                                         ++m_preferenceReads;
                                         return helpers::preferences::read();
                                     },
                                 .launchMainProgram =
                                     [this] {
                                         ++m_launches;
                                         return true;
                                     },
                                 .quit = [this] { ++m_quits; },
                                 .timer = m_timer,
                             });
        m_wakeling->start();
        return *m_wakeling;
    }

    DistributedNotifications m_notifications;
    std::shared_ptr<FakeDelayTimer> m_timer = std::make_shared<FakeDelayTimer>();
    // Declared after the notifications and the timer, so it is destroyed before them.
    std::unique_ptr<WakelingStart> m_wakeling;
    int m_preferenceReads = 0;
    int m_launches = 0;
    int m_quits = 0;
};

TEST_F(WakelingInProcess, LaunchesAfterTheWaitWhenThePreferenceFileAllows) {
    struct Case {
        const char* why;
        std::optional<std::string> file;  // nothing: no file
        bool launches;
    };
    const std::string header = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    // A missing auto start flag is read in two ways: with no file or an empty dictionary the
    // launch goes ahead, but a dictionary that holds other keys and lacks this one prevents it.
    const Case cases[] = {
        {"no file", std::nullopt, true},
        {"an empty dictionary", header + "<dict/></plist>", true},
        {"auto start off", header + "<dict><key>AutoStartEnableFlag</key><false/></dict></plist>", false},
        {"auto start on", header + "<dict><key>AutoStartEnableFlag</key><true/></dict></plist>", true},
        {"other keys only", header + "<dict><key>CalibrationHours</key><integer>15</integer></dict></plist>", false},
        {"not a property list", "garbage", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Removes what the row before left behind; otherwise the row without a file would find an
        // old one.
        std::filesystem::remove_all(dataFolder());
        if (c.file) writeText(preferenceFile(), *c.file);
        m_launches = 0;
        m_quits = 0;
        start();
        // Stops 1 ms before the end of the wait, so the next advance of 1 ms crosses it exactly.
        // Both steps are relative, so time left over from earlier rows does not matter.
        m_timer->advance(helpers::wakeling::kLaunchDelay - 1ms);
        EXPECT_EQ(m_launches, 0) << "launched before the wait ended";
        m_timer->advance(1ms);
        EXPECT_EQ(m_launches, c.launches ? 1 : 0);
        EXPECT_EQ(m_quits, 0) << "Wakeling stays until it is told to quit";
    }
}

TEST_F(WakelingInProcess, QuitsAtOnceWithoutReadingAnythingWhenTheMainProgramRuns) {
    start(true);
    // Checked before the clock moves, so the quit must have happened inside start(). The hour that
    // follows shows that no delayed read or launch was left behind.
    EXPECT_EQ(m_quits, 1);
    EXPECT_EQ(m_timer->pendingCount(), 0U);
    m_timer->advance(1h);
    EXPECT_EQ(m_preferenceReads, 0);
    EXPECT_EQ(m_launches, 0);
}

// The termination message from the owner of the main program's name with the
// main program's object ends Wakeling; any other object, none, or a sender
// that does not own the name leaves it running.
TEST_F(WakelingInProcess, OnlyTheMainProgramsTerminationMessageEndsIt) {
    struct Case {
        const char* why;
        bool ownsMainProgramName;
        std::string object;
        bool quits;
    };
    // The row that quits has to stay last: m_quits is not reset between rows, so a quit in an
    // earlier row would still be counted in the ones after it.
    const Case cases[] = {
        {"another object", true, "Dovan.Quillon", false},
        {"no object", true, "", false},
        {"a sender that does not own the name", false, "org.lumivane.Lumivane", false},
        {"the main program", true, "org.lumivane.Lumivane", true},
    };
    start();
    // The wait has to be over first, because Wakeling does not listen for the termination message
    // until then.
    m_timer->advance(helpers::wakeling::kLaunchDelay);
    int sentinels = 0;
    m_notifications.addObserver("WakelingTestSentinel", [&](const platform::Notification&) { ++sentinels; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Created anew for each row, so that ownership of the name belongs to that row; the third
        // row needs a sender without it.
        helpers_test::BusPeer sender;
        if (c.ownsMainProgramName) {
            ASSERT_TRUE(sender.own("org.lumivane.Lumivane"));
        }
        const int before = sentinels;
        ASSERT_TRUE(sender.post("KestCalibrationHelperterminationNotification", c.object));
        // The same peer sends the marker after the termination message. Once the marker has
        // arrived, the earlier message has been delivered or dropped, so a quit count of 0 is a
        // result and not just a message still on its way.
        ASSERT_TRUE(sender.post("WakelingTestSentinel"));
        ASSERT_TRUE(helpers_test::processEventsUntil([&] { return sentinels > before; }));
        EXPECT_EQ(m_quits, c.quits ? 1 : 0);
    }
}

// The message is observed only once the wait is over: one that comes during
// the wait is lost, the launch follows, and a later one ends Wakeling.
TEST_F(WakelingInProcess, ATerminationDuringTheWaitIsLostAndTheLaunchFollows) {
    start();
    m_timer->advance(2s);
    int sentinels = 0;
    m_notifications.addObserver("WakelingTestSentinel", [&](const platform::Notification&) { ++sentinels; });
    helpers_test::BusPeer mainProgram;
    ASSERT_TRUE(mainProgram.own("org.lumivane.Lumivane"));
    // An ASSERT that fails in here returns from the lambda alone; the test body carries on with
    // its next line.
    const auto terminateThenSentinel = [&] {
        const int before = sentinels;
        ASSERT_TRUE(mainProgram.post("KestCalibrationHelperterminationNotification", "org.lumivane.Lumivane"));
        ASSERT_TRUE(mainProgram.post("WakelingTestSentinel"));
        ASSERT_TRUE(helpers_test::processEventsUntil([&] { return sentinels > before; }));
    };
    terminateThenSentinel();
    EXPECT_EQ(m_quits, 0) << "a termination during the wait is lost";
    // Advances by the rest of the wait: with the 2 s already run, this reaches kLaunchDelay
    // exactly.
    m_timer->advance(helpers::wakeling::kLaunchDelay - 2s);
    EXPECT_EQ(m_launches, 1);
    EXPECT_EQ(m_quits, 0);
    terminateThenSentinel();
    EXPECT_EQ(m_quits, 1);
}

// The program itself, with a stub main program beside it and its clock scaled.
class WakelingProgram : public helpers_test::HomeFolderTest {
protected:
    void startWakeling(QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel) {
        // The environment set on a QProcess replaces the inherited one as a whole. Starting from a
        // copy of this process's environment keeps what the child needs besides the time scale.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LUMIVANE_TIME_SCALE"), QStringLiteral("0.01"));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(channels);
        m_process.start(QStringLiteral(LUMIVANE_WAKELING), QStringList());
        ASSERT_TRUE(m_process.waitForStarted(10000));
    }

    bool hasEnded() { return m_process.state() == QProcess::NotRunning; }

    // The child is ended before the base class tears down, so it is not left running against the
    // test's home. A test that failed halfway leaves it alive, and this is where that is handled.
    void TearDown() override {
        if (!hasEnded()) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
        HomeFolderTest::TearDown();
    }

    QProcess m_process;
};

TEST_F(WakelingProgram, LaunchesTheMainProgramBesideItAndEndsOnItsMessage) {
    writeStubProgram("Lumivane");
    startWakeling();
    // A termination message sent during the wait would be lost. The launch of the stub shows that
    // the wait is over, so the test waits for it before it posts.
    ASSERT_TRUE(helpers_test::processEventsUntil([&] { return stubRuns("Lumivane") == 1; }));
    ASSERT_TRUE(helpers_test::processEventsUntil([] { return helpers::isProgramRunning("Wakeling"); }));
    EXPECT_FALSE(hasEnded());

    helpers_test::BusPeer mainProgram;
    ASSERT_TRUE(mainProgram.own("org.lumivane.Lumivane"));
    ASSERT_TRUE(mainProgram.post("KestCalibrationHelperterminationNotification", "org.lumivane.Lumivane"));
    EXPECT_TRUE(helpers_test::processEventsUntil([&] { return hasEnded(); }));
    EXPECT_EQ(m_process.exitCode(), 0);
    EXPECT_EQ(stubRuns("Lumivane"), 1);
}

// A preference file that cannot be read, or stays locked by another program,
// launches nothing, whatever it holds.
TEST_F(WakelingProgram, LaunchesNothingWhenThePreferenceFileCannotBeRead) {
    struct Case {
        const char* why;
        std::string file;
        bool locked;
    };
    const Case cases[] = {
        {"not a property list", "garbage", false},
        {"locked with auto start off", "<key>AutoStartEnableFlag</key><false/>", true},
    };
    writeStubProgram("Lumivane");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        if (c.locked) {
            writePreferences(c.file);
        } else {
            writeText(preferenceFile(), c.file);
        }
        // Lives for one row and is taken before Wakeling starts, so the file is locked for the
        // whole time the process runs; the lock is released when the row ends.
        std::optional<platform::plist::FileLock> lock;
        if (c.locked) {
            lock = platform::plist::FileLock::acquire(preferenceFile(), platform::plist::FileLock::Kind::Exclusive, 0ms);
            ASSERT_TRUE(lock.has_value());
        }
        // The default channel mode forwards the error output to the test's own; separate channels
        // let the test read it.
        startWakeling(QProcess::SeparateChannels);
        QByteArray errors;
        ASSERT_TRUE(helpers_test::processEventsUntil([&] {
            // The text can arrive in pieces, so the output is collected and the whole of it
            // searched on each pass.
            errors += m_process.readAllStandardError();
            return errors.contains("the main program is not launched");
        })) << errors.toStdString();
        // Meaningful because the line on the error output has already been seen: the decision not
        // to launch has been made by now.
        EXPECT_EQ(stubRuns("Lumivane"), 0);
        EXPECT_FALSE(hasEnded()) << "Wakeling waits for the main program's message";
        // The next row starts the same QProcess object again, which works only once this process
        // has finished.
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

TEST_F(WakelingProgram, EndsAtOnceWhenTheMainProgramRuns) {
    // With a stub in place, a launch made by mistake would be counted rather than fail unseen.
    writeStubProgram("Lumivane");
    helpers_test::BusPeer mainProgram;
    // Owning the bus name is how the main program counts as running here, so the name must be
    // taken before Wakeling starts and looks for it.
    ASSERT_TRUE(mainProgram.own("org.lumivane.Lumivane"));
    startWakeling();
    EXPECT_TRUE(helpers_test::processEventsUntil([&] { return hasEnded(); }));
    EXPECT_EQ(m_process.exitCode(), 0);
    EXPECT_EQ(stubRuns("Lumivane"), 0);
}

}  // namespace
