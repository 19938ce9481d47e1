#pragma once

#include <chrono>
#include <stop_token>

// Cooperative stopping of run threads. A stop request marks the run; every
// callback, measurement and wait of the run is a stop point, where a marked
// run unwinds to its thread's entry and ends there.
namespace tintor::frame {

// Thrown at a stop point of a run that was asked to stop. It deliberately does
// not derive from std::exception: only the run thread's entry catches it.
struct RunStopped {};

// The stop token of the run on this thread; empty on other threads.
std::stop_token currentRunStopToken();

// On a run thread asked to stop: throws RunStopped. Elsewhere: nothing.
void stopPoint();

// Waits on the platform clock; on a run thread the wait is a stop point.
void waitFor(std::chrono::nanoseconds duration);

inline void waitMilliseconds(long milliseconds) {
    waitFor(std::chrono::milliseconds(milliseconds));
}

// Marks the calling thread as running the run with this token.
class RunThreadScope {
public:
    explicit RunThreadScope(std::stop_token token);
    ~RunThreadScope();
    RunThreadScope(const RunThreadScope&) = delete;
    RunThreadScope& operator=(const RunThreadScope&) = delete;
};

}  // namespace tintor::frame
