/*
 * Puts simulated instruments behind the vendor and product ids under which the application opens
 * its devices. Each simulator draws its readings from a virtual instrument; the serial ones offer
 * a device path that is registered as a port override, the HID one a factory for transports. Bus
 * changes and direct plug and unplug calls all end in start and stop, which run under this
 * object's mutex. The bus listener is added after the first start and removed before anything is
 * torn down.
 */
#include "lab/harness/LabProtocolInstruments.h"

#include <algorithm>
#include <atomic>
#include <optional>

#include "lab/harness/LabApplication.h"
#include "lab/instruments/VirtualInstrument.h"
#include "lab/monitor/VirtualMonitor.h"
#include "lab/simulators/BuiltInSensorSimulator.h"
#include "lab/simulators/CA410Simulator.h"
#include "lab/simulators/CR100Simulator.h"
#include "lab/simulators/KestCalibratorSimulator.h"
#include "platform/Logger.h"
#include "platform/devices/HidTransport.h"
#include "platform/devices/SerialPortOverrides.h"

namespace lab {
namespace {

using metrova::transport::HidRead;

// The maker's calibrator as a HID device: its simulator's reports, until its
// cable is pulled.
class LabHidTransport final : public metrova::transport::HidTransport {
public:
    LabHidTransport(std::shared_ptr<simulators::KestCalibratorSimulator> device, std::shared_ptr<std::atomic<bool>> plugged)
        : m_device(std::move(device)), m_plugged(std::move(plugged)) {}

    bool writeOutputReport(std::span<const std::uint8_t> report) override {
        // With the cable pulled the write fails and the simulator never sees the report.
        if (!*m_plugged) return false;
        m_device->receiveOutputReport(report);
        return true;
    }

