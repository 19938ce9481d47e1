/*
 * Runs a cancel in three stages: checks and first screen changes on the calling thread, waits and
 * engine stops on a worker, and the closing of the screen back on the main thread. Calibration and
 * validation have a worker and an in-progress flag each, so one can be cancelled while the other
 * is. The flag is set on entry and cleared by the last main-thread step, which is what keeps a
 * second cancel of the same kind out. The sensor notifications feed m_measuring, which the
 * calibration worker polls.
 */
#include "shell/events/RunCancellation.h"

#include <chrono>
#include <utility>

#include "platform/Clock.h"
#include "platform/Logger.h"

namespace app::events {
namespace {

using namespace std::chrono_literals;

constexpr auto kReadingGrace = 10s;
constexpr auto kReadingPoll = 1s;
// The poll counter starts here and is tested after each poll: at most 11 polls.
constexpr int kReadingPollCounter = 10;
constexpr auto kScreenCloseDelay = 10s;
constexpr auto kValidationStopPause = 5s;
constexpr std::int32_t kTrayMenuIdle = 3;

}  // namespace

RunCancellation::RunCancellation(Ports ports, platform::qt::MainThreadDispatcher& dispatcher,
                                 platform::NotificationCenter& center)
    : m_ports(ports), m_dispatcher(dispatcher), m_center(center) {
    m_startedObserver = m_center.addObserver("MEASURE_SENSOR_STARTED", [this](const auto&) { measureSensorStarted(); });
    m_completedObserver =
        m_center.addObserver("MEASURE_SENSOR_COMPLETED", [this](const auto&) { measureSensorCompleted(); });
}

// Observers go first so that no new notification reaches the object, then the flag disarms tasks
// already posted, and last the workers are joined while the members they use still exist.
RunCancellation::~RunCancellation() {
    m_center.removeObserver(m_startedObserver);
    m_center.removeObserver(m_completedObserver);
    *m_alive = false;
    m_calibrationWorker = {};  // requests a stop and joins
    m_validationWorker = {};
}

void RunCancellation::measureSensorStarted() {
    m_measuring = true;
    platform::log::plain("Measure sensor started");
}

void RunCancellation::measureSensorCompleted() {
    m_measuring = false;
    platform::log::plain("Measure sensor completed");
}

void RunCancellation::postToMain(std::function<void()> task) {
    // The dispatcher may hold a task longer than this object lives, so the task carries a weak
    // pointer. The lock fails once the object is gone, and the flag covers the time in which the
    // destructor is still running.
    m_dispatcher.post([alive = std::weak_ptr<bool>(m_alive), task = std::move(task)] {
        if (const auto live = alive.lock(); live && *live) task();
    });
}

void RunCancellation::postToMainAfter(platform::Clock::Duration delay, std::function<void()> task) {
    m_dispatcher.postAfter(delay, [alive = std::weak_ptr<bool>(m_alive), task = std::move(task)] {
        if (const auto live = alive.lock(); live && *live) task();
    });
}

void RunCancellation::startWorker(std::jthread& worker, std::function<void(std::stop_token)> steps) {
    // The previous cancel of this kind has handed its last step to the main
    // thread before it could be followed by this one, so this join is short.
    if (worker.joinable()) worker.join();
    worker = std::jthread(std::move(steps));
}

void RunCancellation::cancelCalibration(bool userInitiated, bool stopped) {
    m_ports.windows.updateCancelCalibrationAnimation(true);
    // Nothing to cancel: the animation shown above stays.
    if (!m_ports.engine.isCalibrationInProgress()) return;
    // The exchange tests and sets in one step. The flag stays set until lastCalibrationStep, so
    // requests during the waits and the close delay are dropped.
    if (m_calibrationCancel.exchange(true)) return;  // one cancel at a time
    platform::log::plain("Calibration cancel [user %d] [stopped %d]", userInitiated ? 1 : 0, stopped ? 1 : 0);
    m_ports.runControl.restoreOriginalMonitorProfile(m_ports.windows.currentWindowDisplayId());
    startWorker(m_calibrationWorker, [this, stopped](std::stop_token stop) { calibrationStopSteps(stop, stopped); });
}

void RunCancellation::calibrationStopSteps(std::stop_token stop, bool stopped) {
    // A run that has already ended needs no semaphore, no wait for the sensor and no engine stop;
    // it goes straight to the delayed closing.
    if (!stopped) {
        m_ports.runControl.sendStopCalibrationSemaphore();
        if (!platform::Clock::sleepFor(kReadingGrace, stop)) return;
        int counter = kReadingPollCounter;
        // Leaves as soon as the sensor reports completion. If it does not, the counter goes from
        // 10 to 0 in ten polls and the eleventh breaks out, so the engine is stopped about 21 s
        // after the semaphore, reading or not.
        while (m_measuring) {
            if (!platform::Clock::sleepFor(kReadingPoll, stop)) return;
            if (counter == 0) break;
            --counter;
        }
        m_ports.runControl.stopCalibration();
    }
    // A stop may have been requested while stopCalibration ran, or before a worker that skipped
    // the waits got here.
    if (stop.stop_requested()) return;
    postToMainAfter(kScreenCloseDelay, [this] { lastCalibrationStep(); });
}

// Runs on the main thread after the close delay. Clearing the flag comes last, so a new cancel is
// accepted only when the monitor and the screens have been reset.
void RunCancellation::lastCalibrationStep() {
    m_ports.runControl.clearNewColorMatrix();
    m_ports.runControl.resetMonitorToNormalMode();
    m_ports.windows.updateCancelCalibrationAnimation(false);
    m_ports.windows.closeCalibrationProcessViewController(false, true);
    m_ports.windows.enableTrayMenu(kTrayMenuIdle);
    m_calibrationCancel = false;
}

void RunCancellation::cancelValidation(bool closeWithResult, bool stopped) {
    // A second cancel while one runs would stop and join the run twice.
    if (m_validationCancel.exchange(true)) return;
    // Read before the worker starts, so that the animation and the worker go by the same answer.
    // Unlike a calibration cancel, this one continues without a run: the pause and the closing of
    // the screen still take place.
    const bool runInProgress = m_ports.engine.isCalibrationInProgress();
    if (runInProgress) m_ports.windows.updateCancelValidationAnimation(true);
    startWorker(m_validationWorker, [this, runInProgress, stopped, closeWithResult](std::stop_token stop) {
        validationStopSteps(stop, runInProgress, stopped, closeWithResult);
    });
}

void RunCancellation::validationStopSteps(std::stop_token stop, bool runInProgress, bool stopped,
                                          bool closeWithResult) {
    if (runInProgress && !stopped) m_ports.runControl.stopValidation();
    if (!platform::Clock::sleepFor(kValidationStopPause, stop)) return;
    if (m_ports.engine.isMonitorUsbPluggedIn()) m_ports.runControl.cancelValidation();
    postToMain([this, closeWithResult] {
        m_ports.windows.enableTrayMenu(kTrayMenuIdle);
        m_ports.windows.updateCancelValidationAnimation(false);
        m_ports.windows.closeValidationProcessViewController(closeWithResult);
        m_validationCancel = false;
    });
}

}  // namespace app::events
