/*
 * Finds the device paths of serial ports by USB ids and, if wanted, by serial number. findPorts()
 * does the work for both public functions: an override for the ids settles the answer alone,
 * otherwise it scans the tty devices with libudev and keeps those that belongsToUsbDevice()
 * accepts. When the scan cannot be set up the list is empty, the same answer as for no device.
 */
#include "platform/devices/UsbSerialDiscovery.h"

#include <charconv>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include <libudev.h>

#include "platform/devices/SerialPortOverrides.h"

namespace platform::devices {
namespace {

struct UdevDeleter {
    void operator()(udev* context) const { udev_unref(context); }
    void operator()(udev_enumerate* enumeration) const { udev_enumerate_unref(enumeration); }
    void operator()(udev_device* device) const { udev_device_unref(device); }
};

template <class T>
using UdevPointer = std::unique_ptr<T, UdevDeleter>;

bool hexAttributeEquals(const char* text, std::uint16_t expected) {
    if (text == nullptr) return false;
    const std::string_view value(text);
    unsigned parsed = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed, 16);
    // The whole text must be hex digits: "0403" gives 0x0403, while "0x0403" stops at the x and is
    // refused.
    return error == std::errc() && end == value.data() + value.size() && parsed == expected;
}

// Walks from the tty device up to the first node that carries USB ids; the
// tty itself counts when it carries them. Without a wanted serial number any
// serial number matches.
bool belongsToUsbDevice(udev_device* device, std::uint16_t vendorId, std::uint16_t productId,
                        const std::optional<std::string_view>& serialNumber) {
    // udev_device_get_parent() lends a pointer that belongs to the child, so the nodes here must
    // not be released.
    for (udev_device* node = device; node != nullptr; node = udev_device_get_parent(node)) {
        const char* vendor = udev_device_get_sysattr_value(node, "idVendor");
        const char* product = udev_device_get_sysattr_value(node, "idProduct");
        if (vendor != nullptr && product != nullptr) {
            // The search ends at the first node with ids even on a mismatch, since nodes further
            // up, such as a hub, carry ids of their own.
            if (!hexAttributeEquals(vendor, vendorId) || !hexAttributeEquals(product, productId)) return false;
            if (!serialNumber) return true;
            const char* serial = udev_device_get_sysattr_value(node, "serial");
            return serial != nullptr && std::string_view(serial) == *serialNumber;
        }
    }
    return false;
}

std::vector<std::string> findPorts(std::uint16_t vendorId, std::uint16_t productId,
                                   const std::optional<std::string_view>& serialNumber) {
    if (const auto overridden = serialPortOverride(vendorId, productId)) {
        // An override with a serial number answers only for that number; one with an empty serial
        // number answers for any.
        if (serialNumber && !overridden->serialNumber.empty() && overridden->serialNumber != *serialNumber) return {};
        std::error_code error;
        // The error_code overload keeps a failed check from throwing; it counts as a missing path,
        // and the system is not searched instead.
        if (std::filesystem::exists(overridden->devicePath, error)) return {overridden->devicePath};
        return {};
    }
    std::vector<std::string> ports;
    UdevPointer<udev> context(udev_new());
    if (!context) return ports;
    UdevPointer<udev_enumerate> enumeration(udev_enumerate_new(context.get()));
    if (!enumeration || udev_enumerate_add_match_subsystem(enumeration.get(), "tty") < 0 ||
        udev_enumerate_scan_devices(enumeration.get()) < 0) {
        return ports;
    }
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumeration.get())) {
        UdevPointer<udev_device> device(
            udev_device_new_from_syspath(context.get(), udev_list_entry_get_name(entry)));
        if (!device || !belongsToUsbDevice(device.get(), vendorId, productId, serialNumber)) continue;
        // The path is copied into the vector because the text belongs to `device`, which is
        // released at the end of this pass.
        if (const char* node = udev_device_get_devnode(device.get())) ports.emplace_back(node);
    }
    return ports;
}

}  // namespace

std::vector<std::string> findUsbSerialPorts(std::uint16_t vendorId, std::uint16_t productId) {
    return findPorts(vendorId, productId, std::nullopt);
}

std::vector<std::string> findUsbSerialPorts(std::uint16_t vendorId, std::uint16_t productId,
                                            std::string_view serialNumber) {
    return findPorts(vendorId, productId, serialNumber);
}

}  // namespace platform::devices
