/*
 * Lets tests run the real display event coordinator against fakes, on a clock they move by hand.
 * Events go in through the coordinator or its parts, which call the fakes. Tests choose the fakes'
 * answers by setting public fields and read the outcome from counters or call logs. The engine's
 * counters are atomic and the logs are locked, because calls can come from other threads.
 * Advancing the bench alternates between firing due timers and running the main thread's queued
 * tasks, so a chain of delayed steps plays out without real waiting.
 */
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <QCoreApplication>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/qt/MainThreadDispatcher.h"
#include "platform/qt/testing/FakeDelayTimer.h"
#include "platform/qt/testing/PrivateSessionBus.h"
#include "shell/events/DisplayEventCoordinator.h"
#include "shell/events/DisplayWaker.h"
#include "shell/events/EventPorts.h"

namespace events_test {

using namespace std::chrono_literals;
using platform::Clock;

// The engine facade as the restart sees it. Stops finish at once; starts finish
// at once unless the test holds them, to play a restart that is still running.
class FakeEngine final : public app::events::IEngineRestartPort {
public:
    bool isCalibrationInProgress() const override { return runInProgress; }
    std::int32_t initializationStatus() const override { return status; }
    void resetAttemptCount() override { ++attemptResets; }
    void announceUninitialised() override { ++uninitAnnouncements; }
    void cancelEngineQueues() override { ++queueCancels; }
    void clearEngineResetInProgress() override { engineReset = false; }
    void setManagerAppInitInProgress(bool inProgress) override { managerAppInit = inProgress; }
    bool isAppInitInProgress() const override { return appInit; }
    void setAppInitInProgress(bool inProgress) override { appInit = inProgress; }
    // The stop is counted before it finishes, so a test can see one that is still under way. With
    // a stop runner set, the completion is handed over to it, and the stop lasts until the runner
    // calls it.
    void stopEngine(std::function<void()> completion) override {
        ++stops;
        if (stopRunner) {
            stopRunner(std::move(completion));
        } else {
            completion();
        }
    }
    // Counted on entry, so a held start already shows in the counter. Its completion is parked,
    // which keeps the caller's restart running until finishHeldStarts.
    void startEngine(std::function<void()> completion) override {
        ++starts;
        if (holdStarts) {
            std::lock_guard lock(mutex);
            heldStarts.push_back(std::move(completion));
        } else {
            completion();
        }
    }
    bool isMonitorUsbPluggedIn() const override { return usbPluggedIn; }
    bool isPictureModeChangeOnCalibrationSuccess() const override { return pictureModeChange; }

    // Ends the starts held so far.
    void finishHeldStarts() {
        // The completions are swapped out under the lock and called without it. A completion may
        // lead straight to another startEngine, which takes the same non-recursive mutex and adds
        // to the same list. A start held during the loop waits for the next call.
        std::vector<std::function<void()>> held;
        {
            std::lock_guard lock(mutex);
            held.swap(heldStarts);
        }
        for (auto& completion : held) completion();
    }

