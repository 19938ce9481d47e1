/*
 * Acts as a USB bus with a fixed set of devices: start can report each one as an arrival, and no
 * change follows. The mutex guards only the started flag, since the device list is const. The free
 * function builds such a list from the instrument table, using kits and serial port overrides.
 */
#include "usb/LabUsbEventSource.h"

#include <string>

#include "platform/devices/SerialPortOverrides.h"
#include "platform/kits/KitInstrument.h"
#include "usb/InstrumentIdentity.h"

namespace app::usb {

bool LabUsbEventSource::start(Handler handler, bool reportPresentDevices) {
    {
        // A second start without a stop between is refused. The lock is released before the
        // handler runs, so a handler that calls stop does not deadlock.
        std::lock_guard lock(m_mutex);
        if (m_bIsStarted || !handler) return false;
        m_bIsStarted = true;
    }
    if (reportPresentDevices) {
        for (const platform::usb::UsbDevice& device : m_devices) handler(platform::usb::UsbChange::Arrived, device);
    }
    return true;
}

void LabUsbEventSource::stop() {
    std::lock_guard lock(m_mutex);
    m_bIsStarted = false;
}

std::vector<platform::usb::UsbDevice> labInstrumentDevices() {
    std::vector<platform::usb::UsbDevice> devices;
    int position = 0;
    const auto attach = [&](const InstrumentRow& row, std::string name) {
        // Counts attached rows only, so the numbering starts at "LAB1" and has no gaps.
        ++position;
        devices.push_back({row.ids.vendorId, row.ids.productId, "LAB" + std::to_string(position), std::move(name),
                           "/lab/usb/" + std::to_string(position)});
    };
    for (const InstrumentRow& row : instrumentTable()) {
        const std::string kit = row.labKit;
        // The kit is tried first; a CR100 or built-in sensor row whose kit finds nothing can still
        // be attached through a port override.
        if (!kit.empty() && platform::kits::attachedInstruments(kit) > 0) {
            attach(row, kit);
        } else if ((row.type == e_CALIBRATOR_CR100 || row.type == e_CALIBRATOR_BUILT_IN_SENSOR) &&
                   platform::devices::serialPortOverride(row.ids.vendorId, row.ids.productId)) {
            attach(row, row.displayName);
        }
    }
    return devices;
}

}  // namespace app::usb
