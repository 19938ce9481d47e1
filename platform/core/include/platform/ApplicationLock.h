#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

namespace platform {

// The application's lock around monitor and instrument calls. A caller waits at
// most 20 s (on the platform clock, never less than a short real moment, so
// that a time scale of 0 does not turn brief contention into a failure). It
// belongs to the run (thread) that took it: only the holder's ticket, or a
// release by that same thread, frees it; nothing frees a lock its caller does
// not hold.
class ApplicationLock {
public:
    static constexpr std::chrono::seconds kLongestWait{20};

    // A ticket, or nothing when the lock stayed taken for the whole wait.
    std::optional<std::uint64_t> acquire();
    void release(std::uint64_t ticket);
    // Releases the lock when the calling thread holds it; true when it did.
    bool releaseHeldByCaller();
    bool isHeld() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_bIsHeld = false;
    std::thread::id m_holder;
    std::uint64_t m_holderTicket = 0;
    std::uint64_t m_nextTicket = 1;
};

// Holds the application lock for one scope.
class ApplicationLockGuard {
public:
    explicit ApplicationLockGuard(ApplicationLock& lock) : m_lock(lock), m_ticket(lock.acquire()) {}
    ~ApplicationLockGuard() {
        if (m_ticket) m_lock.release(*m_ticket);
    }
    ApplicationLockGuard(const ApplicationLockGuard&) = delete;
    ApplicationLockGuard& operator=(const ApplicationLockGuard&) = delete;
    bool isLocked() const { return m_ticket.has_value(); }

private:
    ApplicationLock& m_lock;
    std::optional<std::uint64_t> m_ticket;
};

}  // namespace platform
