/*
 * Checks that tasks handed to the dispatcher run on the main thread, in order and at their time,
 * and that cancelled or orphaned ones do not run. Immediate tasks need the Qt event loop, which
 * the tests turn by hand. Delayed ones follow a clock passed to the constructor, and a
 * FakeDelayTimer lets a test move that clock without waiting.
 */
#include "platform/qt/MainThreadDispatcher.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "QtTestSupport.h"
#include "platform/Clock.h"
#include "platform/qt/testing/FakeDelayTimer.h"

namespace {

using platform::qt::MainThreadDispatcher;
using platform::qt::testing::FakeDelayTimer;
using namespace std::chrono_literals;

TEST(MainThreadDispatcher, PostsFromAnyThreadRunOnTheMainThreadInOrder) {
    MainThreadDispatcher dispatcher;
    std::vector<int> ran;
    bool allOnMainThread = true;
    std::thread([&] {
        for (int i = 0; i < 3; ++i) {
            // The loop variable is captured by value because the loop is over before the task
            // runs.
            dispatcher.post([&, i] {
                allOnMainThread = allOnMainThread && MainThreadDispatcher::isMainThread();
                ran.push_back(i);
            });
        }
    }).join();
    EXPECT_TRUE(ran.empty()) << "nothing runs before the main thread handles its events";

    // The posting thread has been joined, and the tasks run inside this call, so the vector needs
    // no lock.
    ASSERT_TRUE(qt_test::processEventsUntil([&] { return ran.size() == 3; }));
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(allOnMainThread);
}

TEST(MainThreadDispatcher, DelayedTasksFireOnlyOnceTheClockPassesTheirTime) {
    auto clock = std::make_shared<FakeDelayTimer>();
    MainThreadDispatcher dispatcher(clock);
    std::vector<std::string> ran;
    dispatcher.postAfter(8s, [&] { ran.push_back("display change"); });
    dispatcher.postAfter(2s, [&] { ran.push_back("unplug"); });
    dispatcher.postAfter(8s, [&] { ran.push_back("second at 8 s"); });

    // At 7999 ms the 2 s task is due and both 8 s tasks are 1 ms short. The next step reaches
    // exactly 8000 ms, which already counts as due, and the two run in the order they were posted.
    clock->advance(7999ms);
    EXPECT_EQ(ran, (std::vector<std::string>{"unplug"}));
    clock->advance(1ms);
    EXPECT_EQ(ran, (std::vector<std::string>{"unplug", "display change", "second at 8 s"}));
    clock->advance(60s);
    EXPECT_EQ(ran.size(), 3u) << "each task fires once";
}

TEST(MainThreadDispatcher, CancelledTasksNeverRun) {
    auto clock = std::make_shared<FakeDelayTimer>();
    MainThreadDispatcher dispatcher(clock);
    int ran = 0;
    auto delayed = dispatcher.postAfter(1s, [&] { ++ran; });
    auto immediate = dispatcher.post([&] { ++ran; });
    // Cancelling through a copy must cancel the task itself, so the original handle reports it
    // too.
    auto copy = delayed;
    copy.cancel();
    immediate.cancel();

    clock->advance(2s);
    QCoreApplication::processEvents();

    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(delayed.isCancelled());
}

TEST(MainThreadDispatcher, TasksOfADestroyedDispatcherAreDropped) {
    auto clock = std::make_shared<FakeDelayTimer>();
    int ran = 0;
    {
        MainThreadDispatcher dispatcher(clock);
        dispatcher.postAfter(1s, [&] { ++ran; });
        dispatcher.post([&] { ++ran; });
    }
    // The counter outlives the dispatcher, so a task that wrongly survived would show up here as a
    // count above 0.
    clock->advance(2s);
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, 0);
}

// On the platform clock the delay follows the time scale: at scale 0 an 8 s delay passes at once.
TEST(MainThreadDispatcher, ThePlatformClockScalesDelays) {
    platform::ScopedTimeScale instant(0.0);
    MainThreadDispatcher dispatcher;
    bool ran = false;
    dispatcher.postAfter(8s, [&] { ran = true; });
    EXPECT_TRUE(qt_test::processEventsUntil([&] { return ran; }));
}

}  // namespace
