#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <utility>

namespace platform {

// The one clock every device wait goes through. A process-wide time scale lets
// the virtual lab run hours of waiting in moments; on hardware the scale is 1.
class Clock {
public:
    using Duration = std::chrono::nanoseconds;
    using TimePoint = std::chrono::steady_clock::time_point;

    static TimePoint now();

    // 1.0 waits real time, 0.001 a thousandth of it, 0 does not wait at all.
    // Negative or non-finite values are ignored.
    static void setTimeScale(double scale);
    static double timeScale();

    // The real time that a wait of `nominal` takes under the current scale.
    static Duration scaled(Duration nominal);
    // The real time a wait for a device's reply lasts: scaled, but under a
    // scaled-down clock never less than the nominal wait or kReplyWaitFloor,
    // whichever is shorter, so that a device on the far side of a line (a
    // simulator on a pseudo-terminal) has a real moment to answer.
    static Duration scaledReplyWait(Duration nominal);
    static constexpr std::chrono::milliseconds kReplyWaitFloor{250};

    // Waits `nominal` (scaled). Returns false when `stop` was requested before
    // or during the wait, true when the whole wait elapsed.
    static bool sleepFor(Duration nominal, std::stop_token stop = {});

    // Every wait is reported with its nominal length, before it starts, to each
    // observer: the one set here (tests check the waits of device sequences; an
    // empty function removes it) and every one added below, on the waiting thread.
    static void setWaitObserver(std::function<void(Duration nominal)> observer);

    using WaitObserverId = std::uint64_t;
    // Adds an observer beside the others; its id removes it. Removing an unknown
    // id does nothing. A wait that began before the removal may still report to it.
    static WaitObserverId addWaitObserver(std::function<void(Duration nominal)> observer);
    static void removeWaitObserver(WaitObserverId id);

    template <class Rep, class Period>
    static bool sleepFor(std::chrono::duration<Rep, Period> nominal, std::stop_token stop = {}) {
        return sleepFor(std::chrono::duration_cast<Duration>(nominal), std::move(stop));
    }
};

// An observer of every wait for as long as it is in scope.
class ScopedWaitObserver {
public:
    explicit ScopedWaitObserver(std::function<void(Clock::Duration nominal)> observer)
        : m_id(Clock::addWaitObserver(std::move(observer))) {}
    ~ScopedWaitObserver() { Clock::removeWaitObserver(m_id); }
    ScopedWaitObserver(const ScopedWaitObserver&) = delete;
    ScopedWaitObserver& operator=(const ScopedWaitObserver&) = delete;

private:
    Clock::WaitObserverId m_id;
};

// Restores the previous time scale when it leaves scope (tests, lab runs).
class ScopedTimeScale {
public:
    explicit ScopedTimeScale(double scale) : m_previous(Clock::timeScale()) { Clock::setTimeScale(scale); }
    ~ScopedTimeScale() { Clock::setTimeScale(m_previous); }
    ScopedTimeScale(const ScopedTimeScale&) = delete;
    ScopedTimeScale& operator=(const ScopedTimeScale&) = delete;

private:
    double m_previous;
};

}  // namespace platform
