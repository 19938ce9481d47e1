#include <gtest/gtest.h>

#include "../../harness/src/DeviceLock.h"
#include "platform/Clock.h"

namespace lab {
namespace {

TEST(DeviceLock, ClearedLockCanBeTakenAgainAndTheOldHolderReleasesNothing) {
    platform::ScopedTimeScale noWaiting(0.0);
    DeviceLock lock;
    const auto stopped = lock.acquire();
    ASSERT_TRUE(stopped.has_value());
    EXPECT_FALSE(lock.acquire().has_value()) << "a held lock is not taken twice";

    EXPECT_TRUE(lock.clear());  // the engine stopped a run inside a guarded call
    const auto next = lock.acquire();
    ASSERT_TRUE(next.has_value());
    lock.release(*stopped);  // the stopped call unwinds late
    EXPECT_TRUE(lock.isHeld()) << "the stale ticket must not free the new holder";
    lock.release(*next);
    EXPECT_FALSE(lock.isHeld());
    EXPECT_FALSE(lock.clear());
}

}  // namespace
}  // namespace lab
