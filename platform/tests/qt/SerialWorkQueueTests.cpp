/*
 * Checks that the queue runs its tasks singly and in order, that cancelling drops waiting tasks
 * and wakes the running one, and that destroying the queue waits for the task under way. Tasks
 * report back through promises, and the 10 s limits on those waits turn a stuck queue into a
 * failure instead of a hang.
 */
#include "platform/qt/SerialWorkQueue.h"

#include <chrono>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Clock.h"

namespace {

using platform::qt::SerialWorkQueue;
using namespace std::chrono_literals;

TEST(SerialWorkQueue, RunsTasksOneAtATimeInTheOrderAdded) {
    std::vector<int> ran;
    std::mutex mutex;
    int running = 0;
    int mostAtOnce = 0;
    {
        // Declared before the queue, so the time scale is still in force while the queue is being
        // destroyed.
        platform::ScopedTimeScale fast(0.0);
        SerialWorkQueue queue;
        for (int i = 0; i < 20; ++i) {
            queue.add([&, i](std::stop_token) {
                {
                    std::lock_guard lock(mutex);
                    // Records the highest number of tasks inside at one moment; two overlapping
                    // tasks would make it 2.
                    mostAtOnce = std::max(mostAtOnce, ++running);
                }
                // The lock is released during the sleep, otherwise the mutex itself would keep
                // tasks apart and hide an overlap.
                platform::Clock::sleepFor(1ms);
                std::lock_guard lock(mutex);
                --running;
                ran.push_back(i);
            });
        }
        std::promise<void> drained;
        // Added last, so in a queue that keeps order it runs after the 20 counted tasks.
        queue.add([&](std::stop_token) { drained.set_value(); });
        ASSERT_EQ(drained.get_future().wait_for(10s), std::future_status::ready);
    }
    ASSERT_EQ(ran.size(), 20u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(ran[i], i);
    EXPECT_EQ(mostAtOnce, 1);
}

// A task sleeping 10 s is woken at once, the tasks behind it never start, and
// the queue takes new work afterwards.
TEST(SerialWorkQueue, CancelAllDropsPendingTasksAndWakesTheRunningOne) {
    SerialWorkQueue queue;
    std::promise<void> started;
    std::promise<bool> sleptFully;
    bool pendingRan = false;
    queue.add([&](std::stop_token stop) {
        started.set_value();
        sleptFully.set_value(platform::Clock::sleepFor(10s, stop));
    });
    queue.add([&](std::stop_token) { pendingRan = true; });
    // The cancel must meet a task that is already running, not one still waiting to start.
    ASSERT_EQ(started.get_future().wait_for(10s), std::future_status::ready);

    queue.cancelAll();

    auto slept = sleptFully.get_future();
    ASSERT_EQ(slept.wait_for(10s), std::future_status::ready);
    EXPECT_FALSE(slept.get()) << "the wait ended on the cancel, not after 10 s";
    std::promise<void> later;
    queue.add([&](std::stop_token stop) {
        // The earlier cancel must not carry over into the token of a task added after it.
        EXPECT_FALSE(stop.stop_requested());
        later.set_value();
    });
    ASSERT_EQ(later.get_future().wait_for(10s), std::future_status::ready);
    // The later task has run, so a surviving pending task, being ahead of it, would have run by
    // now.
    EXPECT_FALSE(pendingRan);
}

TEST(SerialWorkQueue, DestructionWaitsForTheRunningTask) {
    std::promise<void> started;
    bool finished = false;
    {
        SerialWorkQueue queue;
        queue.add([&](std::stop_token stop) {
            started.set_value();
            platform::Clock::sleepFor(10s, stop);
            // Set as the task's last step, so it is true after the block only if the destructor
            // waited for the task to end.
            finished = true;
        });
        ASSERT_EQ(started.get_future().wait_for(10s), std::future_status::ready);
    }
    EXPECT_TRUE(finished);
}

}  // namespace
