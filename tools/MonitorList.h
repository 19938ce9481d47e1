#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/panelink/MonitorListing.h"

// The driver's --list-monitors: the monitors the monitor-control SDK reaches.
namespace driver {

// The model an EDID base block names: its monitor name with the maker's code
// and product number, or what is missing.
std::string modelFromEdid(const std::array<std::uint8_t, platform::panelink::kEdidBaseBlockSize>& edid);

// One line per monitor: where it is (/dev/i2c-N, or "lab" for the virtual
// lab's monitor, bus -1), its model, and what its scaler-type register answered.
std::string formatMonitorList(const platform::panelink::MonitorListing& listing);

}  // namespace driver
