// Construction, the monitor connection and its teardown, identity queries and
// the application lock.
#include "manager/DIRIAppManager.h"

#include <chrono>
#include <cstdint>

#include "manager/AppManagerCodes.h"
#include "manager/CalibratorEvents.h"
#include "manager/RunReports.h"
#include "metrova/Metrova.h"
#include "metrova/MetrovaStatusCodes.h"
#include "platform/Clock.h"
#include "platform/Logger.h"
#include "platform/panelink/PanelinkCodes.h"
#include "platform/qt/NamedSemaphoreAnnouncer.h"
#include "tristim/Tristim.h"

namespace lumivane::manager {
namespace {

using namespace std::chrono_literals;

constexpr int kConnectionAttempts = 11;
constexpr int kReinitializeTries = 10;
constexpr int kMonitorIdReads = 5;
// A monitor that reports 2 or 5 is taken at its word: GetMonitorID returns these values without
// the remap.
constexpr std::uint16_t kDirectMonitorIdA = 2;
constexpr std::uint16_t kDirectMonitorIdB = 5;
// How long a teardown waits for callers to leave the engine and the instruments.
constexpr std::chrono::milliseconds kCallerLeaveLimit{20000};

// The SDK has two codes for a communication error; both become the manager's code 10.
bool isCommunicationError(int code) {
    return code == kPanelinkCommunicationError || code == kPanelinkCommunicationErrorAlternate;
}

}  // namespace

// Construction succeeds even if the instrument manager or the sync object cannot be obtained. The
// first is tried again on connecting, and the second shows as code 14 from TryLockAppSyncObject.
DIRIAppManager::DIRIAppManager(MonitorIdRemap remap, const AppSyncObject::Maker& makeSyncObject)
    : m_monitorIdRemap(std::move(remap)) {
    if (obtainDeviceManager()) m_deviceManager.lease()->InitializeSpectrometerSDK(0);
    m_syncObject.emplace(makeSyncObject);
    m_bIsSyncObjectReady = m_syncObject->isReady();
    m_bIsAppLockTaken = false;
    if (m_bIsSyncObjectReady) {
        LV_LOG("Mutex 0x%0X is created",
               static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(m_syncObject->mutex())));
    } else {
        platform::log::plain("Failed to initialize sync object");
    }
}

DIRIAppManager::~DIRIAppManager() {
    UnInitializeMCCAppManager(u"", m_unDisplayID.load());
    // The constructor obtains the instrument manager before any connection, and the teardown above
    // releases libraries only after a completed one. This call covers a manager that was never
    // connected.
    m_deviceManager.retire(kCallerLeaveLimit);
}

// Returns true at once when an instrument manager is held. Connecting calls this again after the
// constructor, because a teardown in between may have released it.
bool DIRIAppManager::obtainDeviceManager() {
    if (m_deviceManager.get() != nullptr) return true;
    IColorimeterDeviceManager* manager = nullptr;
    GetCalibratorHandler(&manager);
    if (manager == nullptr) return false;
    // Uninitialising a manager that was never initialised changes nothing.
    m_deviceManager.adopt(manager, [](IColorimeterDeviceManager* released) {
        released->UnInitializeDeviceManager();
        ReleaseCalibratorHandler(released);
    });
    return true;
}

// Connects in up to 11 attempts, each starting from a full teardown. A communication error or a
// refusal ends the attempts at once, while other codes, such as a denied port, are tried again. A
// port denied every time returns 13 after 11 x 10.05 s, about 111 s of waiting.
int DIRIAppManager::InitializeMCCAppManager(const char16_t* processName, std::uint32_t displayId,
                                            const std::uint32_t* opcodes, int opcodeCount,
                                            bool useUnverifiedOpcodes, bool reserved) {
    m_bUseUnverifiedOpcodes = useUnverifiedOpcodes;
    int code = kPanelinkCommunicationError;
    for (int attempt = 0; attempt < kConnectionAttempts; ++attempt) {
        m_objPanelink.UnInitializeSDK(processName, displayId);
        platform::Clock::sleepFor(5s);
        // This also ends an earlier connection of this manager: a completed one loses its engine
        // and instruments here before the new attempt.
        UnInitializeMCCAppManager(processName, displayId);
        platform::Clock::sleepFor(5s);
        code = m_objPanelink.DDCCISDKQuickInitialization(processName, displayId, opcodes, opcodeCount,
                                                          useUnverifiedOpcodes, reserved, false);
        if (code == kPanelinkSuccess) break;
        m_objPanelink.UnInitializeSDK(processName, displayId);
        platform::Clock::sleepFor(50ms);
        if (code == kPanelinkPortAccessDenied && attempt == kConnectionAttempts - 1) {
            platform::log::tagged("PE:: ", 6, "DDCCI Init Retry Com port access denied");
            return kPortAccessDenied;
        }
        if (isCommunicationError(code)) return kCommunicationError;
        if (code == kPanelinkRefused) return kMonitorRefused;
    }
    // Reached with a failure only when all attempts ended in codes that have no answer of their
    // own above.
    if (code != kPanelinkSuccess) return kMonitorRefused;

    if (!m_objPanelink.IsOrbelSupportedMonitor()) {
        m_bIsDDCCIMonitor = false;
        return kMonitorNotSupported;
    }
    m_pSemaStartCali = std::make_unique<platform::qt::NamedSemaphoreAnnouncer>("/semaStartCali");
    m_pSemaStopCali = std::make_unique<platform::qt::NamedSemaphoreAnnouncer>("/semaStopCali");
    m_bIsDDCCIMonitor = true;
    m_bIsKestMonitor = true;
    m_unDisplayID = displayId;

    // Having no instrument manager is not a failure; the monitor is then used without one. One
    // that fails to initialise ends the connection with its own code.
    if (obtainDeviceManager()) {
        const auto instruments = m_deviceManager.lease();
        const int initialized = instruments->InitializeDeviceManager(instruments.get());
        if (initialized != metrova::kManagerSuccess) {
            platform::log::tagged("PE:: ", 6, "DDCCI Init Retry InitCalibrator device manager failed");
            return initialized;
        }
        platform::log::plain(
            "\n\n*****DIRIAppManager::InitializeMCCAppManager Register Callback for Colorimeter*******\n");
        instruments->RegisterCalibratorDeviceMsgHandler(&MCCCalibratorEventHandler);
    }
    // Set only after the monitor and any instrument manager are up. Each early return above leaves
    // it false, so members that test it still refuse to work.
    m_bIsInitialized = true;
    Initialize_Tintor();
    return kSuccess;
}

