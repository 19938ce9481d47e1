// Starting and stopping the engine's calibration and validation runs and its
// sensor-position check.
#include <chrono>

#include "manager/AppManagerCodes.h"
#include "manager/DIRIAppManager.h"
#include "platform/Clock.h"
#include "platform/Logger.h"

namespace lumivane::manager {
namespace {

using namespace std::chrono_literals;

constexpr auto kCalibratorReleasePause = 200ms;

int stopRun(bool initialized, DIRIEngWrapper* wrapper, bool stoppedByUser) {
    if (!initialized || wrapper == nullptr) return kNotInitialized;
    platform::log::plain("Inside StopCalibration");
    return wrapper->StopCalibrationProcess(stoppedByUser);
}

}  // namespace

// The maker's calibrator is released before the run opens it again itself; the
// manager keeps it recorded as the active instrument.
int DIRIAppManager::StartCalibration(AlgorithmInput input, EngineThreadHandle* thread) {
    const auto instruments = m_deviceManager.lease();
    const auto engine = m_engWrapper.lease();
    if (!m_bIsInitialized || engine == nullptr) return kNotInitialized;
    if (m_eActiveCalibrator.load() == e_CALIBRATOR_KEST && instruments != nullptr) {
        instruments->UnInitCalibrator();
        platform::Clock::sleepFor(kCalibratorReleasePause);
    }
    const int started = engine->StartCalibrationProcess(input, thread);
    announceCalibrationStart();
    if (started != kSuccess) return started;
    platform::NotificationCenter::defaultCenter().post("CALIBRATION_STARTED_NOTIFICATION");
    return kSuccess;
}

int DIRIAppManager::StartValidation(AlgorithmInput input, T_E_VALIDATION_METHOD method, EngineThreadHandle* thread) {
    const auto engine = m_engWrapper.lease();
    if (!m_bIsInitialized || engine == nullptr) return kNotInitialized;
    return engine->StartValidationProcess(input, method, thread);
}

// The run ends at its next stop point, where it releases the application lock
// it holds. The lock is not taken here: held while the run is waited for, it
// would stall every callback of that run that waits on it.
int DIRIAppManager::StopCalibration(bool stoppedByUser) {
    const auto engine = m_engWrapper.lease();
    if (!stoppedByUser) SendStopCalibrationSemaphore();
    return stopRun(m_bIsInitialized, engine.get(), stoppedByUser);
}

// The second half of a stop whose announcement and pause the caller has made.
int DIRIAppManager::FinishCalibrationStop() {
    const auto engine = m_engWrapper.lease();
    return stopRun(m_bIsInitialized, engine.get(), false);
}

int DIRIAppManager::SendStopCalibrationSemaphore() {
    announceCalibrationStop();
    platform::Clock::sleepFor(kStopAnnouncementPause);
    return kSuccess;
}

int DIRIAppManager::StopValidation() {
    const auto engine = m_engWrapper.lease();
    if (!m_bIsInitialized || engine == nullptr) return kNotInitialized;
    m_objAppLock.releaseHeldByCaller();
    return engine->StopValidationProcess();
}

// As with StopCalibration, the application lock is not held while the engine
// waits for the check to end: the check's own guarded calls wait on it.
int DIRIAppManager::StopCalibratorPositionCheckProcess() {
    const auto engine = m_engWrapper.lease();
    if (!m_bIsInitialized || engine == nullptr) return kNotInitialized;
    return engine->StopPositionChkProcess();
}

// Callers ignore the answer; it is always 1.
int DIRIAppManager::CancelValidation() {
    const auto engine = m_engWrapper.lease();
    if (engine != nullptr) engine->CancelValidationHandle();
    return 1;
}

}  // namespace lumivane::manager
