/*
 * Drives a FacadeLab engine through changes of run state and checks what leaves it: progress bar
 * writes to the simulated monitor, the flag in the shared suite, and the signal on the session
 * bus. The progress tests hand percentages to the engine, wait for its log to report an outcome
 * for each, and only then look at the monitor's writes. The run state test swaps in an engine with
 * a real suite writer and a real notification sender, and listens as a separate peer.
 */
#include <gtest/gtest.h>

#include <QString>

#include "FacadeTestKit.h"
#include "QtTestSupport.h"
#include "facade/ProgramWiring.h"
#include "platform/Logger.h"
#include "platform/plist/SharedSuite.h"
#include "platform/plist/UserDefaults.h"
#include "platform/qt/DistributedNotifications.h"

namespace app::facade::testing {
namespace {

// Queues the percentages and waits until the facade has logged the outcome of each.
void sendProgress(FacadeLab& lab, const std::vector<int>& percentages) {
    // The observer shares ownership of the counter and the counter is atomic, so a log line may
    // come from a thread other than the one that polls here.
    auto outcomes = std::make_shared<std::atomic<int>>(0);
    platform::log::setObserver([outcomes](std::string_view line) {
        // The line that says a percentage was queued is skipped; counting it would end the wait
        // before the outcome is known.
        if (line.find("OrbelEngine: progress") != std::string_view::npos &&
            line.find("queued") == std::string_view::npos)
            ++*outcomes;
    });
    for (int percentage : percentages) lab.engine->updatePercentageToMCC(percentage);
    pollUntil([&] { return *outcomes >= static_cast<int>(percentages.size()); }, [] {});
    platform::log::setObserver({});
    EXPECT_EQ(*outcomes, static_cast<int>(percentages.size()));
}

TEST(MonitorProgressBar, ValuesReachAnInternalPatternMonitorHalfASecondApart) {
    FacadeLab lab({.internalPattern = true});
    ASSERT_TRUE(lab.start());
    lab.engine->updateCalibrationProgressStatus(true);
    lab.monitor().clearLogs();
    WaitTimeline timeline(lab.monitor());
    sendProgress(lab, {10, 20, 30});

    const auto writes = writesTo(lab.monitor(), kProgressBar);
    ASSERT_EQ(writes.size(), 3U);
    for (std::size_t i = 0; i < writes.size(); ++i) {
        // The percentage is in the low byte of the written value: the third write, i = 2, must
        // carry 10 * 3 = 30.
        EXPECT_EQ(writes[i].value & 0xFFU, 10U * (i + 1));
        if (i > 0) {
            EXPECT_GE(timeline.timeOfWrite(writes[i].index) - timeline.timeOfWrite(writes[i - 1].index), 500ms);
        }
    }
}

TEST(MonitorProgressBar, NothingIsSentWhereItWouldNotShow) {
    // Each case sets just one of the three conditions against the write, so a failure names the
    // condition that was ignored.
    const struct {
        const char* why;
        bool internalPattern;
        bool runInProgress;
        bool appStarting;
    } cases[] = {
        {"a monitor without internal patterns", false, true, false},
        {"no run in progress", true, false, false},
        {"the application starting", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        FacadeLab lab({.internalPattern = c.internalPattern});
        ASSERT_TRUE(lab.start());
        lab.engine->updateCalibrationProgressStatus(c.runInProgress);
        lab.engine->updateIsAppInitInProgress(c.appStarting);
        lab.monitor().clearLogs();
        // Returns once both outcomes are logged, so an empty write list means the values were
        // turned down and not that they are still waiting.
        sendProgress(lab, {40, 50});
        EXPECT_TRUE(writesTo(lab.monitor(), kProgressBar).empty());
    }
}

TEST(MonitorProgressBar, APercentageBeforeTheEngineStartIsDropped) {
    FacadeLab lab({.internalPattern = true});
    lab.engine->updatePercentageToMCC(10);
    lab.engine->dropProgressQueue();
    EXPECT_TRUE(writesTo(lab.monitor(), kProgressBar).empty());
}

TEST(RunState, TheFlagIsPublishedToTheOtherProgramsOnlyWhenARunBegins) {
    // The process id keeps the directories of parallel test runs apart.
    const fs::path config = fs::temp_directory_path() / ("lumivane-facade-suite-" + std::to_string(::getpid()));
    fs::create_directories(config);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    platform::qt::DistributedNotifications notifications;
    ASSERT_TRUE(notifications.isConnected());
    qt_test::Peer peer;
    ASSERT_TRUE(peer.isReady());

    FacadeLab lab;
    // The engine is rebuilt from the lab's own environment with two functions replaced. The lambda
    // below keeps a reference to notifications, which is declared before the lab and so outlives
    // the engine that calls it.
    FacadeEnvironment env = lab.environment();
    env.setSharedSuiteFlag = writeSharedSuiteFlag;
    env.postDistributed = [&](const platform::Notification& notification) { notifications.post(notification); };
    lab.engine = std::make_unique<OrbelEngine>(std::move(env));
    namespace suite = platform::plist::shared_suite;

    lab.engine->updateCalibrationProgressStatus(true);
    EXPECT_TRUE(lab.engine->isCalibrationInProgress());
    EXPECT_TRUE(platform::plist::UserDefaults(suite::kDomain).boolean(suite::kCalibrationValidationInProgress));
    EXPECT_EQ(peer.nextLine(), R"(ssa{sv} s:"CALIBRATION_VALIDATION_INPROGRESS" s:"" a{sv}[])");

    lab.engine->updateCalibrationProgressStatus(false);
    EXPECT_FALSE(lab.engine->isCalibrationInProgress());
    // Reading the optional value tells a stored false from a key that was never written.
    const auto stored = platform::plist::UserDefaults(suite::kDomain).value(suite::kCalibrationValidationInProgress);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(*stored, platform::Value(false));
    // Signals of one sender arrive in order: the next one the peer sees is this marker.
    notifications.post("Marker");
    EXPECT_EQ(peer.nextLine(), R"(ssa{sv} s:"Marker" s:"" a{sv}[])");
    std::error_code ignored;
    fs::remove_all(config, ignored);
}

}  // namespace
}  // namespace app::facade::testing
