// The engine callbacks that show patches, measure, drive the instrument, write
// the monitor's basic settings and report runs.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>

#include "manager/AppManagerCodes.h"
#include "manager/DIRIAppManager.h"
#include "manager/RunReports.h"
#include "metrova/MetrovaStatusCodes.h"
#include "platform/Clock.h"
#include "platform/Logger.h"

namespace lumivane::manager {
namespace {

using namespace std::chrono_literals;

// The system keeps no model-id text: it answers zero bytes, at most this many.
constexpr int kModelIdBytes = 15;

// Maps 0..255 to 0..1, so 255 gives 1.0 and 51 gives 0.2. Values outside the range are not
// limited: 510 gives 2.0.
float level(int value) { return static_cast<float>(static_cast<double>(value) / 255.0); }

// The instrument manager's success is the application's success; other codes pass.
int instrumentAnswer(int code) { return code == metrova::kManagerSuccess ? kSuccess : code; }

}  // namespace

// Builds the notification that all patch callbacks share. The extra entries are copied in first,
// so an entry named "Color" among them would be replaced by the colour array, whose order is red,
// green, blue, alpha.
void DIRIAppManager::postPatch(const char* name, float red, float green, float blue, float alpha,
                               const platform::UserInfo& extra) {
    platform::Notification notification;
    notification.name = name;
    notification.userInfo = extra;
    notification.userInfo["Color"] =
        platform::Value::Array{platform::Value(red), platform::Value(green), platform::Value(blue), platform::Value(alpha)};
    DistributedPoster poster;
    {
        // The poster is copied under the lock and called after it is released, so a receiver that
        // calls back into the manager does not meet a held m_mutex. Without a poster the patch is
        // dropped, and the callbacks still answer success.
        std::lock_guard lock(m_mutex);
        poster = m_poster;
    }
    if (poster) poster(notification);
}

// With any other active instrument no patch is posted and the answer is still success, so the
// engine goes on.
int DIRIAppManager::MCCEngPanelFreqCheck(int red, int green, int blue) {
    if (m_eActiveCalibrator.load() == e_CALIBRATOR_GS1160B) {
        postPatch("AlgoCalibrationPatchForPanelFreq", level(red), level(green), level(blue), 1.0f);
    }
    return kSuccess;
}

int DIRIAppManager::MCCEngCheckCalibrator(int red, int green, int blue) {
    postPatch("AlgoCalibratorPosition", level(red), level(green), level(blue), 1.0f);
    return kSuccess;
}

// Adds the "TestProfile" entry beside the colour, which no other patch callback here sends.
int DIRIAppManager::MCCEngDisplayPatch(int red, int green, int blue, bool testProfile) {
    postPatch("AlgoCalibrationPatch", level(red), level(green), level(blue), 1.0f,
              {{"TestProfile", platform::Value(testProfile)}});
    return kSuccess;
}

int DIRIAppManager::MCCEngValidationCheckCalibrator(int red, int green, int blue) {
    postPatch("AlgoCalibratorPositionValidate", level(red), level(green), level(blue), 1.0f);
    return kSuccess;
}

int DIRIAppManager::MCCEngDisplayValidationPatch(int red, int green, int blue) {
    postPatch("AlgoValidationPatch", level(red), level(green), level(blue), 1.0f);
    return kSuccess;
}

// Uses the same notification name as MCCEngPanelFreqCheck, but posts for every instrument and
// scales alpha as a level too, so alpha 255 is 1.0.
int DIRIAppManager::MCCEngDrawAnyPatch(int red, int green, int blue, int alpha, int /*unused*/) {
    postPatch("AlgoCalibrationPatchForPanelFreq", level(red), level(green), level(blue), level(alpha));
    return kSuccess;
}

// A reading that was not taken is a failure: without an instrument manager the
// answer is "no active instrument", never a success with an untouched record.
int DIRIAppManager::MCCEngMeasureDisplayPatch(CalibratorOutputInformation* reading) {
    const auto instruments = m_deviceManager.lease();
    if (instruments == nullptr) return kNoActiveInstrument;
    if (reading == nullptr) return kNoActiveInstrument;
    // Decided before the application lock is taken here. The null tests come first, so this route
    // also needs an instrument manager and a record to fill.
    if (m_bIsReferenceSensorSupportedMonitor) return measureThroughBuiltInSensor(*reading);
    AppLockScope guard(*this);
    if (!guard.mayProceed()) return kLockTimedOut;
    return instrumentAnswer(instruments->ReadCalibratorValue(*reading));
}

int DIRIAppManager::MCCEngMeasurePanelFreq() {
    const auto instruments = m_deviceManager.lease();
    if (m_eActiveCalibrator.load() != e_CALIBRATOR_GS1160B) return kSuccess;
    // The pause comes before the lock, so other callers are not kept waiting for these three
    // seconds. It also happens when there is no instrument manager; other instruments skip it.
    platform::Clock::sleepFor(3s);
    if (instruments == nullptr) return kSuccess;
    AppLockScope guard(*this);
    if (!guard.mayProceed()) return kLockTimedOut;
    return instrumentAnswer(instruments->MeasurePanelFreq());
}

// The instrument calibrates itself at most once while it stays selected.
int DIRIAppManager::MCCEngCalibrateCalibrator() {
    const auto instruments = m_deviceManager.lease();
    platform::log::plain("Inside MCCEngCalibrateCalibrator\n");
    if (!m_bIsInitialized) return kNotInitialized;
    AppLockScope guard(*this);
    if (!guard.mayProceed()) return kLockTimedOut;
    // The flag is tested under the application lock, so a caller that waited for a running
    // calibration sees its outcome and does not start a second one. With no instrument manager
    // there is nothing to calibrate, and the flag is set all the same.
    if (instruments == nullptr || m_bIsCalibratorCalibrated) {
        m_bIsCalibratorCalibrated = true;
        return kSuccess;
    }
    const int code = instruments->CalibrateCalibrator();
    // Both the instrument manager's success code and the application's count as done. After any
    // other code the flag stays false, so the next call tries again.
    const bool calibrated = code == metrova::kManagerSuccess || code == kSuccess;
    m_bIsCalibratorCalibrated = calibrated;
    return calibrated ? kSuccess : code;
}

// Without an instrument manager the time is dropped, not kept for later, and the answer is still
// success.
int DIRIAppManager::MCCCalibrationMeasurementTime(float seconds) {
    const auto instruments = m_deviceManager.lease();
    if (instruments != nullptr) instruments->SetCalibrationMeasurementTime(seconds);
    return kSuccess;
}

// The monitor defaults in this order; write results are not looked at.
int DIRIAppManager::MCCEngInitializeMonitorParams(const MonitorParameters& parameters) {
    if (!m_bIsInitialized) return kNotInitialized;
    MCCEngSetOpcodeVal(eOpcodeContrast, parameters.iContrast);
    MCCEngSetOpcodeVal(eOpcodeBrightness, parameters.iBrightness);
    MCCEngSetOpcodeVal(eOpcodeColorTemperaturePreset, parameters.iColorTemperature);
    MCCEngSetOpcodeVal(eOpcodeGammaPreset, parameters.iGamma);
    MCCEngSetOpcodeVal(eOpcodeSharpness, parameters.iSharpness);
    // Splits the presets from the three gains. Each write takes the application lock for itself,
    // so this method holds none during the pause.
    platform::Clock::sleepFor(1s);
    MCCEngSetOpcodeVal(eOpcodeRedGain, parameters.iRed);
    MCCEngSetOpcodeVal(eOpcodeGreenGain, parameters.iGreen);
    MCCEngSetOpcodeVal(eOpcodeBlueGain, parameters.iBlue);
    return kSuccess;
}

// Writes at most the length the engine gives, never past its buffer.
int DIRIAppManager::MCCEngGetModelID(unsigned char* buffer, int length) {
    if (!m_bIsInitialized) return kNotInitialized;
    if (buffer != nullptr && length > 0) {
        // A length of 40 clears 15 bytes and a length of 8 clears 8. The test for a positive
        // length must stay ahead of the cast, which would make a negative one huge. A null buffer
        // or a length of 0 writes nothing and is still a success.
        std::memset(buffer, 0, static_cast<std::size_t>(std::min(length, kModelIdBytes)));
    }
    return kSuccess;
}

// At a stopped run's stop point: the lock that run holds is released; a lock
// another run holds is left alone.
int DIRIAppManager::MCCEngClearRWMutex() {
    m_objAppLock.releaseHeldByCaller();
    return kSuccess;
}

int DIRIAppManager::MCCEngReInitKestCalibrator() {
    platform::NotificationCenter::defaultCenter().post("AlgoReinitCalibrator");
    return kSuccess;
}

int DIRIAppManager::MCCEngUnInitKestCalibrator() {
    const auto instruments = m_deviceManager.lease();
    if (m_eActiveCalibrator.load() != e_CALIBRATOR_KEST || instruments == nullptr) return kSuccess;
    // The instrument is released first and then recorded as none, even if the release failed; the
    // failure code is kept and returned afterwards.
    const int code = instruments->UnInitCalibrator();
    recordActiveCalibrator(e_CALIBRATOR_NONE, e_MODE_DEFAULT);
    return instrumentAnswer(code);
}

// Copies the pointer under the lock and lets the callers use it after release, so a report handler
// may call the manager again. The object is not kept alive by this, so it must outlive the call
// that uses it.
IRunReports* DIRIAppManager::runReports() const {
    std::lock_guard lock(m_mutex);
    return m_pRunReports;
}

// Without a report receiver the code is dropped and the engine still gets success.
int DIRIAppManager::OnMCCEngError(T_ERROR_MCC code) {
    if (IRunReports* reports = runReports()) reports->onStatus(code);
    return kSuccess;
}

// Here the receiver's own answer goes back to the engine, unlike in OnMCCEngError and the two
// result callbacks, which answer success whatever the receiver does.
int DIRIAppManager::MCCCalibrationComplete() {
    IRunReports* reports = runReports();
    return reports != nullptr ? reports->onCalibrationComplete() : kSuccess;
}

int DIRIAppManager::MCCValidationComplete() {
    IRunReports* reports = runReports();
    return reports != nullptr ? reports->onValidationComplete() : kSuccess;
}

// The result is passed by reference for the length of the call; a receiver that needs it later has
// to copy it.
int DIRIAppManager::MCCDisplayCalibrationResult(const CalibrationResultInfo& result) {
    if (IRunReports* reports = runReports()) reports->onCalibrationResult(result);
    return kSuccess;
}

int DIRIAppManager::MCCDisplayValidationResult(const ValidationResultInfo& result) {
    if (IRunReports* reports = runReports()) reports->onValidationResult(result);
    return kSuccess;
}

}  // namespace lumivane::manager
