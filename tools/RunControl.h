#pragma once

#include <functional>

#include "platform/Clock.h"
#include "tintor/DIRIEngWrapper.h"

// Bounded waits for an engine run the driver started.
namespace driver {

// A run waits its device sleeps on the lab's (scaled) clock; beyond two hours
// of them and two minutes of computing it is taken to be stuck.
platform::Clock::Duration runTimeLimit();

// True when the run thread ended within `limit`.
bool waitForRunEnd(EngineThreadHandle handle, platform::Clock::Duration limit);

// Calls `stop` (the wrapper's stop of the run, which joins it) on a thread of
// its own; false when it did not return within `limit`.
bool stopWithin(std::function<void()> stop, platform::Clock::Duration limit);

}  // namespace driver
