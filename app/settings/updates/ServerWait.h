#pragma once

#include <chrono>
#include <stop_token>

#include "platform/Clock.h"

namespace app::settings::updates {

// The update server answers in real time even when the virtual lab scales the
// platform clock's waits down to nothing, so a wait for it is never shorter
// than this in real time.
inline constexpr auto kMinimumServerWait = std::chrono::seconds(1);

// The real length of a nominal wait for the server: the clock's scaled length,
// at least kMinimumServerWait.
platform::Clock::Duration serverWaitLength(platform::Clock::Duration nominal);

// Waits on the platform clock for `nominal`, topped up to the server's minimum;
// true when `ended` was requested before the time ran out.
bool waitForServer(platform::Clock::Duration nominal, std::stop_token ended);

}  // namespace app::settings::updates