    HidRead readInputReport(std::span<std::uint8_t> buffer, std::chrono::milliseconds limit) override {
        if (!*m_plugged) return {HidRead::Status::Failed, 0};
        const auto report = m_device->nextInputReport(limit);
        // Asked a second time because the wait for a report can last up to the limit: a cable
        // pulled meanwhile turns the read into a failure, even if a report came.
        if (!*m_plugged) return {HidRead::Status::Failed, 0};
        // A silent device is reported apart from a lost one, so the reader can go on waiting.
        if (!report) return {HidRead::Status::Nothing, 0};
        // A report longer than the buffer is cut: 64 bytes into a buffer of 32 give a count of 32,
        // and the rest is dropped.
        const std::size_t count = std::min(buffer.size(), report->size());
        std::copy_n(report->begin(), count, buffer.begin());
        return {HidRead::Status::Report, count};
    }

private:
    std::shared_ptr<simulators::KestCalibratorSimulator> m_device;
    std::shared_ptr<std::atomic<bool>> m_plugged;
};

// The lab's instrument as the monitor's built-in sensor sees the screen.
std::shared_ptr<VirtualInstrument> sensorSpotOf(LabApplication& lab) {
    // Works on a copy, so just the position differs: a second instrument with the same properties
    // looks at the same monitor from the sensor's place.
    InstrumentDescription description = lab.description().instrument;
    description.position = VirtualMonitor::kBuiltInSensorPosition;
    return std::make_shared<VirtualInstrument>(lab.sharedMonitor(), description);
}

}  // namespace

// One configured device and what serves it. While it is plugged in, one of the simulator pointers
// is set; after stop all are null, but `device` stays, so start can serve it again.
struct LabProtocolInstruments::Served {
    ProtocolInstrumentDevice device;
    std::shared_ptr<simulators::CA410Simulator> ca410;
    std::shared_ptr<simulators::CR100Simulator> cr100;
    std::shared_ptr<simulators::BuiltInSensorSimulator> builtInSensor;
    std::shared_ptr<simulators::KestCalibratorSimulator> kestCalibrator;
    // The HID calibrator's cable, shared with the transports opened on it.
    std::shared_ptr<std::atomic<bool>> hidPlugged;
};

LabProtocolInstruments::LabProtocolInstruments(LabApplication& lab, std::vector<ProtocolInstrumentDevice> devices)
    : m_lab(lab), m_devices(std::move(devices)), m_sensorSpot(sensorSpotOf(lab)) {
    {
        std::lock_guard lock(m_mutex);
        for (const ProtocolInstrumentDevice& device : m_devices) {
            auto served = std::make_unique<Served>();
            served->device = device;
            // Every configured device is served from the start; the bus is not asked whether it is
            // plugged in there.
            start(*served);
            m_served.push_back(std::move(served));
        }
    }
    // Outside this object's lock: the bus calls its listeners under its own,
    // and the listener then takes this object's.
    m_listener = m_lab.usbBus().addListener([this](platform::usb::UsbChange change, const platform::usb::UsbDevice& changed) {
        std::lock_guard held(m_mutex);
        for (const auto& served : m_served) {
            // Matched by location alone, and the loop goes on after a hit, so several instruments
            // at one location follow the same change.
            if (served->device.device.location != changed.location) continue;
            if (change == platform::usb::UsbChange::Removed) {
                stop(*served);
            } else {
                start(*served);
            }
        }
    });
}

LabProtocolInstruments::~LabProtocolInstruments() {
    // Done before taking m_mutex: the listener runs under the bus's lock and then takes m_mutex,
    // so asking for the two in the opposite order here could deadlock.
    m_lab.usbBus().removeListener(m_listener);
    std::lock_guard lock(m_mutex);
    for (const auto& served : m_served) {
        stop(*served);
        const platform::usb::UsbDevice& device = served->device.device;
        // The overrides are cleared here and not in stop, so an unplugged device keeps its
        // override until this object goes.
        if (served->device.instrument == ProtocolInstrument::KestCalibrator) {
            metrova::transport::clearHidTransportOverride(device.vendorId, device.productId);
        } else {
            platform::devices::clearSerialPortOverride(device.vendorId, device.productId);
        }
    }
}

void LabProtocolInstruments::start(Served& served) {
    // Already served: a second start, such as an arrival on the bus after a plug call, must not
    // replace a simulator that is in use.
    if (served.ca410 || served.cr100 || served.builtInSensor || served.kestCalibrator) return;
    VirtualInstrument& instrument = m_lab.instrument();
    // Holds a plain reference, so the application has to outlive the simulators. The sensor's
    // source below keeps its own share of the instrument.
    const simulators::MeasurementSource readings = [&instrument] { return instrument.measure(); };
    const simulators::MeasurementSource sensorReadings = [spot = m_sensorSpot] { return spot->measure(); };
    const platform::usb::UsbDevice& device = served.device.device;
    std::string path;
    switch (served.device.instrument) {
    case ProtocolInstrument::CA410:
        served.ca410 = std::make_shared<simulators::CA410Simulator>([readings] {
            const std::optional<Xyz> xyz = readings();
            // This simulator's source has no way to say that a reading failed, so a failed
            // measurement becomes a default XyzReading. The other simulators get the optional
            // itself.
            return xyz ? simulators::XyzReading{xyz->X, xyz->Y, xyz->Z} : simulators::XyzReading{};
        });
        path = served.ca410->devicePath();
        break;
    case ProtocolInstrument::CR100:
    case ProtocolInstrument::CR250:
        // Both models are served by one simulator class and differ in the model name it is given.
        served.cr100 = std::make_shared<simulators::CR100Simulator>(
            readings, served.device.instrument == ProtocolInstrument::CR250 ? "CR-250" : "CR-100");
        path = served.cr100->devicePath();
        break;
    case ProtocolInstrument::BuiltInSensor:
        served.builtInSensor = std::make_shared<simulators::BuiltInSensorSimulator>(sensorReadings);
        path = served.builtInSensor->devicePath();
        break;
    case ProtocolInstrument::KestCalibrator: {
        served.kestCalibrator = std::make_shared<simulators::KestCalibratorSimulator>(readings);
        served.hidPlugged = std::make_shared<std::atomic<bool>>(true);
        // The factory holds its own shares of the simulator and the cable flag and ignores the ids
        // it is called with. A transport that is still open after stop thus finds a lowered flag
        // and no dangling pointer.
        metrova::transport::setHidTransportOverride(
            device.vendorId, device.productId,
            [calibrator = served.kestCalibrator, plugged = served.hidPlugged](std::uint16_t, std::uint16_t)
                -> std::unique_ptr<metrova::transport::HidTransport> {
                // The override outlives an unplug, so opening the device has to fail here while
                // the cable is out.
                if (!*plugged) return nullptr;
                return std::make_unique<LabHidTransport>(calibrator, plugged);
            });
        platform::log::plain("Lab: %s served over the lab's HID transport", device.name.c_str());
        // A HID device has no path, so it must not reach the serial override below.
        return;
    }
    }
    // Set anew on every start, as a new simulator brings its own path.
    platform::devices::setSerialPortOverride(device.vendorId, device.productId, path, device.serialNumber);
    platform::log::plain("Lab: %s served on %s", device.name.c_str(), path.c_str());
}

// Ends the line before letting go of the simulator: callers of ca410() and its like may still hold
// it, so the reset alone would not cut the connection.
void LabProtocolInstruments::stop(Served& served) {
    if (served.ca410) served.ca410->dropLine();
    if (served.cr100) served.cr100->dropLine();
    if (served.builtInSensor) served.builtInSensor->dropLine();
    // Open transports share this flag and fail from here on. The next start makes a new flag, so
    // they stay dead after a replug and the device has to be opened again.
    if (served.hidPlugged) *served.hidPlugged = false;
    served.ca410.reset();
    served.cr100.reset();
    served.builtInSensor.reset();
    served.kestCalibrator.reset();
    served.hidPlugged.reset();
}

// The caller must hold m_mutex. Gives the first device of that kind, plugged in or not, and null
// when none was configured.
LabProtocolInstruments::Served* LabProtocolInstruments::find(ProtocolInstrument instrument) {
    for (const auto& served : m_served) {
        if (served->device.instrument == instrument) return served.get();
    }
    return nullptr;
}

const LabProtocolInstruments::Served* LabProtocolInstruments::find(ProtocolInstrument instrument) const {
    for (const auto& served : m_served) {
        if (served->device.instrument == instrument) return served.get();
    }
    return nullptr;
}

// Null when no such device is configured or it is unplugged. The returned share stays valid after
// an unplug, but its line is dropped, and a replug creates another simulator.
std::shared_ptr<simulators::CA410Simulator> LabProtocolInstruments::ca410() const {
    std::lock_guard lock(m_mutex);
    const Served* served = find(ProtocolInstrument::CA410);
    return served != nullptr ? served->ca410 : nullptr;
}

std::shared_ptr<simulators::CR100Simulator> LabProtocolInstruments::cr100() const {
    std::lock_guard lock(m_mutex);
    const Served* served = find(ProtocolInstrument::CR100);
    // The CR-250 is looked for just when no CR-100 is configured, as both keep their simulator in
    // the same field.
    if (served == nullptr) served = find(ProtocolInstrument::CR250);
    return served != nullptr ? served->cr100 : nullptr;
}

std::shared_ptr<simulators::BuiltInSensorSimulator> LabProtocolInstruments::builtInSensor() const {
    std::lock_guard lock(m_mutex);
    const Served* served = find(ProtocolInstrument::BuiltInSensor);
    return served != nullptr ? served->builtInSensor : nullptr;
}

std::shared_ptr<simulators::KestCalibratorSimulator> LabProtocolInstruments::kestCalibrator() const {
    std::lock_guard lock(m_mutex);
    const Served* served = find(ProtocolInstrument::KestCalibrator);
    return served != nullptr ? served->kestCalibrator : nullptr;
}

// Works on the simulator directly and tells the bus nothing, so other listeners on the bus do not
// hear of it. Unplugging twice changes nothing.
void LabProtocolInstruments::unplug(ProtocolInstrument instrument) {
    std::lock_guard lock(m_mutex);
    if (Served* served = find(instrument)) stop(*served);
}

void LabProtocolInstruments::plug(ProtocolInstrument instrument) {
    std::lock_guard lock(m_mutex);
    // Has no effect on a device that is already served, or on a kind that was not configured.
    if (Served* served = find(instrument)) start(*served);
}

}  // namespace lab
