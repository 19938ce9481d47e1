#include "usb/LabInstrumentDevices.h"

#include <string>

#include "platform/devices/SerialPortOverrides.h"
#include "platform/kits/KitInstrument.h"
#include "usb/InstrumentIdentity.h"

namespace app::usb {
namespace {

platform::usb::UsbDevice deviceAt(const InstrumentRow& row, std::string name, int port) {
    return {row.ids.vendorId, row.ids.productId, "LAB" + std::to_string(port), std::move(name),
            "/lab/usb/" + std::to_string(port)};
}

}  // namespace

std::vector<platform::usb::UsbDevice> labInstrumentDevices() {
    std::vector<platform::usb::UsbDevice> devices;
    for (const InstrumentRow& row : instrumentTable()) {
        const std::string kit = row.labKit;
        const int port = static_cast<int>(devices.size()) + 1;
        if (!kit.empty() && platform::kits::attachedInstruments(kit) > 0) {
            devices.push_back(deviceAt(row, kit, port));
        } else if ((row.type == e_CALIBRATOR_CR100 || row.type == e_CALIBRATOR_BUILT_IN_SENSOR) &&
                   platform::devices::serialPortOverride(row.ids.vendorId, row.ids.productId)) {
            devices.push_back(deviceAt(row, row.displayName, port));
        }
    }
    return devices;
}

std::optional<platform::usb::UsbDevice> labKitInstrumentDevice(std::string_view kit, int port) {
    for (const InstrumentRow& row : instrumentTable()) {
        if (!kit.empty() && kit == row.labKit) return deviceAt(row, std::string(kit), port);
    }
    return std::nullopt;
}

platform::usb::UsbDevice labMonitorControlDevice(const MonitorControlIds& ids) {
    return {ids.vendorId(), ids.productIds()[0], "LABMONITOR", "Lumivane Lab monitor control", "/lab/usb/monitor"};
}

}  // namespace app::usb
