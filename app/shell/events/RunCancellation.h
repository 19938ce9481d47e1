#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/NotificationCenter.h"
#include "platform/qt/MainThreadDispatcher.h"
#include "shell/events/EventPorts.h"

namespace app::events {

// Stops a running calibration or validation: the user's cancel, the run
// screens once the engine has stopped, and the display-change, sleep and lock
// handling. A calibration cancel lets the reading in progress finish, stops
// the engine, puts the monitor back into its normal mode and only then takes
// the run screen down.
//
// Cancels are requested on the main thread. The waits and the engine stop run
// on a thread of this object's own, the screen work back on the main thread.
class RunCancellation {
public:
    struct Ports {
        IEngineRestartPort& engine;
        IShellWindows& windows;
        IRunControlPort& runControl;
    };

    // Follows "MEASURE_SENSOR_STARTED" and "MEASURE_SENSOR_COMPLETED" on `center`.
    RunCancellation(Ports ports, platform::qt::MainThreadDispatcher& dispatcher,
                    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter());
    // Ends the waits of a cancel under way and drops its remaining steps.
    ~RunCancellation();
    RunCancellation(const RunCancellation&) = delete;
    RunCancellation& operator=(const RunCancellation&) = delete;

    // `userInitiated` does not change what happens; `stopped`: the run has already ended.
    void cancelCalibration(bool userInitiated, bool stopped);
    void cancelCalibrationUserInitiated() { cancelCalibration(true, false); }
    // `closeWithResult` is handed to the closing of the validation run screen.
    void cancelValidation(bool closeWithResult, bool stopped);
    void cancelValidationUserInitiated() { cancelValidation(false, false); }

    bool isCancelCalibrationInProgress() const { return m_calibrationCancel.load(); }
    bool isCancelValidationInProgress() const { return m_validationCancel.load(); }
    bool isMeasureSensorInProgress() const { return m_measuring.load(); }
    void measureSensorStarted();
    void measureSensorCompleted();

private:
    void calibrationStopSteps(std::stop_token stop, bool stopped);
    void lastCalibrationStep();
    void validationStopSteps(std::stop_token stop, bool runInProgress, bool stopped, bool closeWithResult);
    // Joins a finished worker before a new one starts (main thread).
    void startWorker(std::jthread& worker, std::function<void(std::stop_token)> steps);
    void postToMain(std::function<void()> task);
    void postToMainAfter(platform::Clock::Duration delay, std::function<void()> task);

    Ports m_ports;
    platform::qt::MainThreadDispatcher& m_dispatcher;
    platform::NotificationCenter& m_center;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::atomic<bool> m_measuring{false};
    std::atomic<bool> m_calibrationCancel{false};
    std::atomic<bool> m_validationCancel{false};
    platform::NotificationCenter::ObserverId m_startedObserver = 0;
    platform::NotificationCenter::ObserverId m_completedObserver = 0;
    // Last: they end before the members they use.
    std::jthread m_calibrationWorker;
    std::jthread m_validationWorker;
};

}  // namespace app::events
