#include "platform/Clock.h"

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform {
namespace {
std::atomic<double> processTimeScale{1.0};
std::mutex observerMutex;
std::function<void(Clock::Duration)> waitObserver;
}

void Clock::setWaitObserver(std::function<void(Duration nominal)> observer) {
    std::lock_guard lock(observerMutex);
    waitObserver = std::move(observer);
}

Clock::TimePoint Clock::now() {
    return std::chrono::steady_clock::now();
}

void Clock::setTimeScale(double scale) {
    if (std::isfinite(scale) && scale >= 0.0) {
        processTimeScale.store(scale);
    }
}

double Clock::timeScale() {
    return processTimeScale.load();
}

Clock::Duration Clock::scaled(Duration nominal) {
    if (nominal <= Duration::zero()) {
        return Duration::zero();
    }
    const double real = static_cast<double>(nominal.count()) * timeScale();
    return Duration(static_cast<Duration::rep>(real));
}

bool Clock::sleepFor(Duration nominal, std::stop_token stop) {
    {
        std::function<void(Duration)> observer;
        {
            std::lock_guard lock(observerMutex);
            observer = waitObserver;
        }
        if (observer) observer(nominal);
    }
    if (stop.stop_requested()) {
        return false;
    }
    const Duration real = scaled(nominal);
    if (real <= Duration::zero()) {
        std::this_thread::yield();
        return !stop.stop_requested();
    }
    if (!stop.stop_possible()) {
        std::this_thread::sleep_for(real);
        return true;
    }
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    // Only a stop request wakes this wait early.
    wake.wait_for(lock, stop, real, [] { return false; });
    return !stop.stop_requested();
}

}  // namespace platform
