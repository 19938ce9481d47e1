/*
 * Puts time limits on waiting for an engine run's thread to end and on a stop call that might not
 * return.
 */
#include "RunControl.h"

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "frame/RunThreads.h"

namespace driver {

using namespace std::chrono_literals;

platform::Clock::Duration runTimeLimit() { return platform::Clock::scaled(2h) + 2min; }

bool waitForRunEnd(EngineThreadHandle handle, platform::Clock::Duration limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The thread is checked before the deadline, so a run that has already ended counts as ended
    // even with a zero limit.
    while (tintor::frame::isRunThreadRunning(handle)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

bool stopWithin(std::function<void()> stop, platform::Clock::Duration limit) {
    // The detached thread may outlive this call, so it shares the promise and owns the stop
    // function. Whatever stop refers to must live until stop returns, even after false was
    // reported.
    auto stopped = std::make_shared<std::promise<void>>();
    std::future<void> done = stopped->get_future();
    std::thread([stop = std::move(stop), stopped] {
        stop();
        stopped->set_value();
    }).detach();
    return done.wait_for(limit) == std::future_status::ready;
}

}  // namespace driver
