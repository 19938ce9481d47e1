/*
 * Turns USB arrivals and removals into instrument notifications. The source calls handle, which
 * passes an arrival to arrive and anything else to remove. The slot table, guarded by m_slotMutex,
 * keeps each followed device's record under its location, so a removal can be announced with the
 * name and port found on arrival. Arrivals are posted directly, removals through the queue.
 */
#include "usb/InstrumentWatcher.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/Clock.h"
#include "platform/Logger.h"
#include "platform/devices/UsbSerialDiscovery.h"
#include "usb/BoundedText.h"

namespace app::usb {

using platform::usb::UsbChange;
using platform::usb::UsbDevice;

SerialPortFinder udevSerialPortFinder() {
    return [](const std::string& serialNumber, std::uint16_t productId, std::uint16_t vendorId) {
        // The finder takes the product id before the vendor id, but the lookup takes the vendor id
        // first. Both have the same type, so the compiler would not notice a swap.
        const auto ports = platform::devices::findUsbSerialPorts(vendorId, productId, serialNumber);
        return ports.empty() ? std::string() : ports.front();
    };
}

InstrumentWatcher::InstrumentWatcher(platform::usb::UsbEventSource& source, platform::NotificationCenter& center,
                                     SerialPortFinder findSerialPort,
                                     std::function<bool(UsbIdPair)> isMonitorControlDevice)
    : m_source(source),
      m_center(center),
      m_findSerialPort(std::move(findSerialPort)),
      m_isMonitorControlDevice(std::move(isMonitorControlDevice)),
      m_watchList(hotPlugWatchList()) {}

// The handler given to the source captures this object, so the source is stopped before the
// members are destroyed.
InstrumentWatcher::~InstrumentWatcher() { stop(); }

bool InstrumentWatcher::start() {
    return m_source.start([this](UsbChange change, const UsbDevice& device) { handle(change, device); }, true);
}

void InstrumentWatcher::stop() { m_source.stop(); }

std::size_t InstrumentWatcher::takenSlots() const {
    std::lock_guard lock(m_slotMutex);
    return static_cast<std::size_t>(
        std::count_if(m_slots.begin(), m_slots.end(), [](const Slot& slot) { return !slot.location.empty(); }));
}

void InstrumentWatcher::handle(UsbChange change, const UsbDevice& device) {
    if (change == UsbChange::Arrived) {
        arrive(device);
    } else {
        remove(device);
    }
}

void InstrumentWatcher::arrive(const UsbDevice& device) {
    const UsbIdPair ids{device.vendorId, device.productId};
    if (std::find(m_watchList.begin(), m_watchList.end(), ids) == m_watchList.end()) return;
    // A device without a name or a location cannot be followed.
    if (device.name.empty() || device.location.empty()) return;
    std::string port;
    // Only a CR-series instrument with a USB serial number gets a port; for the others the port
    // stays empty.
    if (!device.serialNumber.empty() && isCrSeriesCalibrator(device.productId, device.vendorId)) {
        // This wait blocks the thread that reported the arrival, and several such instruments
        // reported in turn add a second each. It happens before the slot lock is taken, so
        // takenSlots is not held up by it.
        platform::Clock::sleepFor(std::chrono::seconds(1));
        port = m_findSerialPort(device.serialNumber, device.productId, device.vendorId);
    }
    UsbDeviceInformation information;
    information.vendorID = device.vendorId;
    information.productID = device.productId;
    copyBoundedText(information.deviceName, device.name);
    copyBoundedText(information.comPort, port);
    {
        std::lock_guard lock(m_slotMutex);
        // An empty location marks a free slot, which is why a device without one was turned away
        // above. When all slots are taken the arrival is not announced, and the later removal
        // finds no slot and is silent too. The lock ends before the post, so an observer may call
        // takenSlots.
        const auto free = std::find_if(m_slots.begin(), m_slots.end(), [](const Slot& slot) { return slot.location.empty(); });
        if (free == m_slots.end()) {
            LV_LOG("no free slot: %s is not followed", device.name.c_str());
            return;
        }
        free->location = device.location;
        free->information = information;
    }
    // This pair is not announced but keeps its slot, so its removal still reaches postUnplugged,
    // where m_isMonitorControlDevice decides.
    if (ids == kUnannouncedWatchedDevice) return;
    m_center.post(kColorimeterPlugged, {{"Description", toValue(information)}, {kInstrumentLocationKey, device.location}});
}

void InstrumentWatcher::remove(const UsbDevice& device) {
    UsbDeviceInformation information;
    std::string location;
    {
        std::lock_guard lock(m_slotMutex);
        const auto slot = std::find_if(m_slots.begin(), m_slots.end(),
                                       [&](const Slot& candidate) { return candidate.location == device.location; });
        // An empty location would match a free slot, so it is refused. A device that was never
        // given a slot also ends here.
        if (device.location.empty() || slot == m_slots.end()) return;
        // The record is copied under the lock because the slot is cleared next and may hold
        // another device by the time the queued task runs.
        information = slot->information;
        location = slot->location;
        *slot = Slot{};
    }
    // Every removal gets its own task: none is merged with or dropped for another.
    m_removalQueue.add([this, information, location](std::stop_token) { postUnplugged(information, location); });
}

void InstrumentWatcher::postUnplugged(const UsbDeviceInformation& information, const std::string& location) {
    const UsbIdPair ids{static_cast<std::uint16_t>(information.vendorID), static_cast<std::uint16_t>(information.productID)};
    // Without a predicate no removal is held back; calling an empty std::function would throw.
    if (m_isMonitorControlDevice && m_isMonitorControlDevice(ids)) return;
    const std::string name = boundedText(information.deviceName);
    platform::log::plain("%s\n", name.c_str());
    const bool isCrSeries = isCrSeriesCalibrator(ids.productId, ids.vendorId);
    m_center.post(kColorimeterUnplugged, {{"Description", name},
                                          {"COMPORT", isCrSeries ? boundedText(information.comPort) : std::string()},
                                          {"Device", toValue(information)},
                                          {kInstrumentLocationKey, location}});
}

}  // namespace app::usb
