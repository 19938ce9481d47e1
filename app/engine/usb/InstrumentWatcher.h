#pragma once

#include <array>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/NotificationCenter.h"
#include "platform/qt/SerialWorkQueue.h"
#include "platform/usb/UsbEventSource.h"
#include "usb/InstrumentIdentity.h"
#include "usb/UsbDeviceInformation.h"

namespace app::usb {

inline constexpr const char* kColorimeterPlugged = "ColorimeterPlugged";
inline constexpr const char* kColorimeterUnplugged = "ColorimeterUnplugged";
// Beside the payload of both: where the device is attached (its USB location).
inline constexpr const char* kInstrumentLocationKey = "Location";

// Finds the serial port of a USB instrument by its USB serial number; "" when none.
using SerialPortFinder =
    std::function<std::string(const std::string& serialNumber, std::uint16_t productId, std::uint16_t vendorId)>;
// The system's: the udev lookup of the serial ports (the first match).
SerialPortFinder udevSerialPortFinder();

// Follows the instruments of the watch list as they come and go: one slot per
// attached instrument (20 at most), "ColorimeterPlugged" from the source's
// thread and "ColorimeterUnplugged" from a removal queue that handles every
// removal, one at a time and in order.
//
// "ColorimeterPlugged": user info "Description" -> the device record (see UsbDeviceInformation).
// "ColorimeterUnplugged": "Description" -> the device's name, "COMPORT" -> its port for a
// CR-series instrument, else "", and "Device" -> the device record.
class InstrumentWatcher {
public:
    InstrumentWatcher(platform::usb::UsbEventSource& source, platform::NotificationCenter& center,
                      SerialPortFinder findSerialPort, std::function<bool(UsbIdPair)> isMonitorControlDevice);
    ~InstrumentWatcher();
    InstrumentWatcher(const InstrumentWatcher&) = delete;
    InstrumentWatcher& operator=(const InstrumentWatcher&) = delete;

    // Reports the instruments present now, then follows changes. False when the source cannot watch.
    bool start();
    void stop();

    static constexpr std::size_t kSlotCount = 20;
    std::size_t takenSlots() const;

private:
    struct Slot {
        std::string location;  // empty: free
        UsbDeviceInformation information;
    };

    void handle(platform::usb::UsbChange change, const platform::usb::UsbDevice& device);
    void arrive(const platform::usb::UsbDevice& device);
    void remove(const platform::usb::UsbDevice& device);
    void postUnplugged(const UsbDeviceInformation& information, const std::string& location);

    platform::usb::UsbEventSource& m_source;
    platform::NotificationCenter& m_center;
    SerialPortFinder m_findSerialPort;
    std::function<bool(UsbIdPair)> m_isMonitorControlDevice;
    const std::vector<UsbIdPair> m_watchList;
    mutable std::mutex m_slotMutex;
    std::array<Slot, kSlotCount> m_slots;
    platform::qt::SerialWorkQueue m_removalQueue;  // last: its thread ends before the rest goes
};

}  // namespace app::usb
