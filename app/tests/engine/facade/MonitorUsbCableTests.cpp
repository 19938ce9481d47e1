#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "FacadeTestKit.h"
#include "facade/MonitorUsbCable.h"
#include "usb/MonitorUsbWatcher.h"

namespace app::facade::testing {
namespace {

TEST(MonitorUsbCable, APlugInSetsTheLinkAndTellsTheHubAtOnce) {
    FacadeLab lab;
    EXPECT_FALSE(lab.engine->readIsOrbelMonitorUSBPluggedIn());
    lab.engine->monitorUSBCablePluggedNotification();
    EXPECT_TRUE(lab.engine->readIsOrbelMonitorUSBPluggedIn());
    EXPECT_EQ(lab.hub->cablePluggedIn.load(), 1);
    EXPECT_EQ(lab.hub->cablePluggedOut.load(), 0);
}

// The unplug's handler waits its 3 s on the calling (main) thread; once it
// returns the link is down, the manager refuses monitor commands and the hub
// has heard of the unplug, in that order. The engine can then be restarted as
// the unplug's handling does.
TEST(MonitorUsbCable, AnUnplugWaitsOnTheCallerThenMarksTheManagerAndTellsTheHub) {
    FacadeLab lab;
    ASSERT_TRUE(lab.start());
    ASSERT_TRUE(lab.engine->readIsOrbelMonitorUSBPluggedIn());
    WaitTimeline timeline(lab.monitor());
    std::vector<std::thread::id> waiters;
    std::mutex waitersMutex;
    const platform::ScopedWaitObserver settle([&](platform::Clock::Duration nominal) {
        std::lock_guard lock(waitersMutex);
        if (nominal == 3s) waiters.push_back(std::this_thread::get_id());
    });

    lab.engine->monitorUSBCableUnPluggedNotification();
    EXPECT_FALSE(lab.engine->readIsOrbelMonitorUSBPluggedIn());
    EXPECT_TRUE(lab.manager().isAppInitializationInProgress());
    EXPECT_EQ(lab.hub->cablePluggedOut.load(), 1);
    EXPECT_EQ(timeline.count(3s), 1);
    {
        std::lock_guard lock(waitersMutex);
        EXPECT_EQ(waiters, std::vector<std::thread::id>{std::this_thread::get_id()});
    }
    EXPECT_EQ(lab.hub->cablePluggedIn.load(), 0);
    EXPECT_FALSE(lab.engine->readIsAppInitInProgress()) << "a display change after the unplug still restarts";

    ASSERT_TRUE(lab.stop());
    ASSERT_TRUE(lab.start());
    EXPECT_EQ(lab.engine->readPellInitializationStatus(), kStateInitialised);
    EXPECT_FALSE(lab.manager().isAppInitializationInProgress());
    EXPECT_TRUE(lab.engine->readIsOrbelMonitorUSBPluggedIn());
}

// A recorded run thread whose join holds the start queue (in the next stop or
// start) until the test lets the run end.
class HeldStartQueue {
public:
    explicit HeldStartQueue(FacadeLab& lab) {
        FacadeEnvironment env = lab.environment();
        env.joinRunThread = [ended = m_ended](EngineThreadHandle) {
            ended.wait();
            return 0;
        };
        lab.engine = std::make_unique<OrbelEngine>(std::move(env));
        lab.engine->updateAlgorithmThread(5);
    }
    ~HeldStartQueue() { release(); }
    void release() {
        if (!m_released.exchange(true)) m_runEnds.set_value();
    }

private:
    std::promise<void> m_runEnds;
    std::shared_future<void> m_ended = m_runEnds.get_future().share();
    std::atomic<bool> m_released{false};
};

struct CancelCase {
    const char* name;
    // Cancels, and answers once the cancel has been made.
    std::function<bool(FacadeLab&)> cancel;
};

class QueuedStartCancel : public ::testing::TestWithParam<CancelCase> {};

// A start queued and not yet begun is skipped, and its completion still runs;
// the stop before it and later starts run as usual.
TEST_P(QueuedStartCancel, SkipsTheQueuedStartButRunsItsCompletion) {
    FacadeLab lab;
    HeldStartQueue held(lab);
    std::promise<void> stopped;
    lab.engine->stopOrbelEngine([&] { stopped.set_value(); });
    std::promise<void> started;
    lab.engine->startOrbelEngine([&] { started.set_value(); });
    EXPECT_TRUE(lab.engine->ReadIsEngineResetInProgress());

    ASSERT_TRUE(GetParam().cancel(lab));
    held.release();
    ASSERT_EQ(stopped.get_future().wait_for(60s), std::future_status::ready);
    ASSERT_EQ(started.get_future().wait_for(60s), std::future_status::ready);
    EXPECT_EQ(lab.engine->readPellInitializationStatus(), kStateNotStarted);
    EXPECT_FALSE(lab.manager().isInitialized());
    EXPECT_FALSE(lab.engine->ReadIsEngineResetInProgress());

    ASSERT_TRUE(lab.start());
    EXPECT_EQ(lab.engine->readPellInitializationStatus(), kStateInitialised);
}

INSTANTIATE_TEST_SUITE_P(
    Cancels, QueuedStartCancel,
    ::testing::Values(CancelCase{"DisplayChange",
                                 [](FacadeLab& lab) {
                                     lab.engine->cancelEngineQueues();
                                     return true;
                                 }},
                      CancelCase{"MonitorUnplug",
                                 [](FacadeLab& lab) {
                                     lab.engine->monitorUSBCableUnPluggedNotification();
                                     // The hub hears of it after the clean-up, before the handler returns.
                                     return lab.hub->cablePluggedOut.load() == 1;
                                 }}),
    [](const ::testing::TestParamInfo<CancelCase>& cancelCase) { return std::string(cancelCase.param.name); });

// A start that has begun (here: waiting for the run thread before it
// connects) is not cut short by a cancel.
TEST(EngineQueueCancel, AStartUnderWayGoesOn) {
    FacadeLab lab;
    HeldStartQueue held(lab);
    std::promise<void> started;
    lab.engine->startOrbelEngine([&] { started.set_value(); });
    ASSERT_TRUE(pollUntil([&] { return lab.engine->readAlgorithmThread() == 0; }, [] {})) << "the start has begun";
    lab.engine->cancelEngineQueues();
    held.release();
    ASSERT_EQ(started.get_future().wait_for(60s), std::future_status::ready);
    EXPECT_EQ(lab.engine->readPellInitializationStatus(), kStateInitialised);
}

TEST(MonitorUsbCable, TheObserversReachTheFacadeWhileTheyLive) {
    FacadeLab lab;
    platform::NotificationCenter center;
    {
        MonitorUsbCableObservers observers(*lab.engine, center);
        center.post(usb::kMonitorUsbPlugged);
        EXPECT_TRUE(lab.engine->readIsOrbelMonitorUSBPluggedIn());
        EXPECT_EQ(lab.hub->cablePluggedIn.load(), 1);
        center.post(usb::kMonitorUsbUnplugged);
        EXPECT_FALSE(lab.engine->readIsOrbelMonitorUSBPluggedIn());
    }
    center.post(usb::kMonitorUsbPlugged);
    EXPECT_FALSE(lab.engine->readIsOrbelMonitorUSBPluggedIn());
    EXPECT_EQ(lab.hub->cablePluggedIn.load(), 1);
}

}  // namespace
}  // namespace app::facade::testing
