/*
 * Keeps delayed tasks in a list and runs them when a test advances the clock, instead of waiting
 * for real time. The mutex guards the list and the clock, but is not held while a task runs.
 */
#include "platform/qt/testing/FakeDelayTimer.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace platform::qt::testing {

void FakeDelayTimer::start(Clock::Duration delay, std::function<void()> due) {
    std::lock_guard lock(m_mutex);
    // A negative delay counts as zero, yet the task still waits for the next advance.
    m_pending.push_back({m_now + std::max(delay, Clock::Duration::zero()), m_nextOrder++, std::move(due)});
}

// The target is fixed at the start, and tasks started on the way count too. Advancing 100 ms from
// 0 with a task due at 30 that starts another with a delay of 50 runs them at 30 and 80, then
// leaves the clock at 100.
void FakeDelayTimer::advance(Clock::Duration by) {
    Clock::Duration target;
    {
        std::lock_guard lock(m_mutex);
        target = m_now + by;
    }
    for (;;) {
        std::optional<Pending> next;
        {
            std::lock_guard lock(m_mutex);
            const auto earliest = std::min_element(m_pending.begin(), m_pending.end(), [](const auto& a, const auto& b) {
                return a.dueAt != b.dueAt ? a.dueAt < b.dueAt : a.order < b.order;
            });
            if (earliest == m_pending.end() || earliest->dueAt > target) {
                m_now = target;
                return;
            }
            next = std::move(*earliest);
            m_pending.erase(earliest);
            m_now = next->dueAt;
        }
        // Without the lock: a task may start others.
        next->due();
    }
}

Clock::Duration FakeDelayTimer::now() const {
    std::lock_guard lock(m_mutex);
    return m_now;
}

std::size_t FakeDelayTimer::pendingCount() const {
    std::lock_guard lock(m_mutex);
    return m_pending.size();
}

}  // namespace platform::qt::testing
