/*
 * Describes the virtual lab's instruments and monitor link as USB device records. Instrument
 * records are made from rows of the instrument table through deviceAt, which derives serial number
 * and location from one port number. That keeps the bus listing and a single kit lookup in the
 * same form.
 */
#include "usb/LabInstrumentDevices.h"

#include <string>

#include "platform/kits/KitInstrument.h"
#include "usb/InstrumentIdentity.h"

namespace app::usb {
namespace {

// Port 3 gives the serial number "LAB3" and the location "/lab/usb/3", so distinct ports give
// distinct devices.
platform::usb::UsbDevice deviceAt(const InstrumentRow& row, std::string name, int port) {
    return {row.ids.vendorId, row.ids.productId, "LAB" + std::to_string(port), std::move(name),
            "/lab/usb/" + std::to_string(port)};
}

// The instruments the lab's simulators serve through their own protocol.
std::optional<lab::ProtocolInstrument> protocolInstrument(eCalibratorType type) {
    switch (type) {
    case e_CALIBRATOR_CA410: return lab::ProtocolInstrument::CA410;
    case e_CALIBRATOR_CR100: return lab::ProtocolInstrument::CR100;
    case e_CALIBRATOR_CR250: return lab::ProtocolInstrument::CR250;
    case e_CALIBRATOR_BUILT_IN_SENSOR: return lab::ProtocolInstrument::BuiltInSensor;
    case e_CALIBRATOR_KEST: return lab::ProtocolInstrument::KestCalibrator;
    default: return std::nullopt;
    }
}

}  // namespace

LabInstruments labInstruments(const lab::LabDescription& description) {
    LabInstruments lab;
    for (const InstrumentRow& row : instrumentTable()) {
        if (!description.attaches(row.displayName)) continue;
        // Counts the devices added so far, so a skipped row leaves no gap: if the second of three
        // rows is not attached, the third gets port 2.
        const int port = static_cast<int>(lab.devices.size()) + 1;
        // An own protocol goes before a kit: such a row is listed under its display name and its
        // kit is not asked.
        if (const auto protocol = protocolInstrument(row.type)) {
            lab.devices.push_back(deviceAt(row, row.displayName, port));
            lab.protocol.push_back({*protocol, lab.devices.back()});
        } else if (const std::string kit = row.labKit; !kit.empty() && platform::kits::attachedInstruments(kit) > 0) {
            lab.devices.push_back(deviceAt(row, kit, port));
        }
    }
    return lab;
}

std::optional<platform::usb::UsbDevice> labKitInstrumentDevice(std::string_view kit, int port) {
    for (const InstrumentRow& row : instrumentTable()) {
        // The first row with this kit wins. An empty kit name is refused, as it would match a row
        // that has no kit.
        if (!kit.empty() && kit == row.labKit) return deviceAt(row, std::string(kit), port);
    }
    return std::nullopt;
}

platform::usb::UsbDevice labMonitorControlDevice(const MonitorControlIds& ids) {
    return {ids.vendorId(), ids.productIds()[0], "LABMONITOR", "Lumivane Lab monitor control", "/lab/usb/monitor"};
}

}  // namespace app::usb
