#pragma once

#include <atomic>
#include <memory>

#include "platform/Clock.h"

namespace lab {

// The lab's clock of real waits: adds up the nominal length of every wait on
// the platform clock from its making on (device waits and the instrument's
// measuring time), whatever the time scale makes of them. That is how long the
// same work would take on real hardware. Waits of every thread count.
class RealWaitClock {
public:
    RealWaitClock();

    platform::Clock::Duration elapsed() const;

private:
    // Shared with the observer, which a wait already under way may still call.
    std::shared_ptr<std::atomic<platform::Clock::Duration::rep>> m_total;
    platform::ScopedWaitObserver m_observer;
};

}  // namespace lab
