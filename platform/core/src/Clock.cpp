/*
 * Runs waits on a time scale shared by the process and tells observers the nominal length of each
 * sleep. The observer list is an immutable snapshot behind a mutex: changes build a new list,
 * while a sleep takes the current one and reports to it unlocked. The clock itself stays real,
 * since only waits are scaled.
 */
#include "platform/Clock.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace platform {
namespace {

struct WaitObserver {
    Clock::WaitObserverId id;
    std::function<void(Clock::Duration)> report;
};
using WaitObservers = std::vector<WaitObserver>;

// Id 0 is the observer of setWaitObserver.
constexpr Clock::WaitObserverId kSetObserverId = 0;

std::atomic<double> processTimeScale{1.0};

struct ObserverRegistry {
    std::mutex mutex;
    // Replaced, never changed in place: a wait reports to the list it took.
    std::shared_ptr<const WaitObservers> observers = std::make_shared<const WaitObservers>();
    Clock::WaitObserverId lastId = kSetObserverId;
};

ObserverRegistry& observerRegistry() {
    static ObserverRegistry registry;
    return registry;
}

// Replaces the observer with this id (removes it for an empty function).
void replaceObserver(Clock::WaitObserverId id, std::function<void(Clock::Duration)> report) {
    auto& registry = observerRegistry();
    std::lock_guard lock(registry.mutex);
    auto observers = std::make_shared<WaitObservers>();
    // Copies all but the entry with this id, so a replaced observer moves to the end of the list.
    for (const WaitObserver& observer : *registry.observers) {
        if (observer.id != id) observers->push_back(observer);
    }
    if (report) observers->push_back({id, std::move(report)});
    registry.observers = std::move(observers);
}

void reportWait(Clock::Duration nominal) {
    std::shared_ptr<const WaitObservers> observers;
    {
        auto& registry = observerRegistry();
        std::lock_guard lock(registry.mutex);
        // Observers are called after the lock is gone, so they may add or remove observers
        // themselves. One removed meanwhile can still get this report.
        observers = registry.observers;
    }
    for (const WaitObserver& observer : *observers) observer.report(nominal);
}

}  // namespace

void Clock::setWaitObserver(std::function<void(Duration nominal)> observer) {
    replaceObserver(kSetObserverId, std::move(observer));
}

Clock::WaitObserverId Clock::addWaitObserver(std::function<void(Duration nominal)> observer) {
    WaitObserverId id = kSetObserverId;
    {
        auto& registry = observerRegistry();
        std::lock_guard lock(registry.mutex);
        // Ids start at 1, as 0 is reserved. The lock must end before replaceObserver, which takes
        // the same non-recursive mutex.
        id = ++registry.lastId;
    }
    replaceObserver(id, std::move(observer));
    return id;
}

void Clock::removeWaitObserver(WaitObserverId id) {
    if (id != kSetObserverId) replaceObserver(id, {});
}

Clock::TimePoint Clock::now() {
    return std::chrono::steady_clock::now();
}

void Clock::setTimeScale(double scale) {
    // Negative, infinite and NaN scales are ignored and the previous scale stays; 0 is valid and
    // makes scaled waits vanish.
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

Clock::Duration Clock::scaledReplyWait(Duration nominal) {
    // The floor only matters when scaling shortens the wait: at scale 0 a nominal wait above the
    // floor becomes the floor, and a shorter one keeps its nominal length.
    return std::max(scaled(nominal), std::min<Duration>(nominal, kReplyWaitFloor));
}

bool Clock::sleepFor(Duration nominal, std::stop_token stop) {
    // The report comes first, so observers also hear of sleeps that a stop request cuts short or
    // prevents.
    reportWait(nominal);
    if (stop.stop_requested()) {
        return false;
    }
    const Duration real = scaled(nominal);
    if (real <= Duration::zero()) {
        std::this_thread::yield();
        return !stop.stop_requested();
    }
    // A token without a stop source can never be triggered, so a plain sleep is enough.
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
