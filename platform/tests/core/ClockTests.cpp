#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;
using platform::Clock;
using platform::ScopedTimeScale;

TEST(Clock, ScaleShortensWaits) {
    ScopedTimeScale scale(0.001);
    EXPECT_EQ(Clock::scaled(3s), 3ms);
    EXPECT_EQ(Clock::scaled(-1s), Clock::Duration::zero());
}

TEST(Clock, InvalidScalesAreIgnored) {
    ScopedTimeScale scale(0.5);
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
    std::this_thread::sleep_for(10ms);
    stop.request_stop();
    EXPECT_FALSE(sleeper.get());
}

TEST(Clock, AlreadyStoppedTokenDoesNotWait) {
    std::stop_source stop;
    stop.request_stop();
    EXPECT_FALSE(Clock::sleepFor(1h, stop.get_token()));
}

}  // namespace
