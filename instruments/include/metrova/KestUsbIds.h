#pragma once

#include <cstdint>

// USB ids of the monitor maker's own devices. The vendor id is the build
// setting LUMIVANE_KEST_USB_VENDOR_ID (instruments/CMakeLists.txt).
namespace metrova {

inline constexpr std::uint16_t kKestUsbVendorId = LUMIVANE_KEST_USB_VENDOR_ID;
inline constexpr std::uint16_t kBuiltInSensorUsbProductId = 0x9C13;  // the monitor's serial bridge to its sensor
inline constexpr std::uint16_t kKestCalibratorUsbProductId = 0x9AF0;  // the maker's own HID colorimeter

}  // namespace metrova
