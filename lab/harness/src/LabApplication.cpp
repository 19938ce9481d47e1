/*
 * Builds one virtual monitor and shares it between the instrument that reads its screen and the
 * SDK object whose backend drives it, so both work on the same simulated device. The constructor
 * sets the process-wide time scale first and then initialises the SDK. What the engine's callbacks
 * leave behind (statuses, results, the call log) and the flags that steer them sit behind one
 * mutex, and the getters hand out copies taken under it.
 */
#include "lab/harness/LabApplication.h"

#include <algorithm>
#include <iterator>

#include "lab/harness/LabUsbBus.h"
#include "lab/instruments/VirtualInstrument.h"
#include "lab/monitor/VirtualMonitor.h"
#include "lab/monitor/VirtualMonitorBackend.h"
#include "platform/ApplicationLock.h"
#include "platform/Clock.h"
#include "platform/panelink/Panelink.h"

namespace lab {

namespace {

constexpr char16_t kProcessName[] = u"Lumivane";
constexpr std::uint32_t kLabDisplayId = 1;
// The opcode list the application hands the SDK on every connection.
constexpr std::uint32_t kApplicationOpcodes[] = {0x10, 0x12, 0x14, 0xFE, 0x87, 0xC0, 0x16, 0x18,
                                                 0x1A, 0x72, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9,
                                                 0x6C, 0x6E, 0x70, 0xC8, 0xEA, 0xEB, 0xEF, 0xFC};

}  // namespace

// The instrument and the SDK backend are built from m_monitor, and members are initialised in the
// order of their declaration, so the class has to declare m_monitor and m_description ahead of
// them.
LabApplication::LabApplication(const LabDescription& description)
    : m_description(description),
      m_monitor(std::make_shared<VirtualMonitor>(description)),
      m_instrument(std::make_unique<VirtualInstrument>(m_monitor, description.instrument)),
      m_panelink(std::make_unique<CPanelink>(std::make_shared<VirtualMonitorBackend>(m_monitor))),
      m_deviceLock(std::make_unique<platform::ApplicationLock>()),
      m_usbBus(std::make_shared<LabUsbBus>()) {
    // The lab's clock holds for the process from now on. It is not restored when
    // the application goes: applications replacing one another would otherwise
    // restore each other's scale out of order.
    platform::Clock::setTimeScale(description.timeScale);
    // The result is not kept here; isSdkInitialized tells afterwards how the SDK stands.
    sdkInitialize();
}

LabApplication::~LabApplication() = default;

// Shared by the constructor and setSdkInitialized(true), so a later initialisation hands over the
// same name, display and 24 opcodes as the first.
int LabApplication::sdkInitialize() {
    return m_panelink->DDCCISDKQuickInitialization(kProcessName, kLabDisplayId, kApplicationOpcodes,
                                                   static_cast<int>(std::size(kApplicationOpcodes)), false, false,
                                                   false);
}

VirtualMonitor& LabApplication::monitor() { return *m_monitor; }
VirtualInstrument& LabApplication::instrument() { return *m_instrument; }
CPanelink& LabApplication::panelink() { return *m_panelink; }
LabUsbBus& LabApplication::usbBus() { return *m_usbBus; }

// One monitor-control device per application: a second call returns false and leaves the first one
// attached.
bool LabApplication::attachMonitorControlDevice(platform::usb::UsbDevice device) {
    std::lock_guard lock(m_mutex);
    if (m_monitorControlDevice) return false;
    // Outlives this call on the bus, so it holds its own share of the monitor and a copy of the
    // location instead of `this`. It must not lock m_mutex either, which is held here while the
    // bus is called.
    const auto follow = [monitor = m_monitor, location = device.location](platform::usb::UsbChange change,
                                                                        const platform::usb::UsbDevice& changed) {
        // A change at another location is ignored; at this one an arrival makes the monitor answer
        // again and any other change silences it.
        if (changed.location == location) monitor->faults().setAnswering(change == platform::usb::UsbChange::Arrived);
    };
    // Registered before the plug, so that the listener is in place for the device's own arrival. A
    // refused plug takes it off again and leaves nothing behind.
    const LabUsbBus::ListenerId listener = m_usbBus->addListener(follow);
    if (!m_usbBus->plug(device)) {
        m_usbBus->removeListener(listener);
        return false;
    }
    m_monitorControlDevice = std::move(device);
    return true;
}

std::optional<platform::usb::UsbDevice> LabApplication::monitorControlDevice() const {
    std::lock_guard lock(m_mutex);
    return m_monitorControlDevice;
}

// Asks the monitor directly at the spot the instrument looks at, so the instrument's own measuring
// has no part in the value.
Xyz LabApplication::currentEmission() const { return m_monitor->emissionAt(m_description.instrument.position); }

void LabApplication::setSdkInitialized(bool isInitialized) {
    if (isInitialized) sdkInitialize();
    else m_panelink->UnInitializeSDK(kProcessName, kLabDisplayId);
}

bool LabApplication::isSdkInitialized() const { return m_panelink->IsInitialized(); }

void LabApplication::setApplicationInitializationInProgress(bool isInProgress) {
    std::lock_guard lock(m_mutex);
    m_bIsAppInitializationInProgress = isInProgress;
}

void LabApplication::setUseUnverifiedOpcodes(bool useUnverified) {
    std::lock_guard lock(m_mutex);
    m_bUseUnverifiedOpcodes = useUnverified;
}

bool LabApplication::isDeviceLockHeld() const { return m_deviceLock->isHeld(); }

std::vector<int> LabApplication::statuses() const {
    std::lock_guard lock(m_mutex);
    return m_statuses;
}

std::vector<CalibrationResultInfo> LabApplication::calibrationResults() const {
    std::lock_guard lock(m_mutex);
    return m_calibrationResults;
}

std::vector<ValidationResultInfo> LabApplication::validationResults() const {
    std::lock_guard lock(m_mutex);
    return m_validationResults;
}

std::vector<RecordedCall> LabApplication::calls() const {
    std::lock_guard lock(m_mutex);
    return m_calls;
}

// Matches the name a callback is logged under, such as "MCCEngGetXYZ", exactly, and walks the
// whole log on each call.
int LabApplication::callCount(const std::string& callback) const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(std::count_if(m_calls.begin(), m_calls.end(),
                                          [&](const RecordedCall& call) { return call.callback == callback; }));
}

// Hands the result back unchanged, so a callback can log and answer in one expression. The work is
// over by then, so entries stand in the order in which callbacks finish, not start.
int LabApplication::record(const char* callback, int result) {
    std::lock_guard lock(m_mutex);
    m_calls.push_back({callback, result});
    return result;
}

// The code has a list of its own because the call log keeps just the callback's answer, which is 0
// for a status report.
void LabApplication::recordStatus(int code) {
    std::lock_guard lock(m_mutex);
    m_statuses.push_back(code);
}

void LabApplication::recordCalibrationResult(const CalibrationResultInfo& result) {
    std::lock_guard lock(m_mutex);
    m_calibrationResults.push_back(result);
}

void LabApplication::recordValidationResult(const ValidationResultInfo& result) {
    std::lock_guard lock(m_mutex);
    m_validationResults.push_back(result);
}

}  // namespace lab
