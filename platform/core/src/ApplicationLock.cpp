/*
 * Grants one holder at a time and identifies each hold by a ticket. A hold ends either with its
 * ticket, from any thread, or from the thread that acquired it, and each release wakes one waiter.
 */
#include "platform/ApplicationLock.h"

#include <algorithm>

#include "platform/Clock.h"

namespace platform {
namespace {

constexpr std::chrono::milliseconds kShortestRealWait{50};

}  // namespace

std::optional<std::uint64_t> ApplicationLock::acquire() {
    // Even at time scale 0 a caller waits up to 50 ms of real time for the holder to let go.
    const auto wait =
        std::max<Clock::Duration>(Clock::scaled(kLongestWait), kShortestRealWait);
    std::unique_lock lock(m_mutex);
    if (!m_released.wait_for(lock, wait, [this] { return !m_bIsHeld; })) return std::nullopt;
    m_bIsHeld = true;
    m_holder = std::this_thread::get_id();
    m_holderTicket = m_nextTicket++;
    return m_holderTicket;
}

void ApplicationLock::release(std::uint64_t ticket) {
    {
        std::lock_guard lock(m_mutex);
        // A ticket from an earlier hold no longer matches, so a late second release cannot free
        // the next holder.
        if (!m_bIsHeld || m_holderTicket != ticket) return;
        m_bIsHeld = false;
    }
    m_released.notify_one();
}

bool ApplicationLock::releaseHeldByCaller() {
    {
        std::lock_guard lock(m_mutex);
        if (!m_bIsHeld || m_holder != std::this_thread::get_id()) return false;
        m_bIsHeld = false;
    }
    m_released.notify_one();
    return true;
}

bool ApplicationLock::isHeld() const {
    std::lock_guard lock(m_mutex);
    return m_bIsHeld;
}

}  // namespace platform
