/*
 * Runs a ReminderFlow inside the test process and checks what it asks for by counting calls to the
 * services it was given. Those services read fixture fields at call time, so a test sets a field
 * and then drives the flow through its start steps, Calibrate, Cancel or a message from another
 * bus connection. Posts travel over the bus and come back later, which is why a check on them
 * follows a sentinel that has gone the same way. The delay before the pop-up request moves on by a
 * timer the test advances by hand.
 */
#include "ReminderFlow.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "HelperTestSupport.h"
#include "ReminderPreferences.h"
#include "helpers/HelperPreferences.h"
#include "helpers/ProgramMessages.h"
#include "helpers/TrustedSenders.h"
#include "platform/qt/DistributedNotifications.h"
#include "platform/qt/testing/FakeDelayTimer.h"

// The reminder's steps in this process on the fake clock, with the real
// preference file of the test's home and the real bus.
namespace {

using helpers::nudgelet::ReminderFlow;
using helpers_test::kRemindersOn;
using platform::qt::testing::FakeDelayTimer;
using namespace std::chrono_literals;
namespace keys = helpers::preference_keys;
namespace messages = helpers::messages;

// Ends in 123 ms so that rounding to whole seconds would show. The count is below 2^53, so a real
// holds it exactly and the tests can compare stored and posted times with plain equality.
const platform::Date kShownAt{std::chrono::milliseconds(1768474800123)};

// The flow posts and listens through the same m_notifications as the observers set here, so its
// own posts reach the counters. m_flow is declared after m_notifications and is therefore
// destroyed before it.
class NudgeletFlow : public helpers_test::HomeFolderTest {
protected:
    void SetUp() override {
        HomeFolderTest::SetUp();
        helpers::acceptTrustedMessagesOnlyFromTheirSenders(m_notifications);
        m_notifications.addObserver(messages::kMaximizeMainWindow, [this](const platform::Notification&) { ++m_maximizes; });
        m_notifications.addObserver(messages::kLastShownReminderDateTime, [this](const platform::Notification& message) {
            m_shownPosts.push_back(message.userInfo.at(helpers::message_keys::kLastShownReminderDateTime));
        });
        m_notifications.addObserver("NudgeletTestSentinel", [this](const platform::Notification&) { ++m_sentinels; });
    }

    // Builds a fresh flow and drops the one before it, so a reference from an earlier call dangles
    // after the next. The services capture the fixture and not its values: changing m_read or
    // m_runInProgress later also changes what an existing flow sees.
    ReminderFlow& make() {
        m_flow = std::make_unique<ReminderFlow>(
            m_notifications, helpers::nudgelet::ReminderServices{
                                 .now = [] { return kShownAt; },
                                 .readPreferences = [this] { return m_read(); },
                                 .writePreference =
                                     [](const std::string& key, const platform::Value& value) {
                                         return helpers::preferences::write(key, value);
                                     },
                                 .isRunInProgress = [this] { return m_runInProgress; },
                                 .isMainProgramRunning = [this] { return m_mainProgramRuns; },
                                 .launchMainProgram =
                                     [this] {
                                         // Counts the launch and reports success without starting
                                         // anything, so the flow goes on to its wait as after a
                                         // real launch.
                                         ++m_launches;
                                         return true;
                                     },
                                 .enableCalibrate = [this] { ++m_enables; },
                                 .quit = [this] { ++m_quits; },
                                 .timer = m_timer,
                             });
        return *m_flow;
    }

    // Both start steps, as the program runs them.
    ReminderFlow& startShown() {
        // viewLoaded comes before finishedLaunching, and the second step is called even if the
        // first has already quit. The flush then lets the shown-time post arrive before the caller
        // looks at m_shownPosts.
        ReminderFlow& flow = make();
        flow.viewLoaded();
        flow.finishedLaunching();
        flush();
        return flow;
    }

    // Waits until everything this process posted earlier has come back. The count is compared with
    // its value before the post, so sentinels from earlier calls don't satisfy the wait. A failed
    // ASSERT leaves this helper alone; the calling test runs on.
    void flush() {
        const int before = m_sentinels;
        m_notifications.post("NudgeletTestSentinel");
        ASSERT_TRUE(helpers_test::processEventsUntil([&] { return m_sentinels > before; }));
    }

