#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/qt/DelayTimer.h"

namespace platform::qt::testing {

// A clock that stands still until a test moves it. Moving it runs every task
// that falls due, in the order of their due times (then of their starts), on
// the calling thread, with the clock at each task's due time while it runs.
class FakeDelayTimer final : public DelayTimer {
public:
    void start(Clock::Duration delay, std::function<void()> due) override;

    void advance(Clock::Duration by);
    Clock::Duration now() const;
    std::size_t pendingCount() const;

private:
    struct Pending {
        Clock::Duration dueAt;
        std::uint64_t order;
        std::function<void()> due;
    };
    mutable std::mutex m_mutex;
    Clock::Duration m_now = Clock::Duration::zero();
    std::uint64_t m_nextOrder = 0;
    std::vector<Pending> m_pending;
};

}  // namespace platform::qt::testing
