#include <gtest/gtest.h>

#include <thread>

#include "platform/ApplicationLock.h"
#include "platform/Clock.h"

namespace platform {
namespace {

TEST(ApplicationLock, OnlyItsHolderFreesIt) {
    ScopedTimeScale noWaiting(0.0);
    ApplicationLock lock;
    const auto held = lock.acquire();
    ASSERT_TRUE(held.has_value());
    EXPECT_FALSE(lock.acquire().has_value()) << "a held lock is not taken twice";

    // Another thread (another run) neither frees it by releasing nor with a stale ticket.
    std::thread([&] { EXPECT_FALSE(lock.releaseHeldByCaller()); }).join();
    lock.release(*held + 1);
    EXPECT_TRUE(lock.isHeld());

    // The holder's run frees it at its stop point; its late ticket then frees nothing.
    EXPECT_TRUE(lock.releaseHeldByCaller());
    std::optional<std::uint64_t> next;
    std::thread([&] { next = lock.acquire(); }).join();
    ASSERT_TRUE(next.has_value());
    lock.release(*held);
    EXPECT_TRUE(lock.isHeld()) << "the stale ticket must not free the new holder";
    lock.release(*next);
    EXPECT_FALSE(lock.isHeld());
    EXPECT_FALSE(lock.releaseHeldByCaller());
}

TEST(ApplicationLock, GuardHoldsForItsScope) {
    ScopedTimeScale noWaiting(0.0);
    ApplicationLock lock;
    {
        ApplicationLockGuard guard(lock);
        EXPECT_TRUE(guard.isLocked());
        ApplicationLockGuard second(lock);
        EXPECT_FALSE(second.isLocked()) << "the wait ran out";
    }
    EXPECT_FALSE(lock.isHeld());
}

}  // namespace
}  // namespace platform