    // Posts as another program would, then settles it with a sentinel from the same peer. Signals
    // of one sender keep their order, so once the sentinel is in, the message was delivered or
    // dropped. A sentinel from a different connection would not prove that.
    void postFrom(helpers_test::BusPeer& peer, const char* name, const std::string& object = {}) {
        ASSERT_TRUE(peer.post(name, object));
        ASSERT_TRUE(peer.post("NudgeletTestSentinel"));
        const int before = m_sentinels;
        ASSERT_TRUE(helpers_test::processEventsUntil([&] { return m_sentinels > before; }));
    }

    // Reads the file afresh on each call, so it sees what was written and not what the flow
    // remembers. A missing file gives nothing, just as a missing key does.
    std::optional<platform::Value> storedShownTime() {
        const auto read = helpers::preferences::read();
        const auto found = read.dictionary.find(keys::kLastShownReminderDateTime);
        if (found == read.dictionary.end()) return std::nullopt;
        return found->second;
    }

    platform::qt::DistributedNotifications m_notifications;
    std::shared_ptr<FakeDelayTimer> m_timer = std::make_shared<FakeDelayTimer>();
    std::unique_ptr<ReminderFlow> m_flow;
    std::function<platform::plist::PropertyListRead()> m_read = [] { return helpers::preferences::read(); };
    bool m_runInProgress = false;
    bool m_mainProgramRuns = false;
    int m_launches = 0;
    int m_enables = 0;
    int m_quits = 0;
    int m_maximizes = 0;
    int m_sentinels = 0;
    std::vector<platform::Value> m_shownPosts;
};

TEST_F(NudgeletFlow, StartSteps) {
    struct Case {
        const char* why;
        std::optional<std::string> file;  // nothing: no file
        bool runInProgress;
        bool quits;
        bool enabled;
        bool recorded;  // written and posted
        bool posted;
    };
    const std::string header = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>";
    // Enabling Calibrate depends on the run check and not on the reminder setting: with reminders
    // off, or with no file, one enable and one quit are both expected. A run in progress gives the
    // quit without the enable.
    const Case cases[] = {
        {"reminders on", header + kRemindersOn + "</dict></plist>", false, false, true, true, true},
        {"reminders off", header + "<key>SchedulerEnableFlag</key><false/></dict></plist>", false, true, true, false,
         false},
        {"no file", std::nullopt, false, true, true, false, false},
        {"a run in progress quits at load", header + kRemindersOn + "</dict></plist>", true, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The rows share one home, so the folder is cleared first; otherwise the "no file" row
        // would find the file of the row before it.
        std::filesystem::remove_all(dataFolder());
        if (c.file) writeText(preferenceFile(), *c.file);
        // Counters and posts start again for each row, and the run flag must be set before
        // startShown(), which builds the flow and runs the check at once.
        m_quits = m_enables = 0;
        m_shownPosts.clear();
        m_runInProgress = c.runInProgress;
        startShown();
        EXPECT_EQ(m_quits, c.quits ? 1 : 0);
        EXPECT_EQ(m_enables, c.enabled ? 1 : 0);
        const auto stored = storedShownTime();
        EXPECT_EQ(stored.has_value(), c.recorded);
        if (stored) {
            EXPECT_TRUE(stored->isReal());
            EXPECT_EQ(stored->toReal(), 1768474800123.0);
        }
        ASSERT_EQ(m_shownPosts.size(), c.posted ? 1U : 0U);
        if (c.posted) {
            EXPECT_EQ(m_shownPosts[0], platform::Value(1768474800123.0));
        }
        EXPECT_EQ(std::filesystem::exists(preferenceFile()), c.file.has_value()) << "never creates the file";
    }
}

// The file is spoiled after the reminder-on check: the write fails, the shown
// time goes out all the same.
TEST_F(NudgeletFlow, UnreadableFileStillPostsTheShownTime) {
    writeText(preferenceFile(), "not a property list");
    int reads = 0;
    // The first read is made up and says reminders are on; the second and later ones go to the
    // spoiled file. With the real file from the start, the flow would never be told that the
    // reminders are on.
    m_read = [&reads] {
        if (++reads > 1) return helpers::preferences::read();
        platform::plist::PropertyListRead remindersOn;
        remindersOn.status = platform::plist::PropertyListRead::Status::Read;
        remindersOn.dictionary[keys::kSchedulerEnabled] = true;
        return remindersOn;
    };
    startShown();
    EXPECT_EQ(m_quits, 0);
    ASSERT_EQ(m_shownPosts.size(), 1U);
    EXPECT_EQ(m_shownPosts[0], platform::Value(1768474800123.0));
    // The failed write must leave the old bytes alone instead of replacing them with a new list.
    EXPECT_EQ(readText(preferenceFile()), "not a property list");
}

TEST_F(NudgeletFlow, RunStartWhileShownQuitsWithoutAMessage) {
    writePreferences(kRemindersOn);
    startShown();
    helpers_test::BusPeer mainProgram;
    postFrom(mainProgram, messages::kCalibrationValidationInProgress);
    EXPECT_EQ(m_quits, 0) << "the flag still reads NO";
    // One enable comes from the start and one from the message: it makes the flow check the run
    // flag again, and a flag still off enables Calibrate once more.
    EXPECT_EQ(m_enables, 2);
    m_runInProgress = true;
    postFrom(mainProgram, messages::kCalibrationValidationInProgress);
    EXPECT_EQ(m_quits, 1);
    EXPECT_EQ(m_maximizes, 0);
}

TEST_F(NudgeletFlow, CalibrateWithTheMainProgramRunningAsksItUpAndQuits) {
    writePreferences(kRemindersOn);
    m_mainProgramRuns = true;
    startShown().calibrate();
    // The quit is counted directly, but the request is counted when it comes back from the bus, so
    // it needs the flush.
    flush();
    EXPECT_EQ(m_maximizes, 1);
    EXPECT_EQ(m_quits, 1);
    EXPECT_EQ(m_launches, 0);
}

TEST_F(NudgeletFlow, CalibrateWithTheMainProgramAbsentLaunchesItAndAsksItUpLater) {
    writePreferences(kRemindersOn);
    helpers_test::BusPeer mainProgram;
    // The peer owns the trusted name, so the sender rule lets its TERMINATEHELPER through. That
    // the flow stays open then shows that it isn't listening yet, not that the message was
    // dropped.
    ASSERT_TRUE(mainProgram.own("org.lumivane.Lumivane"));
    ReminderFlow& flow = startShown();
    postFrom(mainProgram, messages::kTerminateHelper, messages::kMainProgramObject);
    EXPECT_EQ(m_quits, 0) << "TERMINATEHELPER is observed only after the launch";

    flow.calibrate();
    EXPECT_EQ(m_launches, 1);
    // Checks both sides of the limit: 1 ms short of the delay nothing has been asked for, and the
    // last 1 ms brings the request and the quit.
    m_timer->advance(helpers::nudgelet::kMaximizeDelay - 1ms);
    flush();
    EXPECT_EQ(m_maximizes, 0) << "the pop-up stays until the wait is over";
    m_timer->advance(1ms);
    flush();
    EXPECT_EQ(m_maximizes, 1);
    EXPECT_EQ(m_quits, 1);
}

TEST_F(NudgeletFlow, TerminateHelperAfterTheLaunchEndsItAtOnce) {
    struct Case {
        const char* why;
        bool ownsMainProgramName;
        std::string object;
        bool quits;
    };
    // Object and sender must both be right: the first row has only the sender right, the second
    // only the object. One flow serves the rows and m_quits is not reset, so the row that quits
    // has to be last.
    const Case cases[] = {
        {"another object", true, "Dovan.Quillon", false},
        {"a sender that does not own the name", false, "org.lumivane.Lumivane", false},
        {"the main program", true, "org.lumivane.Lumivane", true},
    };
    writePreferences(kRemindersOn);
    startShown().calibrate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Lives for one row, so its bus name is free again before a later row claims it. own()
        // fails while another connection holds the name.
        helpers_test::BusPeer sender;
        if (c.ownsMainProgramName) {
            ASSERT_TRUE(sender.own("org.lumivane.Lumivane"));
        }
        postFrom(sender, messages::kTerminateHelper, c.object);
        EXPECT_EQ(m_quits, c.quits ? 1 : 0);
    }
    // The quit also calls off the wait begun by the launch: a minute later there is neither a
    // pop-up request nor a second quit.
    m_timer->advance(1min);
    flush();
    EXPECT_EQ(m_maximizes, 0);
    EXPECT_EQ(m_quits, 1);
}

TEST_F(NudgeletFlow, CancelQuits) {
    writePreferences(kRemindersOn);
    startShown().cancel();
    EXPECT_EQ(m_quits, 1);
    m_flow->cancel();
    EXPECT_EQ(m_quits, 1) << "one quit";
}

}  // namespace
