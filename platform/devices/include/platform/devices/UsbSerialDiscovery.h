#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::devices {

// Device paths of the serial ports ("tty" devices) whose USB device carries
// the given vendor and product id. An override registered for these ids
// (SerialPortOverrides.h) replaces the system's answer.
std::vector<std::string> findUsbSerialPorts(std::uint16_t vendorId, std::uint16_t productId);

// The same, narrowed to the USB device whose serial number is `serialNumber`
// (the "serial" attribute, compared exactly). An override for the ids stands
// for the one instrument it names, whatever its serial number.
std::vector<std::string> findUsbSerialPorts(std::uint16_t vendorId, std::uint16_t productId,
                                            std::string_view serialNumber);

}  // namespace platform::devices
