/*
 * Restarts the engine after a display change, a wake or an unlock, and cancels open runs on sleep
 * and lock. A restart is a chain: onDisplayChangeEvent stops the engine, afterStop starts it, and
 * stratOrbelEngineFinishBlock clears up and may begin another round. The engine's completions may
 * arrive on its own queue, so they are posted back and the state here is touched on the main
 * thread only. The init flag and the restart lock stay set along the chain, and the shared count
 * collects display changes that come meanwhile.
 */
#include "shell/events/EngineRestart.h"

#include <chrono>
#include <utility>

#include "platform/Logger.h"
#include "shell/events/DisplayWaker.h"
#include "shell/events/RunCancellation.h"

namespace app::events {
namespace {

using namespace std::chrono_literals;

constexpr auto kWakeDelay = 1000ms;

}  // namespace

// Posts a task that is dropped if this object is gone by the time it runs, which lets callers
// capture a plain `this`.
template <class Task>
void EngineRestart::postToMain(Task task) {
    m_dispatcher.post([alive = std::weak_ptr<bool>(m_alive), task = std::move(task)]() mutable {
        if (alive.lock()) task();
    });
}

// Wraps a completion for the engine. The alive test sits inside the posted task, so it happens on
// the main thread, where this object is also destroyed, and cannot race with the destructor.
std::function<void()> EngineRestart::fromStartQueue(std::function<void()> task) {
    // Touches neither this object nor its members off the main thread.
    return [dispatcher = &m_dispatcher, alive = std::weak_ptr<bool>(m_alive), task = std::move(task)] {
        dispatcher->post([alive, task] {
            if (alive.lock()) task();
        });
    };
}

EngineRestart::EngineRestart(Ports ports, platform::qt::MainThreadDispatcher& dispatcher, DisplayChangeCount& changes)
    : m_ports(ports), m_dispatcher(dispatcher), m_changes(changes) {}

EngineRestart::~EngineRestart() { cancelTimers(); }

void EngineRestart::cancelTimers() {
    m_wakeTimer.cancel();
    m_wakeTimer = {};
}

// Clearing the flag also takes the animation down; setting it does not put one up, which
// onDisplayChangeEvent does itself.
void EngineRestart::updateIsAppInitInProgress(bool inProgress) {
    m_ports.engine.setAppInitInProgress(inProgress);
    if (!inProgress) m_ports.windows.removeAnimation();
}

// Begins a restart, or only stops the queues and blocks monitor commands if an initialisation is
// already under way. Open pages are not closed here: the debounce does that before calling, while
// wake and unlock come straight in.
void EngineRestart::onDisplayChangeEvent(int eventType) {
    m_ports.windows.hideTrayMenuDuringAppInit(true);
    platform::log::plain("Display change event [%d]", eventType);
    m_ports.engine.cancelEngineQueues();
    // From here the manager refuses monitor commands until a stop or the end of the next start.
    m_ports.engine.setManagerAppInitInProgress(true);
    if (m_ports.engine.isAppInitInProgress()) return;  // counted: the restart under way sees it when it ends

    updateIsAppInitInProgress(true);
    // The lock is held from here until afterStop gives up the start or the start has finished, so
    // at most one stop and start chain runs.
    if (!m_restartLockHeld) {
        m_restartLockHeld = true;
        postToMain([this] { m_ports.windows.showAnimation(); });
        m_ports.engine.stopEngine(fromStartQueue([this, eventType] { afterStop(eventType); }));
    } else {
        // Another restart holds the lock: this one does not run, so it leaves the flag as it found it.
        m_ports.engine.setAppInitInProgress(false);
    }
    platform::log::plain("Display change count [%u]", m_changes.count.load());
    // The changes that led here are now taken up; what is counted from this point on arrived
    // during the restart and is judged at its end.
    m_changes.count = 0;
}

// Second link of the chain, run once the engine has stopped. Both exits matter: either a start
// follows and its completion releases flag and lock, or they must be released here, as a later
// event would otherwise find a restart that does not end.
void EngineRestart::afterStop(int eventType) {
    m_ports.windows.handleDisplayChange();
    if (eventType == kOnlyWithMonitorUsbLink && !m_ports.engine.isMonitorUsbPluggedIn()) {
        // No start follows, so nothing else would let the manager accept monitor writes again.
        m_ports.engine.setManagerAppInitInProgress(false);
        updateIsAppInitInProgress(false);
        m_restartLockHeld = false;
        return;
    }
    m_ports.engine.startEngine(fromStartQueue([this] { stratOrbelEngineFinishBlock(); }));
}

// Flag and lock are released before the count is looked at, because a repeated
// onDisplayChangeEvent would turn back at either of them. The window calls below run even when
// such a repeat has just begun.
void EngineRestart::stratOrbelEngineFinishBlock() {
    platform::log::plain("Restart finished, display change count [%u]", m_changes.count.load());
    updateIsAppInitInProgress(false);
    m_restartLockHeld = false;
    if (m_changes.count != 0) repeatDisplayChangeEvent();
    m_ports.windows.handleDisplayChange();
    m_ports.windows.showResolutionWindow();
    m_ports.windows.startAutoCalibrationAfterSetPeakBrightnessDisplayChange();
}

void EngineRestart::repeatDisplayChangeEvent() {
    // Reads and clears in one step, so a change is not lost between the two. A count of 1 starts
    // nothing, and a count of 3 starts one more restart, not three.
    const std::uint32_t count = m_changes.count.exchange(0);
    m_changes.received = false;
    m_ports.engine.clearEngineResetInProgress();
    // One change during a restart is absorbed: the restart itself can cause one.
    if (count >= 2) onDisplayChangeEvent(kDisplaySetUpChanged);
}

// Acts on the first open page in this order and leaves the rest alone. In a running calibration
// the run is cancelled before the calibrator is released, since it may still be measuring; with no
// run there is nothing to cancel and the calibrator goes first. The result and tutorial pages are
// closed by a posted task, after the current call.
void EngineRestart::closeFullScreenOnDisplayChange() {
    IShellWindows& windows = m_ports.windows;
    if (windows.isCalibrationProcessViewOpen()) {
        if (m_ports.engine.isCalibrationInProgress()) {
            windows.closeCalibrationProcessViewController(false, false);
            m_ports.cancels.cancelCalibration(false, false);
            m_ports.instruments.unInitCalibrator();
        } else {
            m_ports.instruments.unInitCalibrator();
            windows.closeCalibrationProcessViewController(false, false);
        }
    } else if (windows.isValidationProcessViewOpen()) {
        m_ports.cancels.cancelValidation(false, false);
    } else if (windows.isCalibrationResultViewOpen()) {
        postToMain([this] { m_ports.windows.closeCalibrationResultUI(); });
    } else if (windows.isValidationResultViewOpen()) {
        postToMain([this] { m_ports.windows.closeValidationResultUI(); });
    } else if (windows.isTutorialOpen()) {
        postToMain([this] { m_ports.windows.closeTutorialViewController(); });
    }
}

void EngineRestart::cancelOpenRun(const char* reason) {
    if (m_ports.windows.isCalibrationProcessViewOpen()) {
        platform::log::plain("%s: cancelling the calibration", reason);
        m_ports.cancels.cancelCalibration(false, false);
    } else if (m_ports.windows.isValidationProcessViewOpen()) {
        platform::log::plain("%s: cancelling the validation", reason);
        m_ports.cancels.cancelValidation(false, false);
    } else {
        platform::log::plain("%s: no run page open", reason);
    }
}

// Dropping the wake timer means that a system which sleeps again within a second of waking starts
// no restart for that wake.
void EngineRestart::receiveSleepNote() {
    m_ports.waker.wakeScreen();
    cancelTimers();
    cancelOpenRun("System sleep");
}

// Each wake note starts the delay afresh: notes at 0 ms and 600 ms give one restart, at 1600 ms.
void EngineRestart::receiveWakeNote() {
    cancelTimers();
    m_wakeTimer = m_dispatcher.postAfter(kWakeDelay, [this, alive = std::weak_ptr<bool>(m_alive)] {
        if (!alive.lock()) return;
        m_wakeTimer = {};
        onDisplayChangeEvent(kDisplaySetUpChanged);
    });
}

// Unlike sleep, a lock leaves an armed wake timer running, so a restart due after a wake still
// takes place behind the lock screen.
void EngineRestart::screenLocked() {
    m_ports.waker.wakeScreen();
    cancelOpenRun("Screen locked");
}

// Restarts without the wake delay. If a wake timer fires while this restart is still running, the
// check of the init flag keeps it from starting a second one.
void EngineRestart::screenUnlocked() { onDisplayChangeEvent(kDisplaySetUpChanged); }

}  // namespace app::events
