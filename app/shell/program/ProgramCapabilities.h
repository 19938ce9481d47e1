#pragma once

#include "displays/FacadeCapabilities.h"

namespace app::program {

// What the program's engine queries read of the current monitor.
using Capabilities = displays::FacadeCapabilities;

}  // namespace app::program
