#pragma once

#include "platform/Value.h"

namespace helpers::tidewatch {

// The wall clock the scheduler's deadlines are on. At the platform clock's
// time scale 1 it is the system's; under another scale it runs at the scaled
// pace from the last anchoring, so that waits on the platform clock reach
// wall-clock deadlines in step.
platform::Date wallClockNow();

// Takes the system's wall clock afresh (after a clock change or a wake).
void anchorWallClock();

}  // namespace helpers::tidewatch
