/*
 * Checks how Clock scales waits, ends them on a stop request and reports them to observers. The
 * time scale and the observers are shared through static functions, so the tests change the scale
 * through ScopedTimeScale and remove the observers they add. With a scale of 0 an hour's wait
 * returns at once, which lets long waits be tested quickly.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using platform::Clock;
using platform::ScopedTimeScale;

TEST(Clock, ScaleShortensWaits) {
    ScopedTimeScale scale(0.001);
    EXPECT_EQ(Clock::scaled(3s), 3ms);
    // A negative wait becomes zero instead of staying negative.
    EXPECT_EQ(Clock::scaled(-1s), Clock::Duration::zero());
}

TEST(Clock, InvalidScalesAreIgnored) {
    ScopedTimeScale scale(0.5);
    // Neither a negative scale nor NaN may replace the 0.5 already set.
    Clock::setTimeScale(-1.0);
    Clock::setTimeScale(std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(Clock::timeScale(), 0.5);
}

TEST(Clock, ZeroScaleReturnsAtOnceAndReportsCompletion) {
    ScopedTimeScale scale(0.0);
    EXPECT_TRUE(Clock::sleepFor(1h));
}

TEST(Clock, StopRequestEndsALongWait) {
    ScopedTimeScale scale(1.0);
    std::stop_source stop;
    auto sleeper = std::async(std::launch::async, [&] { return Clock::sleepFor(1h, stop.get_token()); });
    // Gives the other thread time to enter its wait. If it is slower, the token is already stopped
    // and the result is still false.
    std::this_thread::sleep_for(10ms);
    stop.request_stop();
    EXPECT_FALSE(sleeper.get());
}

TEST(Clock, AlreadyStoppedTokenDoesNotWait) {
    std::stop_source stop;
    stop.request_stop();
    EXPECT_FALSE(Clock::sleepFor(1h, stop.get_token()));
}

// The test observer and added observers each see every wait; removing one,
// or clearing the test observer, leaves the others reporting.
TEST(Clock, EveryObserverSeesEveryWaitUntilItIsRemoved) {
    // Waits take no time here, yet the observers are expected to get the unscaled lengths.
    ScopedTimeScale scale(0.0);
    std::vector<Clock::Duration> set;
    std::vector<Clock::Duration> added;
    std::vector<Clock::Duration> scoped;
    Clock::setWaitObserver([&](Clock::Duration wait) { set.push_back(wait); });
    const auto id = Clock::addWaitObserver([&](Clock::Duration wait) { added.push_back(wait); });
    {
        platform::ScopedWaitObserver inScope([&](Clock::Duration wait) { scoped.push_back(wait); });
        Clock::sleepFor(3s);
    }
    Clock::removeWaitObserver(0);  // an id never handed out removes nothing
    Clock::sleepFor(2s);
    Clock::setWaitObserver({});
    Clock::sleepFor(250ms);
    Clock::removeWaitObserver(id);
    Clock::removeWaitObserver(id);  // nor does a second removal
    Clock::sleepFor(1h);

    // The 2 s wait comes after the scoped observer has gone, the 250 ms wait after the test
    // observer is cleared, and the 1 h wait after the last removal, so no list holds it.
    EXPECT_EQ(set, (std::vector<Clock::Duration>{3s, 2s}));
    EXPECT_EQ(added, (std::vector<Clock::Duration>{3s, 2s, 250ms}));
    EXPECT_EQ(scoped, (std::vector<Clock::Duration>{3s}));
}

}  // namespace
