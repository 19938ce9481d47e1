#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "lab/harness/LabUsbBus.h"
#include "platform/usb/UsbEventSource.h"

namespace lab {

class LabApplication;
class VirtualInstrument;
namespace simulators {
class BuiltInSensorSimulator;
class CA410Simulator;
class CR100Simulator;
class KestCalibratorSimulator;
}  // namespace simulators

// The instruments whose own wire protocol the lab's simulators speak.
// The CR-250 speaks the CR-100's protocol and names itself by it.
enum class ProtocolInstrument { CA410, CR100, BuiltInSensor, KestCalibrator, CR250 };

// One of them as the lab's bus carries it: its USB ids, serial number and location.
struct ProtocolInstrumentDevice {
    ProtocolInstrument instrument;
    platform::usb::UsbDevice device;
};

// The protocol instruments of a lab, each served by its simulator, which reads
// the lab's instrument on the lab's monitor (the built-in sensor reads an
// instrument of its own on the sensor's spot): the serial ones on
// pseudo-terminals that the USB serial discovery finds under their ids and
// serial number (as it finds a real port), the HID calibrator through a lab
// HID transport behind the ids' HID override. While the device of one is
// unplugged from the lab's bus its line hangs up (the HID transport fails);
// plugged in again it is a new simulator on a new line. The lab must outlive
// this object.
class LabProtocolInstruments {
public:
    LabProtocolInstruments(LabApplication& lab, std::vector<ProtocolInstrumentDevice> devices);
    ~LabProtocolInstruments();
    LabProtocolInstruments(const LabProtocolInstruments&) = delete;
    LabProtocolInstruments& operator=(const LabProtocolInstruments&) = delete;

    const std::vector<ProtocolInstrumentDevice>& devices() const { return m_devices; }

    // The simulator serving the instrument now; null when it is not served or unplugged.
    std::shared_ptr<simulators::CA410Simulator> ca410() const;
    std::shared_ptr<simulators::CR100Simulator> cr100() const;  // the CR-100 or, without one, the CR-250
    std::shared_ptr<simulators::BuiltInSensorSimulator> builtInSensor() const;
    std::shared_ptr<simulators::KestCalibratorSimulator> kestCalibrator() const;

    // What the built-in sensor reads through: the lab's instrument on the sensor's spot.
    const VirtualInstrument& builtInSensorSpot() const { return *m_sensorSpot; }

    // What the bus's changes do for a served device, by hand.
    void unplug(ProtocolInstrument instrument);
    void plug(ProtocolInstrument instrument);

private:
    struct Served;

    Served* find(ProtocolInstrument instrument);
    const Served* find(ProtocolInstrument instrument) const;
    void start(Served& served);
    void stop(Served& served);

    LabApplication& m_lab;
    std::vector<ProtocolInstrumentDevice> m_devices;
    std::shared_ptr<VirtualInstrument> m_sensorSpot;
    mutable std::mutex m_mutex;
    std::vector<std::unique_ptr<Served>> m_served;
    LabUsbBus::ListenerId m_listener = 0;
};

}  // namespace lab
