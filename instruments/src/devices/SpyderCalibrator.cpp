/*
 * Drives one Spyder model through the function pointers and result codes of its profile, so the
 * same code serves several libraries. InitCalibrator starts the library and stores the
 * identification; GetValue then selects the calibration and reads XYZ over a cycle count derived
 * from the measurement time. The open flag guards the calls that need the library. The profile is
 * held by reference and must outlive the object.
 */
#include "devices/SpyderCalibrator.h"

#include <cstring>

#include "platform/Logger.h"
#include "platform/NumericConversion.h"
#include "devices/IdentificationPattern.h"

namespace metrova::devices {

// The library's detail goes only to the log; the caller gets the code passed in.
int SpyderCalibrator::failWith(int code, DC_RESULT (*getDetailedError)(std::uint8_t*)) const {
    std::uint8_t error = 0;
    getDetailedError(&error);
    platform::log::plain("%s: library error [%d]", m_profile.className, error);
    return code;
}

int SpyderCalibrator::InitCalibrator(eCalibratorType, CalibratorMesurementMode, CColorimeterDeviceManager*,
                                     sCalibratorExtraInitValues) {
    // A second start is refused and leaves the running session as it is.
    if (m_bOpen) {
        platform::log::plain("%s::InitCalibrator %s is not active\n", m_profile.className, m_profile.instrumentName);
        return m_profile.alreadyOpen;
    }
    DC_STARTUP_RECORD record;
    const DC_RESULT started = m_profile.kit.startup(&record, m_profile.startupValue);
    if (started != DC_SUCCESS) {
        platform::log::plain("%s::InitCalibrator DC_Startup failed [%d] \n", m_profile.className, started);
        m_bOpen = false;
        std::uint8_t error = 0;
        m_profile.kit.getDetailedError(&error);
        platform::log::plain("%s::InitCalibrator ErrorCode [%d] \n", m_profile.className, error);
        return m_profile.startupFailed;
    }
    // The order is crossed: the record's first value becomes identification2 and its second
    // identification1.
    m_information.identification2 = record.firstValue;
    m_information.identification1 = record.secondValue;
    std::memcpy(m_information.serialNumber, record.serial, sizeof record.serial);
    // Set only after the identification is stored, so GetDeviceInformation never reports an
    // unfilled one.
    m_bOpen = true;
    return m_profile.success;
}

int SpyderCalibrator::GetDeviceInformation(CalibratorInformation& information) {
    if (!m_bOpen) return m_profile.notOpen;
    if (!m_profile.identifiesBySerialBytes) {
        copyIdentification(m_information, information);
        return m_profile.success;
    }
    information.identification2 = m_information.identification2;
    information.identification1 = m_information.identification1;
    // Only the first two serial bytes are written; the rest of the caller's buffer keeps its
    // content.
    std::memcpy(information.serialNumber, m_information.serialNumber, 2);
    return m_profile.success;
}

std::uint16_t SpyderCalibrator::cycleCount() const {
    // With the defaults this is 5 x 60 = 300 cycles.
    const float cycles = static_cast<float>(m_nMeasurementTime) * m_fRefreshRate;
    // A product that cannot be converted gives 0 cycles.
    return platform::truncateClamped<std::uint16_t>(cycles).value_or(0);
}

int SpyderCalibrator::GetValue(CalibratorOutputInformation& output) {
    if (!m_bOpen) return m_profile.notOpen;
    // Recomputed for each reading, so a changed measurement time takes effect at the next one.
    m_nCycleCount = cycleCount();
    if (m_profile.kit.useCalibration(m_profile.calibrationIndex) != DC_SUCCESS) {
        // The object closes, so that the manager's next selection opens it again.
        m_bOpen = false;
        return failWith(m_profile.startupFailed, m_profile.kit.getDetailedError);
    }
    std::int64_t X = 0;
    std::int64_t Y = 0;
    std::int64_t Z = 0;
    // Unlike a failed calibration selection, a failed reading leaves the object open, so the
    // caller can read again.
    if (m_profile.kit.getXyz(m_nCycleCount, &X, &Y, &Z) != DC_SUCCESS) {
        return failWith(m_profile.kitFailure, m_profile.kit.getDetailedError);
    }
    // The library delivers integers in thousandths: 95047 becomes 95.047.
    output.X = static_cast<float>(X) / 1000.0F;
    output.Y = static_cast<float>(Y) / 1000.0F;
    output.Z = static_cast<float>(Z) / 1000.0F;
    return m_profile.success;
}

// Reports the flag alone; the library is not asked.
int SpyderCalibrator::IsActive() { return m_bOpen ? m_profile.success : m_profile.kitFailure; }

int SpyderCalibrator::UnInitCalibrator() {
    if (!m_bOpen) return m_profile.notOpen;
    // The library's answer is not examined: the object counts as closed either way.
    m_profile.kit.shutdown();
    m_bOpen = false;
    return m_profile.success;
}

// Succeeds even when closed, whereas the operations using openOr answer notOpen then.
int SpyderCalibrator::CalibrateCalibrator() { return m_profile.success; }
int SpyderCalibrator::ReservedOperation() { return m_profile.success; }
int SpyderCalibrator::SetLEDControl(int) { return openOr(m_profile.success); }
int SpyderCalibrator::SetAmbientLightControlReg(int) { return openOr(m_profile.success); }
int SpyderCalibrator::ReadDiffuserPosition(int, std::uint16_t*) { return openOr(m_profile.success); }
int SpyderCalibrator::SetBackLightPanelType(eCalibratorType, eBackLightPanelType) { return openOr(m_profile.success); }
int SpyderCalibrator::DisableButtonEvents(eCalibratorType) { return m_profile.success; }

// The level read is not handed on: the answer is "Medium" whatever it was.
int SpyderCalibrator::ReadAmbientLightLevel(std::string& level) {
    if (!m_bOpen) return m_profile.notOpen;
    std::uint16_t reading = 0;
    if (m_profile.kit.readAmbientLightLevel(&reading) != DC_SUCCESS) {
        // Uses the ambient library's own error call, since the level can come from a different
        // library than the readings.
        return failWith(m_profile.kitFailure, m_profile.kit.getAmbientDetailedError);
    }
    level = "Medium";
    return m_profile.success;
}

int SpyderCalibrator::SetMeasurementTime(float seconds) {
    if (!m_bOpen) return m_profile.notOpen;
    // Fractions are dropped: 2.7 seconds becomes 2, or 120 cycles at 60 Hz. A value that cannot be
    // converted keeps the previous time.
    m_nMeasurementTime = platform::truncateClamped<std::int16_t>(seconds).value_or(m_nMeasurementTime);
    return m_profile.success;
}

}  // namespace metrova::devices
