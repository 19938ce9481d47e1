#pragma once

#include <optional>

namespace helpers {

// $LUMIVANE_TIME_SCALE when it holds a number of 0 or more; nothing when it
// is unset or empty, and nothing (logged) when it holds anything else.
std::optional<double> timeScaleFromEnvironment();

// Scales the platform clock by $LUMIVANE_TIME_SCALE (a number of 0 or more)
// when it is set, so that tests run the programs' waits in moments. A value
// that is no such number is logged and ignored.
void applyTimeScaleFromEnvironment();

}  // namespace helpers
