/*
 * Checks that a queue of operations keeps to its limit, starts work in the order given and waits
 * for it on request or on destruction. The limit test blocks its operations on a Gate, counts how
 * many are inside together, then opens the gate and waits for the queue. The order test uses a
 * limit of one and records the indices.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "lut3d/OperationQueue.h"

namespace {

using tintor::OperationQueue;

// Operations that hold until released, counting how many run at once.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    int running = 0;
    int mostAtOnce = 0;
    int finished = 0;
    bool open = false;

    void operation() {
        std::unique_lock lock(mutex);
        ++running;
        mostAtOnce = std::max(mostAtOnce, running);
        // Operations and awaitRunning share one condition variable, so notify_all is needed to
        // reach the test thread among blocked operations.
        changed.notify_all();
        changed.wait(lock, [this] { return open; });
        --running;
        ++finished;
    }
    // Waits (ten seconds at most) until `count` operations run at once.
    bool awaitRunning(int count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), [&] { return running == count; });
    }
    void release() {
        std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
};

TEST(OperationQueue, AtMostTheLimitRunsAtOnceAndEveryOperationRuns) {
    struct Case {
        std::size_t limit;
        int operations;
    };
    for (const Case& c : {Case{3, 8}, Case{9, 8}, Case{0, 2}}) {
        SCOPED_TRACE(c.limit);
        Gate gate;
        OperationQueue queue(c.limit);
        for (int i = 0; i < c.operations; ++i) queue.add([&gate] { gate.operation(); });
        // A limit of 0 counts as 1: limits 3, 9 and 0 with 8, 8 and 2 operations give 3, 8 and 1
        // at once.
        const int expected = std::min<int>(c.operations, std::max<int>(int(c.limit), 1));
        ASSERT_TRUE(gate.awaitRunning(expected));
        // The pause gives an operation beyond the limit time to start, which would raise
        // mostAtOnce.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(gate.mostAtOnce, expected);
        // Must come before the wait, or the blocked operations would not finish.
        gate.release();
        queue.waitUntilAllAreFinished();
        EXPECT_EQ(gate.finished, c.operations);
    }
}

TEST(OperationQueue, OperationsStartInTheOrderAdded) {
    std::vector<int> order;
    std::mutex mutex;
    {
        OperationQueue queue(1);
        for (int i = 0; i < 5; ++i) {
            queue.add([&, i] {
                std::lock_guard lock(mutex);
                order.push_back(i);
            });
        }
    }  // the queue waits for them
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

}  // namespace