// The engine goes first: its release stops and joins a run that still calls
// the monitor and the instruments. A caller still inside a call keeps its
// object until it leaves; the release then runs on its thread.
void DIRIAppManager::releaseLibraries(const char16_t* processName, std::uint32_t displayId) {
    if (!m_engWrapper.retire(kCallerLeaveLimit)) {
        platform::log::plain("DIRIAppManager: the engine is released when its last caller leaves");
    }
    m_objPanelink.UnInitializeSDK(processName, displayId);
    if (!m_deviceManager.retire(kCallerLeaveLimit)) {
        platform::log::plain("DIRIAppManager: the instrument manager is released when its last caller leaves");
    }
    // The release needs the same type the object was made with, which is why InitTristim stores
    // it. Pointer and type are reset together so that InitTristim can make a new one.
    if (m_pTristim != nullptr) {
        m_pTristim->UnInitCIE();
        ReleaseTristim(m_pTristim, m_eCIEType);
        m_pTristim = nullptr;
        m_eCIEType = T_E_CIETYPE{};
    }
}

// The flag is cleared first, so that no new call starts on what is released.
int DIRIAppManager::UnInitializeMCCAppManager(const char16_t* processName, std::uint32_t displayId) {
    m_isAppInitializationInProgress = false;
    // The exchange lets only one caller through, so two teardowns at once, or one repeated later,
    // release the libraries a single time.
    if (m_bIsInitialized.exchange(false)) releaseLibraries(processName, displayId);
    m_pSemaStartCali.reset();
    m_pSemaStopCali.reset();
    return kSuccess;
}

// Restarts only the monitor SDK; the engine and the instruments stay as they are. Before
// initialisation there is nothing to restart, and the answer is 0.
int DIRIAppManager::ReinitializeDDCCISDK(const char16_t* processName, std::uint32_t displayId,
                                         const std::uint32_t* opcodes, int opcodeCount, bool useUnverifiedOpcodes) {
    if (!m_bIsInitialized) return kSuccess;
    m_objPanelink.UnInitializeSDK(processName, displayId);
    platform::Clock::sleepFor(100ms);
    int code = kPanelinkCommunicationError;
    for (int attempt = 0; attempt < kReinitializeTries; ++attempt) {
        code = m_objPanelink.InitializeSDK(processName, displayId, opcodes, opcodeCount, useUnverifiedOpcodes, false);
        platform::log::plain("\n\n%%%%%%%%%%%%  InitializeMCCAppManager::InitializeSDK Returned [%d]%%%%%%%%%%%%%%\n\n",
                             code);
        if (code == kPanelinkSuccess) return kSuccess;
        // A failed try is undone before the next one, so each starts from an uninitialised SDK.
        m_objPanelink.UnInitializeSDK(processName, displayId);
        platform::Clock::sleepFor(50ms);
    }
    // Ten failed tries are a failure whatever the last code was.
    return isCommunicationError(code) ? kCommunicationError : kMonitorRefused;
}

void DIRIAppManager::UpdateAppInitProgressFlag(bool isInProgress) {
    m_isAppInitializationInProgress = isInProgress;
    if (!isInProgress) return;
    // The lease is empty while no engine is held; the flag is then set without telling anyone.
    if (const auto engine = m_engWrapper.lease()) engine->UpdateHideProgressBar(true);
}

