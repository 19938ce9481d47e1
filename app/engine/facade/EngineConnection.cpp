// The connection to the monitor: the attempt loop, the application manager's
// connection and the mapping of its result to the start state.
#include <algorithm>
#include <chrono>
#include <exception>
#include <iterator>

#include "displays/FacadeCapabilities.h"
#include "displays/MonitorManagement.h"
#include "facade/OrbelEngine.h"
#include "manager/ApplicationOpcodes.h"
#include "manager/DIRIAppManager.h"
#include "platform/Logger.h"
#include "records/ProfileManagementHandler.h"
#include "shell/PreferenceManager.h"
#include "tristim/ITristim.h"

namespace app::facade {
namespace {

using namespace std::chrono_literals;

// Compared with a counter that rises twice in a failed round, so it is not the number of
// connection attempts.
constexpr std::int32_t kAttemptLimit = 5;
constexpr std::uint8_t kCalibrationControlOpcode = 0xE4;
constexpr std::uint16_t kControlModeOn = 2;
constexpr std::uint16_t kControlModeOff = 3;
constexpr std::uint16_t kControlCancelled = 8;
constexpr int kExtendedIdFlag = 0x8000;
constexpr int kExtendedIdMask = 0x7FF;

// The reader holds a reference, so it must not outlive the manager. The callers here pass it on as
// a temporary.
displays::OpcodeReader readerOf(lumivane::manager::DIRIAppManager& manager) {
    return [&manager](std::uint8_t opcode, std::uint16_t& current, std::uint16_t& maximum) {
        return manager.MCCEngGetOpcodeVal(opcode, current, maximum);
    };
}

}  // namespace

void OrbelEngine::initPellApp(std::stop_token stop) {
    std::string edidName;
    if (auto* monitors = readMonitorManagment()) edidName = monitors->getCurrentEDIDMonitorModelName().toStdString();
    platform::log::plain("OrbelEngine: connecting to [%s], attempt counter [%d]", edidName.c_str(), m_indexTest.load());

    // Starts from the last known state because the loop may end before any attempt. If the counter
    // is already at the limit, this value decides whether the failure handling runs.
    std::int32_t state = m_isAppManagerInitialized;
    while (m_indexTest < kAttemptLimit && !stop.stop_requested()) {
        ++m_indexTest;
        // The round has already been counted here, but no connection is tried and the state stays
        // as it was.
        if (m_env.pendingDisplayChanges && m_env.pendingDisplayChanges() > 1) break;

        std::optional<displays::DisplayInfo> display;
        if (auto* monitors = readMonitorManagment()) display = monitors->getCurrentMonitorDetails();
        m_eSeletedCalibrationProfile = 1;
        state = mccAppInit(display ? display->m_cDisplayId : kNoDisplay);
        m_isAppManagerInitialized = state;

        if (state == kStateNoDisplay) {
            triggerPellInitStateSeamphore(false);
            break;
        }
        if (state == kStateInitialised) {
            finishSuccessfulConnection(stop);
            // A successful start leaves the attempts of later restarts untouched.
            m_indexTest = 0;
            break;
        }
        triggerPellInitStateSeamphore(false);
        if (state == kStateCommunicationRetry) {
            // Starting from 0 with retries throughout, the counter is 1, 3 and 5 at this test, so
            // the third attempt ends the loop with the notification.
            if (m_indexTest >= kAttemptLimit) {
                postToMain([this] { USBCommunicationComportNotification(); });
                break;
            }
            // A sleep that returns false ends the loop without another attempt.
            if (!platform::Clock::sleepFor(7s, stop)) break;
        } else if (m_usbLink.isPluggedIn() || state == kStateRestart) {
            // The restart is posted to the main thread and this loop ends at once. With the link
            // unplugged and no restart state, the next round follows without a wait.
            postToMain([this] { restartEngine(); });
            break;
        }
        // Second increment of the round, reached only when another round may follow.
        ++m_indexTest;
    }
    // A requested stop skips the failure handling, so shutting down shows no error and starts no
    // relaunch.
    if (state != kStateInitialised && !stop.stop_requested()) afterFailedAttempts();
}

void OrbelEngine::finishSuccessfulConnection(std::stop_token stop) {
    m_usbLink.update(true);
    if (m_env.hub) m_env.hub->handleDisplayChange();
    std::optional<displays::DisplayInfo> display;
    if (auto* monitors = readMonitorManagment()) display = monitors->getCurrentMonitorDetails();
    // The handler is replaced only on this queue; it calls back into the facade, so no lock is held.
    if (const auto handler = readProfileManagementHandler();
        handler && display && !display->m_cObjSerialNumber.isEmpty() && !display->m_cModelNameFromEDID.isEmpty()) {
        // Runs only when both the serial number and the EDID model name are present, as they
        // identify the monitor to the handler.
        handler->initWithType(1, display->m_cObjSerialNumber.toStdString(), display->m_cModelNameFromEDID.toStdString());
    }
    if (!m_appManager) return;
    std::uint16_t current = 0;
    std::uint16_t maximum = 0;
    // The value counts only if the read returned 0. Any mode other than kControlModeOn leaves the
    // monitor's control setting untouched.
    if (m_appManager->MCCEngGetOpcodeVal(kCalibrationControlOpcode, current, maximum) == 0 &&
        current == kControlModeOn) {
        // The manager refuses monitor writes while the application starts; the
        // reset is the start's own, so the flag is lowered for its two writes.
        m_appManager->setAppInitializationInProgress(false);
        m_appManager->MCCEngSetOpcodeVal(kCalibrationControlOpcode, kControlModeOff);
        // The result is ignored on purpose of order: even if a stop ends the wait early, the
        // second write and the raising of the flag still follow.
        platform::Clock::sleepFor(500ms, stop);
        m_appManager->MCCEngSetOpcodeVal(kCalibrationControlOpcode, kControlCancelled);
        m_appManager->setAppInitializationInProgress(true);
        platform::Clock::sleepFor(500ms, stop);
    }
    displays::getCurrentMonitorScalarTypeFromDDCCI(readerOf(*m_appManager));
    platform::Clock::sleepFor(500ms, stop);
}

void OrbelEngine::afterFailedAttempts() {
    platform::log::plain("OrbelEngine: no connection, attempt counter [%d]", m_indexTest.load());
    // Below the limit nothing more is done here, so the relaunch is kept for an exhausted counter.
    // Without preferences the relaunch flag cannot be read, and this ends too.
    if (m_indexTest < kAttemptLimit || m_env.preferences == nullptr) return;
    m_env.preferences->loadUserPreferences();
    // The flag breaks a relaunch loop: once it is set, a further failure shows the error instead
    // of starting the process again. The preferences are loaded first so that the flag is up to
    // date.
    if (m_env.preferences->readIsRelaunched()) {
        postToMain([this] {
            platform::log::plain("OrbelEngine: already relaunched once; showing the communication error");
            USBCommunicationComportNotification();
            // Scheduled from inside the posted task, so the five seconds start after the
            // notification call and not when the failure was found.
            postToMainAfter(std::chrono::seconds(5), [this] { targetMethod(); });
        });
        return;
    }
    triggerRelaunchProcess();
}

// Wraps the connection so that a standard exception becomes kStateFailed and the attempt loop sees
// only state codes.
int OrbelEngine::mccAppInit(std::uint32_t displayId) {
    try {
        const int result = initializeApplicationManager(displayId);
        m_uMccInitErrCode = result;
        platform::log::plain("OrbelEngine: initializeApplicationManager returned [%d]", result);
        // A retry leaves depth and resolution from an earlier call in place, while the other
        // results, failures included, refresh them below.
        if (result == kStateCommunicationRetry) return result;

        DisplayProperties properties;
        if (m_env.displayProperties) properties = m_env.displayProperties(displayId);
        m_colorDepth = properties.colorDepth;
        m_resX = properties.resX;
        m_resY = properties.resY;
        LV_LOG("DISPLAY_PROPERTIES_> [COLOR_DEPTH_> %d] [X_> %d] [Y_> %d]", properties.colorDepth, properties.resX,
               properties.resY);

        if (result != kStateInitialised) {
            LV_LOG("Failed to initializeApplication Manager");
            return result;
        }
        m_usbLink.update(true);
        if (m_appManager) {
            m_appManager->InitTristim(eCIEType1931);
            // A missing CIE handler is only logged; the connection still counts as initialised.
            if (m_appManager->hasCieHandler()) {
                LV_LOG("Succeded to initialize CIE handler");
            } else {
                LV_LOG("Failed to initialize CIE handler");
            }
        }
        return kStateInitialised;
    } catch (const std::exception& error) {
        LV_LOG("connection failed: %s", error.what());
        return kStateFailed;
    }
}

int OrbelEngine::initializeApplicationManager(std::uint32_t displayId) {
    if (!m_appManager) return kStateFailed;
    displays::MonitorManagement* monitors = readMonitorManagment();
    const bool useUnverifiedOpcodes = monitors != nullptr && monitors->getCurrentMonitorDDCCIInitializationType() == 1;
    const int connected = m_appManager->InitializeMCCAppManager(
        lumivane::manager::kProcessName, displayId, lumivane::manager::kApplicationOpcodes,
        static_cast<int>(std::size(lumivane::manager::kApplicationOpcodes)), useUnverifiedOpcodes, false);
    // A failed connection skips the waits and monitor queries below; its code is translated into a
    // start state.
    if (connected != 0) return startStateForConnectionResult(connected);

    // The waits in this method take no stop token, so a stop does not shorten them. They add up to
    // 3.5 seconds with the monitor id query and 1.5 seconds without it.
    platform::Clock::sleepFor(500ms);
    const std::string edidName = monitors ? monitors->getCurrentEDIDMonitorModelName().toStdString() : std::string();
    const auto& older = m_env.modelsWithoutMonitorIdQuery;
    // Listed models skip the whole block, including the two-second wait and the setting of the
    // model name in the manager.
    if (std::find(older.begin(), older.end(), edidName) == older.end()) {
        triggerPellInitStateSeamphore(true);
        platform::Clock::sleepFor(2s);
        const int monitorId = m_appManager->GetMonitorID();
        if (monitors) {
            // Bit 15 signals that the id needs a second query, of which the low 11 bits are kept:
            // a reply of 0x0912 is stored as 0x0112.
            if ((monitorId & kExtendedIdFlag) != 0) {
                const int extended = m_appManager->GetMonitorIDExtended();
                monitors->setMonitorModelIDForExtenedByte(static_cast<std::uint16_t>(extended & kExtendedIdMask));
            } else {
                monitors->setMonitorModelIDFromDDCCI(static_cast<std::uint16_t>(monitorId));
            }
            // Read after the id has been stored, so the lookup can take the new id into account.
            m_appManager->setCurrentMonitorModelName(monitors->getCurrentMonitorModelName().toStdString());
        }
    }

    platform::Clock::sleepFor(500ms);
    bool supported = false;
    const int query = displays::getGamutMappingSupportedsRGBMonitor(readerOf(*m_appManager), supported);
    if (monitors) monitors->setGamutmappingSupportedsRGBMonitor(supported);
    platform::Clock::sleepFor(500ms);
    // Only a communication error asks for a retry. Any other failure of this query still counts as
    // initialised, since the monitor has already been connected.
    return query == kSdkCommunicationError ? kStateCommunicationRetry : kStateInitialised;
}

int OrbelEngine::unInitializeApplicationManager(std::uint32_t displayId) {
    if (!m_appManager) return kStateNotStarted;
    // The calibrator is released while the manager is still connected to the display.
    m_appManager->UnInitCalibrator();
    const int result = m_appManager->UnInitializeMCCAppManager(lumivane::manager::kProcessName, displayId);
    return result != 0 ? 3 : kStateNotStarted;
}

}  // namespace app::facade
