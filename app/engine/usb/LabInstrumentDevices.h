#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/usb/UsbEventSource.h"
#include "usb/MonitorControlIds.h"

// The virtual lab's instruments and its monitor's control link as the devices
// of its USB bus (lab::LabUsbBus).
namespace app::usb {

// The lab's instruments as USB devices: one for each kit that finds the lab's
// instrument, and the CR series and built-in sensor where a serial port
// stands in for them. Ports are numbered from 1 in that order.
std::vector<platform::usb::UsbDevice> labInstrumentDevices();

// The lab's instrument as the USB device of `kit` at bus port `port`, as
// labInstrumentDevices makes it; nothing when no instrument answers through that kit.
std::optional<platform::usb::UsbDevice> labKitInstrumentDevice(std::string_view kit, int port);

// The lab monitor's own USB control device, as the monitor watcher knows it:
// the maker's vendor id and the first product id of `ids`, at a bus port of
// its own ("/lab/usb/monitor").
platform::usb::UsbDevice labMonitorControlDevice(const MonitorControlIds& ids);

}  // namespace app::usb
