#pragma once

#include <cstdint>

// The monitor's identity as the model-specific rules look it up.
namespace tintor::monitor {

struct MonitorIds {
    std::uint32_t monitorId = 0;
    std::uint32_t extendedId = 0;  // 0 when the monitor reports none
};

// Reads the monitor id, then the extended id where the monitor reports one.
MonitorIds readMonitorIds();

}  // namespace tintor::monitor