    std::atomic<bool> runInProgress{false};
    // Tests that do not care keep 4; setting 1 plays an engine that has already come up, for which
    // a plug-in is skipped.
    std::atomic<std::int32_t> status{4};
    std::atomic<bool> managerAppInit{false};
    std::atomic<bool> appInit{false};
    // Cleared through the port but set by nothing in this fake, so a test that needs it raised has
    // to do so itself.
    std::atomic<bool> engineReset{false};
    // True by default so that a restart limited to the USB link goes on to its start; with false
    // it ends after the stop.
    std::atomic<bool> usbPluggedIn{true};
    bool pictureModeChange = false;
    // Looked at when a start arrives. Switching it off does not end starts already held.
    bool holdStarts = false;
    // Runs the stop instead of finishing it at once (e.g. on another thread).
    std::function<void(std::function<void()>)> stopRunner;
    std::atomic<int> attemptResets{0};
    std::atomic<int> uninitAnnouncements{0};
    std::atomic<int> queueCancels{0};
    std::atomic<int> stops{0};
    std::atomic<int> starts{0};
    // Guards the list of held starts and nothing else.
    std::mutex mutex;
    std::vector<std::function<void()>> heldStarts;
};

// Calls in the order they came, from any thread.
class CallLog {
public:
    // Returns a copy taken under the lock, so the caller can go through it while other threads add
    // calls.
    std::vector<std::string> calls() const {
        std::lock_guard lock(m_mutex);
        return m_log;
    }
    // Compares whole entries, arguments included: "closeCalibrationPage" does not count an entry
    // "closeCalibrationPage 10".
    long count(const std::string& call) const {
        std::lock_guard lock(m_mutex);
        return std::count(m_log.begin(), m_log.end(), call);
    }

protected:
    void note(std::string call) {
        std::lock_guard lock(m_mutex);
        m_log.push_back(std::move(call));
    }

private:
    // Mutable so that the const readers can lock it.
    mutable std::mutex m_mutex;
    std::vector<std::string> m_log;
};

// The windows, recording what is asked of them.
class FakeWindows final : public app::events::IShellWindows, public CallLog {
public:
    bool isErrorDialogOpen() const override { return errorDialogOpen; }
    // Also clears the flag, so the next query finds the dialog closed, as it would be after a real
    // close.
    void closeErrorDialog() override { note("closeErrorDialog"); errorDialogOpen = false; }
    void showAnimation() override { note("showAnimation"); }
    void removeAnimation() override { note("removeAnimation"); }
    void hideTrayMenuDuringAppInit(bool hide) override { note(hide ? "hideTray" : "showTray"); }
    void enableTrayMenu(std::int32_t state) override { note("tray " + std::to_string(state)); }
    void closeConfigureReservationPopUp() override { note("closeReservation"); }
    void handleDisplayChange() override { note("hubDisplayChange"); }
    void showResolutionWindow() override { note("resolutionWindow"); }
    void startAutoCalibrationAfterSetPeakBrightnessDisplayChange() override { note("resumeAutoCalibration"); }
    bool isAutoCalibrationInterruptedForPeakBrightness() const override { return false; }
    void restoreWindowStateAfterAutoCalibration() override { note("restoreWindowState"); }
    bool isCalibrationProcessViewOpen() const override { return calibrationPageOpen; }
    bool isValidationProcessViewOpen() const override { return validationPageOpen; }
    bool isCalibrationResultViewOpen() const override { return false; }
    bool isValidationResultViewOpen() const override { return false; }
    bool isTutorialOpen() const override { return false; }
    // Logs both arguments as digits, showResult first: true and false give "closeCalibrationPage
    // 10".
    void closeCalibrationProcessViewController(bool showResult, bool clearPattern) override {
        note(std::string("closeCalibrationPage ") + (showResult ? "1" : "0") + (clearPattern ? "1" : "0"));
    }
    void closeValidationProcessViewController(bool showResult) override {
        note(std::string("closeValidationPage ") + (showResult ? "1" : "0"));
    }
    void closeCalibrationResultUI() override { note("closeCalibrationResult"); }
    void closeValidationResultUI() override { note("closeValidationResult"); }
    void closeTutorialViewController() override { note("closeTutorial"); }
    void updateCancelCalibrationAnimation(bool show) override { note(show ? "cancelAnimation on" : "cancelAnimation off"); }
    void updateCancelValidationAnimation(bool show) override {
        note(show ? "validationCancelAnimation on" : "validationCancelAnimation off");
    }
    // A fixed id that is easy to find again: passed on to a profile restore, it is logged there as
    // "restoreProfile 7".
    std::uint32_t currentWindowDisplayId() const override { return 7; }

