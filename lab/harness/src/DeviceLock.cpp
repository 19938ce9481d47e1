/*
 * Hands out the device lock as numbered tickets: acquire waits on a condition variable until the
 * held flag falls, and release and clear lower the flag and wake one waiter. One mutex guards the
 * flag and both ticket numbers.
 */
#include "DeviceLock.h"

#include <algorithm>
#include <chrono>

#include "platform/Clock.h"

namespace lab {

namespace {

constexpr std::chrono::seconds kLongestWait{20};
constexpr std::chrono::milliseconds kShortestRealWait{50};

}  // namespace

std::optional<std::uint64_t> DeviceLock::acquire() {
    const auto wait = std::max<platform::Clock::Duration>(platform::Clock::scaled(kLongestWait), kShortestRealWait);
    std::unique_lock lock(m_mutex);
    if (!m_released.wait_for(lock, wait, [this] { return !m_bIsHeld; })) return std::nullopt;
    m_bIsHeld = true;
    m_holderTicket = m_nextTicket++;
    return m_holderTicket;
}

void DeviceLock::release(std::uint64_t ticket) {
    {
        std::lock_guard lock(m_mutex);
        // If ticket 1 is cleared inside its guarded call and ticket 2 is then given out, the late
        // release(1) finds holder 2 and leaves it alone.
        if (!m_bIsHeld || m_holderTicket != ticket) return;
        m_bIsHeld = false;
    }
    m_released.notify_one();
}

bool DeviceLock::clear() {
    bool wasHeld = false;
    {
        std::lock_guard lock(m_mutex);
        wasHeld = m_bIsHeld;
        m_bIsHeld = false;
    }
    m_released.notify_one();
    return wasHeld;
}

bool DeviceLock::isHeld() const {
    std::lock_guard lock(m_mutex);
    return m_bIsHeld;
}

}  // namespace lab
