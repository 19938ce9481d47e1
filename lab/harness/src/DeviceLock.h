#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

namespace lab {

// The application's device lock around monitor and instrument calls. Unlike a
// mutex it can be cleared from another thread (the engine does so when it
// stops a run inside a guarded call); a holder whose ticket was cleared then
// releases nothing.
class DeviceLock {
public:
    // Waits at most 20 s on the platform clock (but never less than a short
    // real moment, so that a scale of 0 does not turn brief contention into
    // a failure). Nothing when the lock stayed taken.
    std::optional<std::uint64_t> acquire();
    void release(std::uint64_t ticket);
    // Releases the lock whoever holds it; true when it was held.
    bool clear();
    bool isHeld() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_bIsHeld = false;
    std::uint64_t m_holderTicket = 0;
    std::uint64_t m_nextTicket = 1;
};

// Holds the device lock for one scope.
class DeviceLockGuard {
public:
    explicit DeviceLockGuard(DeviceLock& lock) : m_lock(lock), m_ticket(lock.acquire()) {}
    ~DeviceLockGuard() {
        if (m_ticket) m_lock.release(*m_ticket);
    }
    DeviceLockGuard(const DeviceLockGuard&) = delete;
    DeviceLockGuard& operator=(const DeviceLockGuard&) = delete;
    bool isLocked() const { return m_ticket.has_value(); }

private:
    DeviceLock& m_lock;
    std::optional<std::uint64_t> m_ticket;
};

}  // namespace lab