    std::atomic<bool> errorDialogOpen{false};
    // Closing the page is logged but does not clear this, so the page counts as open until the
    // test changes it.
    std::atomic<bool> calibrationPageOpen{false};
    std::atomic<bool> validationPageOpen{false};
};

// The run control, recording its calls.
class FakeRunControl final : public app::events::IRunControlPort, public CallLog {
public:
    void sendStopCalibrationSemaphore() override { note("stopSemaphore"); }
    void stopCalibration() override { note("stopCalibration"); }
    void stopValidation() override { note("stopValidation"); }
    void cancelValidation() override { note("cancelValidation"); }
    void clearNewColorMatrix() override { note("0xEB=0"); }
    void resetMonitorToNormalMode() override { note("normalMode"); }
    void restoreOriginalMonitorProfile(std::uint32_t displayId) override {
        note("restoreProfile " + std::to_string(displayId));
    }
};

// The counters here are plain integers, so calls have to come from the thread that reads them.
class FakeInstruments final : public app::events::IInstrumentPort {
public:
    std::int32_t selectedCalibratorType() const override { return selectedType; }
    std::string selectedCalibratorPortPath() const override { return "/dev/ttyKEST0"; }
    std::int32_t activeMeasurementMode() const override { return 3; }
    bool hasActiveCalibrator() override { return active; }
    void unInitCalibrator() override { ++unInits; }
    int setActiveCalibrator(std::int32_t, std::int32_t, const std::string&) override {
        ++selections;
        // Compared before it is decremented: 2 gives two failures and then success. It keeps
        // falling below zero, so every later selection succeeds as well.
        return failuresLeft-- > 0 ? 1 : 0;
    }
    // The type that the calibrator reset acts on; a test sets another value to see the reset do
    // nothing.
    std::int32_t selectedType = 13;
    // A successful selection does not set this, so a test decides by itself whether an instrument
    // counts as active.
    bool active = false;
    int failuresLeft = 0;
    int unInits = 0;
    int selections = 0;
};

class FakeWaker final : public app::events::IDisplayWaker {
public:
    void wakeScreen() override { ++wakes; }
    int wakes = 0;
};

// Runs the main thread's queued tasks (and those they queue).
inline void drainMainThread() {
    // Delivers what is queued without waiting, so a task that another thread posts after the last
    // round stays queued until the next drain.
    for (int round = 0; round < 20; ++round) QCoreApplication::sendPostedEvents();
}

// The coordinator on fakes, a hand-moved clock for main-thread timers and no
// waiting on the platform clock.
class EventsBench {
public:
    EventsBench()
        : timer(std::make_shared<platform::qt::testing::FakeDelayTimer>()),
          dispatcher(timer),
          coordinator({engine, windows, runControl, instruments, waker, nullptr}, dispatcher) {}

    // Moves the main-thread clock in small steps, running what falls due.
    void advance(Clock::Duration by) {
        // Small steps let a timer that is set during the advance start near its proper moment.
        // With one jump it would start counting only at the end. An advance of 120 ms moves 50, 50
        // and 20.
        const Clock::Duration step = 50ms;
        // Work queued before the call runs first, so the timers it sets count from the start of
        // the advance. An advance of zero does just this.
        drainMainThread();
        for (Clock::Duration moved{}; moved < by; moved += step) {
            timer->advance(std::min(step, by - moved));
            drainMainThread();
        }
    }

    // Declared first, so the zero time scale holds while the other members are built and until
    // they are gone.
    platform::ScopedTimeScale noWaiting{0.0};
    std::shared_ptr<platform::qt::testing::FakeDelayTimer> timer;
    // Built from the timer above, so the two must keep this order.
    platform::qt::MainThreadDispatcher dispatcher;
    FakeEngine engine;
    FakeWindows windows;
    FakeRunControl runControl;
    FakeInstruments instruments;
    FakeWaker waker;
    // Declared last because it is built from the fakes and the dispatcher; it is also destroyed
    // first, while they still exist.
    app::events::DisplayEventCoordinator coordinator;
};

}  // namespace events_test
