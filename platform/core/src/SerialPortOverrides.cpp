#include "platform/devices/SerialPortOverrides.h"

#include <utility>

#include "UsbIdOverrideTable.h"

namespace platform::devices {
namespace {

UsbIdOverrideTable<SerialPortOverride>& overrides() {
    static UsbIdOverrideTable<SerialPortOverride> table;
    return table;
}

}  // namespace

void setSerialPortOverride(std::uint16_t vendorId, std::uint16_t productId, std::string devicePath,
                           std::string serialNumber) {
    overrides().set(vendorId, productId, {std::move(devicePath), std::move(serialNumber)});
}

void clearSerialPortOverride(std::uint16_t vendorId, std::uint16_t productId) { overrides().clear(vendorId, productId); }

std::optional<SerialPortOverride> serialPortOverride(std::uint16_t vendorId, std::uint16_t productId) {
    return overrides().find(vendorId, productId);
}

ScopedSerialPortOverride::ScopedSerialPortOverride(std::uint16_t vendorId, std::uint16_t productId,
                                                   std::string devicePath, std::string serialNumber)
    : m_vendorId(vendorId), m_productId(productId) {
    setSerialPortOverride(vendorId, productId, std::move(devicePath), std::move(serialNumber));
}

ScopedSerialPortOverride::~ScopedSerialPortOverride() {
    clearSerialPortOverride(m_vendorId, m_productId);
}

}  // namespace platform::devices
