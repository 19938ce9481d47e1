/*
 * Joins the USB instruments to the engine over one event source, which is the lab's bus or udev's.
 * The list scans that source when asked, and the watcher follows it for changes; neither is handed
 * to the other, but both get the same notification center and serial port finder. The list reaches
 * the engine through the Host adapter, which turns a missing application manager into plain
 * failure values. Watching moves one way, from not started to started to stopped, under a mutex of
 * its own.
 */
#include "shell/program/ProgramInstruments.h"

#include <optional>
#include <utility>

#include "engine/facade/OrbelEngine.h"
#include "lab/harness/LabApplication.h"
#include "lab/harness/LabUsbBus.h"
#include "manager/DIRIAppManager.h"
#include "platform/Logger.h"
#include "platform/usb/UsbEventSource.h"
#include "usb/InstrumentHost.h"
#include "usb/LabInstrumentDevices.h"
#include "usb/MonitorControlIds.h"

namespace app::program {

using lumivane::manager::DIRIAppManager;

// The instrument list's view of the engine facade and its application manager.
class ProgramInstruments::Host final : public usb::IInstrumentHost {
public:
    explicit Host(facade::OrbelEngine& engine) : m_engine(engine) {}

    bool isAppInitInProgress() const override { return m_engine.readIsAppInitInProgress(); }
    bool isCalibrationInProgress() const override { return m_engine.isCalibrationInProgress(); }
    int engineStartState() const override { return m_engine.readPellInitializationStatus(); }
    bool hasApplicationManager() const override { return manager() != nullptr; }
    // Each call through the manager has an answer for its absence: -1 here and in the next two, no
    // instrument or an empty record from the queries, and nothing done for the unplug.
    int unInitCalibrator() override { return manager() != nullptr ? manager()->UnInitCalibrator() : -1; }
    int setActiveCalibrator(eCalibratorType type, CalibratorMesurementMode mode,
                            sCalibratorExtraInitValues extraValues) override {
        return manager() != nullptr ? manager()->SetActiveCalibrator(type, mode, std::move(extraValues)) : -1;
    }
    int getDeviceNameInfo(std::string& name) override {
        return manager() != nullptr ? manager()->GetDeviceNameInfo(name) : -1;
    }
    eCalibratorType activeCalibrator() override {
        return manager() != nullptr ? manager()->GetActiveCalibrator() : e_CALIBRATOR_NONE;
    }
    sCalibratorExtraInitValues activeCalibratorExtraInfo() override {
        return manager() != nullptr ? manager()->GetActiveCalibratorExtraInfo() : sCalibratorExtraInitValues{};
    }
    void unplugDevice() override {
        if (manager() != nullptr) manager()->UnplugDevice();
    }

private:
    // Asked of the engine at each call instead of being kept, so the adapter holds no pointer that
    // could go stale when the manager changes.
    DIRIAppManager* manager() const { return m_engine.m_ptrObjMCCAppManager(); }

    facade::OrbelEngine& m_engine;
};

namespace {

// The maker's monitor-control devices, whose removal is not an instrument's.
std::function<bool(usb::UsbIdPair)> monitorControlDevices(const usb::MonitorControlIds* ids) {
    // An empty function, not one that answers false, stands for "no such devices".
    if (ids == nullptr) return {};
    // The ids are copied into the predicate, so it does not depend on the caller's pointer after
    // construction.
    return [control = *ids](usb::UsbIdPair pair) {
        return control.isSupportedMonitorControlDevice(pair.productId, pair.vendorId);
    };
}

// The lab's bus with the lab's instruments plugged in.
std::shared_ptr<platform::usb::UsbEventSource> labBus(lab::LabApplication& lab) {
    const std::shared_ptr<lab::LabUsbBus> bus = lab.sharedUsbBus();
    for (const platform::usb::UsbDevice& device : usb::labInstruments(lab.description()).devices) {
        // A refused device is logged and left out; the remaining ones are still plugged in.
        if (!bus->plug(device)) {
            LV_LOG("Instruments: the lab's bus refused %s at %s", device.name.c_str(), device.location.c_str());
        }
    }
    return bus;
}

}  // namespace

// The members are built in their declared order: the list needs the host, and the watcher needs
// the source and the finder. The lab's devices are plugged in while the source is made, so they
// are present before the watcher exists.
ProgramInstruments::ProgramInstruments(facade::OrbelEngine& engine, platform::NotificationCenter& center,
                                       usb::MainThreadPost postToMainThread, lab::LabApplication* lab,
                                       const usb::MonitorControlIds* monitorControl)
    : m_host(std::make_unique<Host>(engine)),
      m_source(lab != nullptr ? labBus(*lab) : platform::usb::makeUdevUsbEventSource()),
      m_findSerialPort(usb::udevSerialPortFinder()),
      m_list(std::make_unique<usb::InstrumentList>(*m_host, center, std::move(postToMainThread))),
      m_watcher(std::make_unique<usb::InstrumentWatcher>(*m_source, center, m_findSerialPort,
                                                          monitorControlDevices(monitorControl))) {}

ProgramInstruments::~ProgramInstruments() {
    m_watcher.reset();
    m_list.reset();
}

void ProgramInstruments::startWatcher() {
    std::lock_guard lock(m_watchMutex);
    // A start that arrives after stopWatching does nothing, even when the watcher had not run
    // before.
    if (m_watching || m_stopped) return;
    // A failed start leaves the flag false, so the engine's next start tries again.
    m_watching = m_watcher->start();
    if (!m_watching) LV_LOG("Instruments: the USB devices cannot be watched");
}

void ProgramInstruments::stopWatching() {
    std::lock_guard lock(m_watchMutex);
    m_stopped = true;
    if (m_watching) m_watcher->stop();
    m_watching = false;
}

void ProgramInstruments::enumerate() {
    if (!m_list->enumerateAllSensors(*m_source, m_findSerialPort)) LV_LOG("Instruments: the USB devices cannot be listed");
}

std::vector<platform::usb::UsbDevice> ProgramInstruments::presentDevices() const {
    return m_source->presentDevices().value_or(std::vector<platform::usb::UsbDevice>{});
}

std::vector<usb::ColorimeterDeviceDescription> ProgramInstruments::snapshot() const {
    return m_list->calibratorsList().entries();
}

std::vector<std::string> ProgramInstruments::names() const {
    std::vector<std::string> names;
    for (const usb::ColorimeterDeviceDescription& entry : snapshot()) {
        // The length is capped at the field's size, so a name that fills it without a terminating
        // zero is not read past its end.
        names.emplace_back(entry.strCalibratorName, strnlen(entry.strCalibratorName, sizeof entry.strCalibratorName));
    }
    return names;
}

}  // namespace app::program
