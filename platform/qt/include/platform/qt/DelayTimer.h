#pragma once

#include <functional>
#include <memory>

#include "platform/Clock.h"

namespace platform::qt {

// The clock that delayed main-thread tasks run on.
class DelayTimer {
public:
    virtual ~DelayTimer() = default;
    // Calls `due` on the main thread once `delay` has passed on this clock,
    // counted from now. May be called from any thread.
    virtual void start(Clock::Duration delay, std::function<void()> due) = 0;
};

// The platform clock: the delay scaled as every other wait of the platform
// (so the virtual lab's time scale applies), on a timer of the main thread.
std::shared_ptr<DelayTimer> platformDelayTimer();

}  // namespace platform::qt
