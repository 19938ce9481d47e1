/*
 * Turns bursts of display and cable events into few engine restarts by delaying them on timers.
 * Display changes and plug-ins share one pending slot, where a newer event pushes out the older
 * one, while each unplug gets a timer of its own. Whatever survives its delay ends in
 * handleDisplayChangeEvent, which raises the shared change count, closes open pages and calls
 * EngineRestart. That count is the link between the two classes: the restart zeroes it when it
 * takes the change up, and the cable handlers do nothing while it is not zero.
 */
#include "shell/events/DisplayChangeDebounce.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/Logger.h"
#include "shell/PreferenceManager.h"
#include "shell/events/EngineRestart.h"
#include "shell/events/ReconfigurationFlags.h"

namespace app::events {
namespace {

using namespace std::chrono_literals;

constexpr auto kRecentChangeWindow = 15s;
constexpr auto kDisplayChangeDelay = 8s;
constexpr auto kPlugInDelay = 12s;
constexpr auto kUnplugDelay = 2s;
constexpr std::int32_t kEngineInitialised = 1;
constexpr std::int32_t kAutoCalibrationInterruptedCode = 1;

}  // namespace

// The ports, the dispatcher and the change count are all held by reference and must outlive this
// object; the count has to be the one the engine restart was given, or the zero checks in the
// cable handlers lose their meaning.
DisplayChangeDebounce::DisplayChangeDebounce(Ports ports, platform::qt::MainThreadDispatcher& dispatcher,
                                             DisplayChangeCount& changes)
    : m_ports(ports), m_dispatcher(dispatcher), m_changes(changes) {}

DisplayChangeDebounce::~DisplayChangeDebounce() {
    shutDown();
    *m_alive = false;
}

// Can be called more than once, and the destructor calls it again. An event that comes in
// afterwards arms new timers, so the event sources have to be stopped first.
void DisplayChangeDebounce::shutDown() {
    if (m_peakBrightnessTimer) m_peakBrightnessTimer->cancel();
    m_peakBrightnessTimer.reset();
    cancelPendingHandling();
    for (auto& timer : m_unplugTimers) timer.cancel();
    m_unplugTimers.clear();
}

void DisplayChangeDebounce::cancelPendingHandling() {
    if (m_pendingHandling) m_pendingHandling->cancel();
    m_pendingHandling.reset();
}

// Every call restarts the 15 s window, even when its flags start no handling: changes at 0 s and
// 10 s keep isDisplayChangeTriggered() true until 25 s.
void DisplayChangeDebounce::displayReconfigurationCallback(std::uint32_t flags) {
    if (m_peakBrightnessTimer) m_peakBrightnessTimer->cancel();
    m_bDisplayChangeTriggered = true;
    m_peakBrightnessTimer = m_dispatcher.postAfter(kRecentChangeWindow, [this, alive = std::weak_ptr<bool>(m_alive)] {
        if (const auto live = alive.lock(); !live || !*live) return;
        m_bDisplayChangeTriggered = false;
        m_peakBrightnessTimer.reset();
    });
    if (!startsDisplayChangeHandling(flags)) return;
    startDisplayChangeEventHandling(kDisplayReconfiguration);
    // Comes after the handling was started; during a calibration that handling has already run to
    // its end by now, otherwise it is still waiting for its delay.
    m_ports.engine.announceUninitialised();
}

void DisplayChangeDebounce::triggerDisplayChangeEvent(bool pluggedIn) {
    startDisplayChangeEventHandling(pluggedIn ? kMonitorUsbPluggedIn : kMonitorUsbUnplugged);
}

void DisplayChangeDebounce::showAnimationSoon() {
    m_dispatcher.post([this, alive = std::weak_ptr<bool>(m_alive)] {
        if (const auto live = alive.lock(); live && *live) m_ports.windows.showAnimation();
    });
}

// The error dialog is closed and the pending handling dropped before the kind is looked at, so an
// unknown kind does both and nothing more. With display changes at 0 s and 5 s, the first timer is
// cancelled and one handling runs at 13 s.
void DisplayChangeDebounce::startDisplayChangeEventHandling(int kind) {
    if (m_ports.windows.isErrorDialogOpen()) m_ports.windows.closeErrorDialog();
    cancelPendingHandling();  // a newer event replaces the pending handling
    // Wraps a handler for the dispatcher: the weak flag is tested before `this` is used, so a task
    // that outlives the object does nothing.
    auto later = [this, alive = std::weak_ptr<bool>(m_alive)](void (DisplayChangeDebounce::*handler)()) {
        return [this, alive, handler] {
            if (const auto live = alive.lock(); live && *live) (this->*handler)();
        };
    };
    switch (kind) {
        case kDisplayReconfiguration:
            showAnimationSoon();
            // A running calibration cannot be left to go on for 8 s on a changed display, so it is
            // handled within this call and no timer is armed.
            if (m_ports.engine.isCalibrationInProgress()) {
                handleDisplayChangeEvent();
            } else {
                m_pendingHandling =
                    m_dispatcher.postAfter(kDisplayChangeDelay, later(&DisplayChangeDebounce::handleDisplayChangeEvent));
            }
            break;
        case kMonitorUsbPluggedIn:
            showAnimationSoon();
            m_pendingHandling = m_dispatcher.postAfter(kPlugInDelay, later(&DisplayChangeDebounce::handleUSBPlugInEvent));
            break;
        case kMonitorUsbUnplugged: {
            // Not replaced by newer events; kept only so that shut-down can cancel it.
            std::erase_if(m_unplugTimers, [](const auto& timer) { return timer.isCancelled(); });
            // The task needs its own handle, which exists only once postAfter has returned; the
            // shared pointer is captured empty and filled by the assignment.
            auto handle = std::make_shared<platform::qt::DispatchHandle>();
            *handle = m_dispatcher.postAfter(kUnplugDelay, [run = later(&DisplayChangeDebounce::handleUSBPlugOutEvent),
                                                             handle] {
                handle->cancel();  // marks it done, so the list can forget it
                run();
            });
            m_unplugTimers.push_back(*handle);
            break;
        }
        default:
            break;
    }
}

// Frees the slot first, so that isHandlingPending() turns false even when nothing is done. A
// restart follows only if no display change is counted and the engine is not initialised, since a
// working engine needs none for a cable.
void DisplayChangeDebounce::handleUSBPlugInEvent() {
    m_pendingHandling.reset();
    if (m_changes.count != 0) return;
    if (m_ports.engine.initializationStatus() != kEngineInitialised) handleDisplayChangeEvent();
}

void DisplayChangeDebounce::handleUSBPlugOutEvent() {
    if (m_changes.count == 0) handleDisplayChangeEvent();
}

// The count goes up before the restart is called: a restart that is accepted sets it back to 0,
// while one already under way leaves it standing and finds it at its end.
void DisplayChangeDebounce::handleDisplayChangeEvent() {
    ++m_changes.count;
    // The unplug timer or a change during a run can get here while a delayed handling is still
    // armed; this restart covers that one too.
    cancelPendingHandling();
    m_ports.engine.resetAttemptCount();
    m_ports.restart.closeFullScreenOnDisplayChange();
    m_ports.windows.closeConfigureReservationPopUp();
    m_ports.restart.onDisplayChangeEvent(EngineRestart::kDisplaySetUpChanged);
    recordInterruptedAutoCalibration();
}

// Leaves the preferences untouched unless an automatic calibration was started and the display
// change came from outside, not from the calibration's own picture mode or peak brightness step.
void DisplayChangeDebounce::recordInterruptedAutoCalibration() {
    app::shell::PreferenceManager* preferences = m_ports.preferences;
    if (preferences == nullptr) return;
    if (!preferences->getUserPreference().isAutoCalibrationStarted) return;
    if (m_ports.engine.isPictureModeChangeOnCalibrationSuccess()) return;
    if (m_ports.windows.isAutoCalibrationInterruptedForPeakBrightness()) return;
    platform::log::plain("Automatic calibration interrupted by a display change");
    preferences->loadUserPreferences();
    preferences->updateCalibrationErrorCode(kAutoCalibrationInterruptedCode);
    preferences->updateIsAutoCalibrationStartedState(false);
    preferences->saveUserPreference();
    m_ports.windows.restoreWindowStateAfterAutoCalibration();
}

}  // namespace app::events
