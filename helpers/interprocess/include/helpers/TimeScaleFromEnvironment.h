#pragma once

namespace helpers {

// Scales the platform clock by $LUMIVANE_TIME_SCALE (a number of 0 or more)
// when it is set, so that tests run the programs' waits in moments. A value
// that is no such number is logged and ignored.
void applyTimeScaleFromEnvironment();

}  // namespace helpers
