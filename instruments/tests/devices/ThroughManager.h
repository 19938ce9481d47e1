#pragma once

#include "metrova/MetrovaStatusCodes.h"

// What the tests that reach an instrument class through the manager share.
namespace metrova::testing {

inline constexpr int kSuccess = kManagerSuccess;

// The application's context the manager is initialised with.
inline int applicationContext = 0;

}  // namespace metrova::testing
