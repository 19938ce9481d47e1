/*
 * Keeps waits for the server at a real-time minimum however far the platform clock shortens them.
 */
#include "updates/ServerWait.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace app::settings::updates {

platform::Clock::Duration serverWaitLength(platform::Clock::Duration nominal) {
    return std::max<platform::Clock::Duration>(platform::Clock::scaled(nominal), kMinimumServerWait);
}

bool waitForServer(platform::Clock::Duration nominal, std::stop_token ended) {
    const auto start = std::chrono::steady_clock::now();
    if (!platform::Clock::sleepFor(nominal, ended)) return true;
    // If 3 s nominal shrinks to 10 ms, about 990 ms are left to wait here.
    const auto remaining = serverWaitLength(nominal) - (std::chrono::steady_clock::now() - start);
    if (remaining <= platform::Clock::Duration::zero()) return ended.stop_requested();
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    // Nothing notifies this condition, so only a stop request or the time-out ends it.
    return wake.wait_for(lock, ended, remaining, [] { return false; }) || ended.stop_requested();
}

}  // namespace app::settings::updates
