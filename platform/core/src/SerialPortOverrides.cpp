#include "platform/devices/SerialPortOverrides.h"

#include <map>
#include <mutex>
#include <utility>

namespace platform::devices {
namespace {

using UsbIds = std::pair<std::uint16_t, std::uint16_t>;

std::mutex overridesMutex;
std::map<UsbIds, std::string>& overrides() {
    static std::map<UsbIds, std::string> table;
    return table;
}

}  // namespace

void setSerialPortOverride(std::uint16_t vendorId, std::uint16_t productId, std::string devicePath) {
    std::lock_guard lock(overridesMutex);
    overrides()[{vendorId, productId}] = std::move(devicePath);
}

void clearSerialPortOverride(std::uint16_t vendorId, std::uint16_t productId) {
    std::lock_guard lock(overridesMutex);
    overrides().erase({vendorId, productId});
}

std::optional<std::string> serialPortOverride(std::uint16_t vendorId, std::uint16_t productId) {
    std::lock_guard lock(overridesMutex);
    const auto found = overrides().find({vendorId, productId});
    if (found == overrides().end()) return std::nullopt;
    return found->second;
}

ScopedSerialPortOverride::ScopedSerialPortOverride(std::uint16_t vendorId, std::uint16_t productId,
                                                   std::string devicePath)
    : m_vendorId(vendorId), m_productId(productId) {
    setSerialPortOverride(vendorId, productId, std::move(devicePath));
}

ScopedSerialPortOverride::~ScopedSerialPortOverride() {
    clearSerialPortOverride(m_vendorId, m_productId);
}

}  // namespace platform::devices
