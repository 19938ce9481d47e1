#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform::devices {

// Maps an instrument's USB vendor and product id to a given device path, so
// that tests and the virtual lab can put a pseudo-terminal where a USB serial
// port would be. While an override is set, discovery lists its path for these
// ids, as long as the path exists, and nothing else. An override given a USB
// serial number is found by a lookup narrowed to a serial number only when the
// two are equal; one without stands for any serial number.
void setSerialPortOverride(std::uint16_t vendorId, std::uint16_t productId, std::string devicePath,
                           std::string serialNumber = {});
void clearSerialPortOverride(std::uint16_t vendorId, std::uint16_t productId);

struct SerialPortOverride {
    std::string devicePath;
    std::string serialNumber;  // empty: any
};

// The override for these ids, if one is set.
std::optional<SerialPortOverride> serialPortOverride(std::uint16_t vendorId, std::uint16_t productId);

class ScopedSerialPortOverride {
public:
    ScopedSerialPortOverride(std::uint16_t vendorId, std::uint16_t productId, std::string devicePath,
                             std::string serialNumber = {});
    ~ScopedSerialPortOverride();
    ScopedSerialPortOverride(const ScopedSerialPortOverride&) = delete;
    ScopedSerialPortOverride& operator=(const ScopedSerialPortOverride&) = delete;

private:
    std::uint16_t m_vendorId;
    std::uint16_t m_productId;
};

}  // namespace platform::devices
