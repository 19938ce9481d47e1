#pragma once

#include <cstdint>
#include <optional>

#include "platform/Value.h"

namespace app::usb {

// One watched or attached USB device, as the instrument notifications carry it.
struct UsbDeviceInformation {
    std::int64_t vendorID = 0;
    std::int64_t productID = 0;
    char deviceName[128] = {};  // the device's name; empty in watch-list entries
    char comPort[256] = {};     // serial port of a CR-series instrument, else empty
};

// As a notification value: {"vendorID", "productID", "deviceName", "comPort"}.
platform::Value toValue(const UsbDeviceInformation& information);
// Nothing when the value is not such a dictionary.
std::optional<UsbDeviceInformation> deviceInformationFrom(const platform::Value& value);

}  // namespace app::usb