void DIRIAppManager::setCurrentMonitorModelName(std::string name) {
    std::lock_guard lock(m_mutex);
    m_strCurrentMonitorModelName = std::move(name);
}

// Returns a copy made under the lock, so the caller can keep it while another thread sets a new
// name.
std::string DIRIAppManager::currentMonitorModelName() const {
    std::lock_guard lock(m_mutex);
    return m_strCurrentMonitorModelName;
}

// Makes one object, for the 1931 type only. Another type or a repeated call changes nothing and
// still answers 0.
int DIRIAppManager::InitTristim(T_E_CIETYPE type) {
    if (type != eCIEType1931 || m_pTristim != nullptr) return kSuccess;
    ITristim* handler = nullptr;
    GetTristim(&handler, type);
    m_pTristim = handler;
    if (m_pTristim != nullptr) m_eCIEType = type;
    return kSuccess;
}

// Reads the ID up to five times, a second apart, until it is not 0. Other than 2 and 5, the low
// six bits of the high byte are looked up in the remap: 0x4500 gives 0x45 & 0x3F = 5. Without an
// entry the value is returned as read.
int DIRIAppManager::GetMonitorID() {
    unsigned short value = 0;
    for (int read = 0; read < kMonitorIdReads; ++read) {
        if (read > 0) platform::Clock::sleepFor(1s);
        unsigned short current = 0;
        unsigned short maximum = 0;
        if (MCCEngGetOpcodeVal(eOpcodeMonitorId, current, maximum) == kPanelinkSuccess) {
            value = current;
            if (value != 0) break;
        }
    }
    if (value == kDirectMonitorIdA || value == kDirectMonitorIdB) return value;
    const auto code = static_cast<std::uint8_t>((value >> 8) & 0x3F);
    if (const auto remapped = m_monitorIdRemap.monitorIdFor(code)) return *remapped;
    return value;
}

// A failed read answers 0, which a caller cannot tell from a monitor that reports 0.
int DIRIAppManager::GetMonitorIDExtended() {
    unsigned short current = 0;
    unsigned short maximum = 0;
    if (MCCEngGetOpcodeVal(eOpcodeExtendedMonitorId, current, maximum) != kPanelinkSuccess) return 0;
    return current;
}

bool DIRIAppManager::IsUSBMonitorLinkAlive(std::uint32_t displayId) {
    return m_bIsInitialized && m_objPanelink.IsUSBDisplayLinkAlive(displayId);
}

void DIRIAppManager::setDistributedPoster(DistributedPoster poster) {
    std::lock_guard lock(m_mutex);
    m_poster = std::move(poster);
}

// The reports stay the caller's and must outlive their use here, unlike those given to
// adoptRunReports.
void DIRIAppManager::setRunReports(IRunReports* reports) {
    std::lock_guard lock(m_mutex);
    m_pRunReports = reports;
}

void DIRIAppManager::adoptRunReports(std::unique_ptr<IRunReports> reports) {
    std::lock_guard lock(m_mutex);
    // The move destroys reports adopted earlier, to which m_pRunReports may still point; the lock
    // has to cover both lines.
    m_ownedRunReports = std::move(reports);
    m_pRunReports = m_ownedRunReports.get();
}

void DIRIAppManager::recordActiveCalibrator(eCalibratorType type, CalibratorMesurementMode mode) {
    m_eActiveCalibrator = type;
    m_eMeasurementMode = mode;
    // A calibration belongs to the instrument and mode it was made with, so choosing again clears
    // it.
    m_bIsCalibratorCalibrated = false;
}

// Answers 14 without a sync object, 18 with a ticket and 15 when the wait ran out; the ticket is
// empty except with 18.
int DIRIAppManager::TryLockAppSyncObject(std::optional<std::uint64_t>& ticket) {
    ticket.reset();
    if (!m_bIsSyncObjectReady) return kSyncObjectMissing;
    ticket = m_objAppLock.acquire();
    m_bIsAppLockTaken = ticket.has_value();
    return ticket ? kLockTaken : kLockTimedOut;
}

DIRIAppManager::AppLockScope::~AppLockScope() {
    // Only a scope that holds a ticket releases, so one that timed out cannot free another
    // holder's lock.
    if (m_ticket) m_manager.m_objAppLock.release(*m_ticket);
    if (m_code == kLockTaken) m_manager.m_bIsAppLockTaken = false;
}

// A lock not obtained within 20 s refuses the call: two threads never talk to
// the monitor or the instrument at once.
bool DIRIAppManager::AppLockScope::mayProceed() const { return m_code != kLockTimedOut; }

void DIRIAppManager::announceCalibrationStart() {
    // The announcers exist only between a connection and its teardown; outside that time the
    // announcement is skipped.
    if (m_pSemaStartCali) m_pSemaStartCali->announce();
}

void DIRIAppManager::announceCalibrationStop() {
    if (m_pSemaStopCali) m_pSemaStopCali->announce();
}

}  // namespace lumivane::manager
