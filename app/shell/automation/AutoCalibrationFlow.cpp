/*
 * Carries a reserved automatic calibration from the launch request to the run screen, or to a
 * refusal that restores the main window. A saved HDR target may first need a peak-brightness
 * write; the flow then pauses until a display change or a timer resumes it in
 * continueWithAutoCalibrationProcess, where the checks run. Progress lives partly in the
 * preference record (the started flag, the window state, the error code) and partly in the members
 * that mark a wait and an open run screen. The window state must be recorded before the run screen
 * opens, because handlePellWindowStateForAutoCalibration decides from it afterwards.
 */
#include "shell/automation/AutoCalibrationFlow.h"

#include <type_traits>

#include "shell/Ports.h"
#include "models/PeakBrightnessLevels.h"
#include "platform/Logger.h"
#include "shell/PreferenceManager.h"
#include "shell/hub/HubTypes.h"

namespace app::automation {
namespace {

constexpr const char* kLastReservationCompletedTime = "LastReservationCompletedTime";
constexpr const char* kCalibrationMode = "CalibrationMode";
// Differs from kCalibrationMode only in its first letter's case: this key is read from the saved
// dictionary, the other is written to the result, so they are not interchangeable.
constexpr const char* kSavedCalibrationModeKey = "calibrationMode";

// Returns the fallback when the port is empty. type_identity_t keeps the arguments out of template
// deduction, so they convert to the port's parameter types; Result is deduced from both port and
// fallback, which must therefore match exactly, as in std::uint16_t{0}.
template <class Result, class... Arguments>
Result ask(const std::function<Result(Arguments...)>& port, Result fallback,
           std::type_identity_t<Arguments>... arguments) {
    return port ? port(arguments...) : fallback;
}

template <class... Arguments>
void tell(const std::function<void(Arguments...)>& port, std::type_identity_t<Arguments>... arguments) {
    if (port) port(arguments...);
}

// The level word to write for a saved peak-brightness setting: the setting
// minus 1 for the standard levels (1 and 2 give 0 and 1); the extended levels
// 3 to 5 take their words 0x100 to 0x102, which the setting minus 1 would miss
// (the monitor would take 2 to 4 as another level). Nothing for a setting
// outside the HDR tab's level table.
std::optional<std::uint16_t> wantedPeakBrightness(std::int32_t option) {
    const std::optional<models::PeakBrightnessLevel> level = models::levelForOption(option);
    if (!level) return std::nullopt;
    return level->code;
}

}  // namespace

AutoCalibrationFlow::AutoCalibrationFlow(AutoCalibrationPorts ports, app::shell::PreferenceManager& preferences,
                                         std::shared_ptr<platform::qt::DelayTimer> timer)
    : m_ports(std::move(ports)), m_preferences(preferences), m_timer(std::move(timer)) {
    // Checks the member, since the parameter has already been moved from. Before "::" the name
    // means the namespace, not the parameter.
    ports::audit("AutoCalibrationPorts", m_ports);
}

AutoCalibrationFlow::~AutoCalibrationFlow() { *m_alive = false; }

bool AutoCalibrationFlow::isUnderWay() const {
    // The started flag alone is not enough: it is set before the checks and stays set after a
    // blocked run, when no run screen is open.
    return m_isRunScreenOpen && m_preferences.getUserPreference().isAutoCalibrationStarted;
}

void AutoCalibrationFlow::openCalibrationProcessViewForAutoCalibration() {
    if (m_autoSchedulerCallCount == 2) {
        m_autoSchedulerCallCount = 1;
        LV_LOG("the second launch request of a pair is skipped");
        return;
    }
    // Set before the check below, so a request dropped there still counts as the first of its pair
    // and the next one is skipped.
    m_autoSchedulerCallCount = 2;
    // Its refusal would close the run screen of the run under way.
    if (isUnderWay()) {
        LV_LOG("an automatic calibration runs: the launch request is dropped");
        return;
    }
    handleMultiEDIDAndContinueWithAutoCalibration();
}

void AutoCalibrationFlow::handleMultiEDIDAndContinueWithAutoCalibration() {
    const auto targets = ask(m_ports.readSavedTargets, std::optional<MainViewData>());
    // Without a saved target nothing is recorded: no started flag, no error code.
    if (!targets) return;
    const bool peakBrightnessSupported = ask(m_ports.isPeakBrightnessSupported, false);
    // Set before the brightness write, because the display-change entry ignores a change while
    // this flag is off.
    m_preferences.updateIsAutoCalibrationStartedState(true);
    m_preferences.saveUserPreference();
    if (targets->calibrationMode != eCalibrationModeHDR) {
        continueWithAutoCalibrationProcess();
        return;
    }
    const std::uint16_t current = ask(m_ports.getPeakBrightness, std::uint16_t{0}, targets->PictureMode);
    const auto wanted = wantedPeakBrightness(targets->iPeakBrightnessOption);
    if (peakBrightnessSupported && !wanted) {
        LV_LOG("the saved peak-brightness option %d has no level: nothing is written", targets->iPeakBrightnessOption);
    }
    // Waiting makes sense only if a write will alter the level. With 0x100 wanted and 0x100
    // current the checks go on at once; with 1 current the write and the wait follow.
    if (!peakBrightnessSupported || !wanted || *wanted == current || !m_ports.setPeakBrightness) {
        continueWithAutoCalibrationProcess();
        return;
    }
    // Marked before the write starts, so a display change that follows immediately finds the flow
    // waiting.
    setWaitingForDisplayChange(true);
    tell(m_ports.peakBrightnessSetOperationState, true);
    // Captures copies and not this object, so the write may outlast the flow. A failed write is
    // only logged; the timer then moves the flow on.
    auto write = [setPeakBrightness = m_ports.setPeakBrightness, mode = targets->PictureMode, code = *wanted] {
        if (!setPeakBrightness(mode, code)) LV_LOG("the peak-brightness level 0x%x was not written", unsigned{code});
    };
    if (m_ports.runInBackground) {
        m_ports.runInBackground(std::move(write));
    } else {
        write();
    }
    waitForDisplayChange();
}

void AutoCalibrationFlow::waitForDisplayChange() {
    // Numbers each wait so that an old timer cannot resume a later one. If this wait is 1 and a
    // display change ends it, the number becomes 2, and the timer that captured 1 returns without
    // effect.
    const std::uint64_t wait = ++m_waitNumber;
    // Without a timer only a display change can resume the flow.
    if (!m_timer) return;
    m_timer->start(kDisplayChangeWait, [this, alive = std::weak_ptr<bool>(m_alive), wait] {
        const auto living = alive.lock();
        if (!living || !*living || wait != m_waitNumber || !m_isWaitingForDisplayChange) return;
        LV_LOG("no display change followed the peak-brightness write: the checks go on");
        continueWithAutoCalibrationProcess();
    });
}

void AutoCalibrationFlow::setWaitingForDisplayChange(bool waiting) {
    m_isWaitingForDisplayChange = waiting;
    if (!waiting) ++m_waitNumber;
    tell(m_ports.setInterruptedForPeakBrightness, waiting);
}

void AutoCalibrationFlow::startAutoCalibrationAfterSetPeakBrightnessDisplayChange() {
    const auto targets = ask(m_ports.readSavedTargets, std::optional<MainViewData>());
    // This is called for unrelated display changes too, so each condition must hold. Returning
    // leaves the waiting flag untouched, and the timer can still resume the flow.
    if (!targets || !m_preferences.getUserPreference().isAutoCalibrationStarted || !m_isWaitingForDisplayChange ||
        targets->calibrationMode != eCalibrationModeHDR) {
        return;
    }
    continueWithAutoCalibrationProcess();
}

void AutoCalibrationFlow::continueWithAutoCalibrationProcess() {
    LV_LOG("main window minimised: %d, visible: %d", ask(m_ports.isMainWindowMinimised, false) ? 1 : 0,
           ask(m_ports.isMainWindowVisible, false) ? 1 : 0);
    // Ends the wait before anything else, which also makes a pending timer stale, so the checks do
    // not run twice for one request.
    setWaitingForDisplayChange(false);
    m_preferences.loadUserPreferences();
    // Records the window as it is before the run touches it. A minimised window that was not
    // closed by hand sets both marks; the restore tests the minimised one first.
    m_preferences.updatePellMinimizedBeforeAutoCalibrationState(ask(m_ports.isMainWindowMinimised, false));
    m_preferences.updatePellMaximizedBeforeAutoCalibrationState(!ask(m_ports.isMainWindowManuallyClosed, false));
    m_preferences.saveUserPreference();
    if (ask(m_ports.isTutorialOpen, false)) tell(m_ports.closeTutorial);

    // The first failing check decides the code: an unsupported monitor without a sensor gives 4,
    // not 3. An empty port answers false, which passes this check but fails the next two.
    if (ask(m_ports.isCalibrationInProgress, false) || ask(m_ports.shouldBlockAutoCalibration, false)) {
        refuseBlockedRun();
        return;
    }
    if (!ask(m_ports.isAutoSchedulerSupportedMonitor, false)) {
        refuse(kAutoCalibrationMonitorNotSupported);
        return;
    }
    if (!ask(m_ports.isRequestedCalibratorConnected, false, kBuiltInSensorType)) {
        refuse(kAutoCalibrationSensorNotConnected);
        return;
    }
    if (!selectBuiltInSensor()) {
        refuse(kAutoCalibrationSensorSelectionFailed);
        return;
    }
    // Repeated here because this method is public and can be entered without the step that set the
    // flag earlier; isUnderWay needs it.
    m_preferences.updateIsAutoCalibrationStartedState(true);
    m_preferences.saveUserPreference();
    tell(m_ports.activateProgram);
    // Set before the port runs, so that a close during the launch is not overwritten afterwards.
    m_isRunScreenOpen = true;
    tell(m_ports.launchCalibrationProcessView);
}

bool AutoCalibrationFlow::selectBuiltInSensor() {
    if (ask(m_ports.getSelectedCalibratorType, 0) == kBuiltInSensorType) return true;
    const std::int32_t selection = ask(m_ports.setSelectedCalibrator, -1, std::string(kBuiltInSensorName));
    // The list keeps its selection while a run goes on or the engine is not started.
    if (ask(m_ports.getSelectedCalibratorType, 0) != kBuiltInSensorType) {
        LV_LOG("the built-in sensor was not selected (%d)", selection);
        return false;
    }
    // The mode and port path are read only after the selection has moved, so they belong to the
    // built-in sensor and not to the user's earlier instrument.
    const std::int32_t activated =
        ask(m_ports.setActiveCalibrator, -1, kBuiltInSensorType, ask(m_ports.getActiveCalibrationMode, 0),
            ask(m_ports.readSelectedCalibratorComportPath, std::string()));
    if (activated != 0) LV_LOG("the built-in sensor was not made the active instrument (%d)", activated);
    return activated == 0;
}

// Unlike the other refusals, the started flag stays set and the last result is kept.
void AutoCalibrationFlow::refuseBlockedRun() {
    LV_LOG("a run is in progress or blocked at the reserved time");
    m_preferences.updateCalibrationErrorCode(kAutoCalibrationBlocked);
    m_preferences.saveUserPreference();
    handlePellWindowStateForAutoCalibration();
}

void AutoCalibrationFlow::refuse(std::int32_t code) {
    LV_LOG("the automatic calibration is refused with code %d", code);
    const auto saved = m_preferences.getUserPreference().previouslySavedCalibrationData;
    // Stays 0 when there is no saved dictionary or it lacks the key.
    std::int64_t mode = 0;
    if (saved) {
        if (const auto found = saved->find(kSavedCalibrationModeKey); found != saved->end()) {
            mode = found->second.toInteger();
        }
    }
    const platform::Date now = m_ports.now ? m_ports.now()
                                           : std::chrono::time_point_cast<std::chrono::milliseconds>(
                                                 std::chrono::system_clock::now());
    // A new dictionary is built because copies of the preference record share theirs; editing the
    // old one in place would change those copies as well.
    auto result = std::make_shared<platform::UserInfo>(platform::UserInfo{
        {kLastReservationCompletedTime, platform::Value(now)},
        {kCalibrationMode, platform::Value(static_cast<std::int32_t>(mode))},
    });
    // Code, result and cleared flag go out in a single save, before the window is restored from
    // the same record.
    m_preferences.updateCalibrationErrorCode(code);
    m_preferences.updateCalibrationResultData(std::move(result));
    m_preferences.updateIsAutoCalibrationStartedState(false);
    m_preferences.saveUserPreference();
    handlePellWindowStateForAutoCalibration();
}

void AutoCalibrationFlow::handlePellWindowStateForAutoCalibration() {
    m_isRunScreenOpen = false;
    tell(m_ports.setCurrentCalibrationMenuType, std::int64_t{eCalibrationMenu1DLUT});
    tell(m_ports.setPictureModeChangeOnCalibrationSuccess, false);
    // A copy taken before the run screen closes, so the choice below rests on the state at this
    // point, whatever the port changes.
    const auto preferences = m_preferences.getUserPreference();
    tell(m_ports.closeCalibrationProcessView);
    if (preferences.isPellMinimizedBeforeAutoCalibration) {
        launchMainWindowInMinimizedMode();
    } else if (preferences.isPellMaximizedBeforeAutoCalibration && !preferences.isPellExitedBeforeAutoCalibration) {
        tell(m_ports.openMainWindow);
    } else {
        tell(m_ports.setMainWindowManuallyClosed, false);
        m_preferences.saveUserPreference();
        closeTheMainWindow();
    }
}

void AutoCalibrationFlow::launchMainWindowInMinimizedMode() {
    // The order sets the end state: minimising has to come last.
    tell(m_ports.showMainWindow);
    tell(m_ports.minimiseMainWindow);
}

void AutoCalibrationFlow::closeTheMainWindow() {
    if (m_preferences.getUserPreference().isPellExitedBeforeAutoCalibration) {
        // Cleared and saved before the exit; left set, the saved mark would make a later run end
        // by exiting the program too.
        m_preferences.updatePellExitedBeforeAutoCalibrationState(false);
        m_preferences.saveUserPreference();
        tell(m_ports.exitProgram);
        return;
    }
    tell(m_ports.closeMainWindow);
}

}  // namespace app::automation
