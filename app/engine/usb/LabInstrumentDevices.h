#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "lab/description/LabDescription.h"
#include "lab/harness/LabProtocolInstruments.h"
#include "platform/usb/UsbEventSource.h"
#include "usb/MonitorControlIds.h"

// The virtual lab's instruments and its monitor's control link as the devices
// of its USB bus (lab::LabUsbBus).
namespace app::usb {

// The lab's instruments as the devices of its bus, in the instrument table's
// order at "/lab/usb/1" on (serial numbers "LAB1" on): each kit instrument
// whose kit finds the lab's instrument, and each instrument the lab's
// simulators serve through its own protocol; only those the description
// attaches.
struct LabInstruments {
    std::vector<platform::usb::UsbDevice> devices;        // every one, for the lab's bus
    std::vector<lab::ProtocolInstrumentDevice> protocol;  // those the simulators serve
};
LabInstruments labInstruments(const lab::LabDescription& description);

// The lab's instrument as the USB device of `kit` at bus port `port`, as
// labInstruments makes it; nothing when no instrument answers through that kit.
std::optional<platform::usb::UsbDevice> labKitInstrumentDevice(std::string_view kit, int port);

// The lab monitor's own USB control device, as the monitor watcher knows it:
// the maker's vendor id and the first product id of `ids`, at a bus port of
// its own ("/lab/usb/monitor").
platform::usb::UsbDevice labMonitorControlDevice(const MonitorControlIds& ids);

}  // namespace app::usb
