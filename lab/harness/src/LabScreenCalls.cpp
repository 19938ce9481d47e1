// The callbacks that paint the screen, drive the instrument and write the monitor's basic settings.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string_view>

#include "lab/harness/LabApplication.h"
#include "lab/instruments/VirtualInstrument.h"
#include "lab/monitor/VirtualMonitor.h"
#include "platform/ApplicationLock.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/panelink/Panelink.h"

namespace lab {

namespace {

// The application keeps no model-id text: it answers zero bytes.
constexpr int kModelIdBytes = 15;

// The patch announcements the run screens paint.
bool isPatchAnnouncement(std::string_view name) {
    return name == "AlgoCalibrationPatch" || name == "AlgoCalibratorPosition" ||
           name == "AlgoCalibratorPositionValidate" || name == "AlgoValidationPatch" ||
           name == "AlgoCalibrationPatchForPanelFreq";
}

int patchCode(const platform::Value& level) {
    // Clamping before scaling makes an out-of-range level saturate at 0 or 255. A level of 0.5
    // gives 127.5, which lround turns into 128.
    return static_cast<int>(std::lround(std::clamp(level.toReal(), 0.0, 1.0) * 255.0));
}

}  // namespace

int LabApplication::showHostPatch(int red, int green, int blue) {
    m_monitor->setHostPatch({red, green, blue});
    return kApplicationSuccess;
}

// The first three entries of the "Color" array are the red, green and blue levels; further entries
// are ignored. False means nothing was painted and the previous patch stays.
bool LabApplication::showAnnouncedPatch(const platform::Notification& notification) {
    if (!isPatchAnnouncement(notification.name)) return false;
    const auto found = notification.userInfo.find("Color");
    if (found == notification.userInfo.end() || !found->second.isArray() || found->second.toArray().size() < 3) {
        return false;
    }
    const auto& color = found->second.toArray();
    showHostPatch(patchCode(color[0]), patchCode(color[1]), patchCode(color[2]));
    return true;
}

// X, Y and Z are written only on success; every failure leaves the caller's structure as it was. A
// null pointer is refused before any measuring time is spent.
int LabApplication::measure(CalibratorOutputInformation* reading) {
    if (reading == nullptr) return kInstrumentReadFailed;
    // Held for the whole reading, including the instrument's sleep for its measuring time, which
    // keeps other users of the device lock out that long.
    platform::ApplicationLockGuard guard(*m_deviceLock);
    if (!guard.isLocked()) return kInstrumentReadFailed;
    const auto xyz = m_instrument->measure();
    if (!xyz) return kInstrumentReadFailed;
    reading->X = xyz->X;
    reading->Y = xyz->Y;
    reading->Z = xyz->Z;
    return kApplicationSuccess;
}

int LabApplication::setMeasuringTime(float seconds) {
    m_instrument->setMeasuringTime(seconds);
    return kApplicationSuccess;
}

// The instrument calibrates itself at most once while it stays selected.
int LabApplication::calibrateCalibrator() {
    if (!isSdkInitialized()) return kApplicationNotInitialized;
    platform::ApplicationLockGuard guard(*m_deviceLock);
    std::lock_guard lock(m_mutex);
    // The flag is tested and set under m_mutex, so two callers cannot both find it false and
    // calibrate twice. An answer of false leaves it clear, and the next call tries again.
    if (!m_bIsCalibratorCalibrated) m_bIsCalibratorCalibrated = m_instrument->calibrate();
    return kApplicationSuccess;
}

int LabApplication::getModelId(unsigned char* buffer, int length) {
    if (!isSdkInitialized()) return kApplicationNotInitialized;
    // A length of 20 clears 15 bytes and leaves the last 5 alone; a length of 8 clears 8. A null
    // buffer still answers success.
    if (buffer != nullptr && length > 0) std::memset(buffer, 0, static_cast<std::size_t>(std::min(length, kModelIdBytes)));
    return kApplicationSuccess;
}

// The monitor defaults, in the application's order; write results are not looked at.
int LabApplication::initializeMonitorParameters(const MonitorParameters& parameters) {
    if (!isSdkInitialized()) return kApplicationNotInitialized;
    const auto write = [this](std::int32_t opcode, std::int32_t value) {
        // Only the low 16 bits are kept: 65537 is written as 1, and -1 as 65535.
        setRegister(opcode, static_cast<unsigned short>(value));
    };
    write(eOpcodeContrast, parameters.iContrast);
    write(eOpcodeBrightness, parameters.iBrightness);
    write(eOpcodeColorTemperaturePreset, parameters.iColorTemperature);
    write(eOpcodeGammaPreset, parameters.iGamma);
    write(eOpcodeSharpness, parameters.iSharpness);
    // The caller is blocked here, on the platform clock, before the three gains are written.
    platform::Clock::sleepFor(std::chrono::seconds(1));
    write(eOpcodeRedGain, parameters.iRed);
    write(eOpcodeGreenGain, parameters.iGreen);
    write(eOpcodeBlueGain, parameters.iBlue);
    return kApplicationSuccess;
}

int LabApplication::clearDeviceLock() {
    m_deviceLock->releaseHeldByCaller();
    return kApplicationSuccess;
}

// This only posts the request; success says nothing about whether an observer acted on it.
int LabApplication::reinitializeCalibrator() {
    platform::NotificationCenter::defaultCenter().post("AlgoReinitCalibrator");
    return kApplicationSuccess;
}

}  // namespace lab
