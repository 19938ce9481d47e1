#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::devices {

// Device paths of the serial ports ("tty" devices) whose USB device carries
// the given vendor and product id. An override registered for these ids
// (SerialPortOverrides.h) replaces the system's answer.
std::vector<std::string> findUsbSerialPorts(std::uint16_t vendorId, std::uint16_t productId);

}  // namespace platform::devices
