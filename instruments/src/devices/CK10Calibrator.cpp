/*
 * Finds the instrument's serial adapter, lets the framework connect on that port, and turns its
 * measurements into XYZ values. The error code of a measurement is a set of bits: masks decide
 * whether a reading is retried, reported or refused. An open flag, set only after the connection
 * succeeds, gates reading and closing, so InitCalibrator comes first and UnInitCalibrator ends the
 * session.
 */
#include "devices/CK10Calibrator.h"

#include <chrono>

#include "platform/Clock.h"
#include "platform/Logger.h"
#include "platform/NumericConversion.h"
#include "platform/kits/klein/NSKClmtr.h"

using namespace std::chrono_literals;
using KClmtrBase::KClmtrNative::Measurement;

namespace {

// Bits that leave a reading usable.
constexpr int kHarmlessBits = 0x80 | 0x1000000 | 0x800000 | 0x100 | 0x200 | 0x400 | 0x10 | 0x20;
// Bits cleared once the framework has been told to stop measuring.
constexpr int kStopBits = 0x40 | 0x80000 | 0x7;
// Bit 8 lies in neither mask above, so it survives the clearing in AnalyseMeasurementError.
constexpr int kAimingLightsValue = 8;
// 16 is 0x10, one of the harmless bits, so a repeat that ends on it is still reported as a good
// reading.
constexpr int kStopsRetries = 16;
constexpr auto kRetryPause = 500ms;
constexpr auto kPauseAfterReading = 150ms;

// Stricter than isGoodReading: 0x80 alone is harmless yet not accepted here, so it is retried
// first and reported only if the repeats bring nothing better.
bool isAccepted(int errorCode) { return errorCode == 0 || errorCode == 32; }

}  // namespace

// Defined here because the header only declares NSKClmtr, and the unique_ptr member needs the
// complete type.
CK10Calibrator::CK10Calibrator() = default;

CK10Calibrator::~CK10Calibrator() { UnInitCalibrator(); }

// Opens only when the adapter is found and the instrument answers the framework's connection.
int CK10Calibrator::InitCalibrator(eCalibratorType, CalibratorMesurementMode, CColorimeterDeviceManager*,
                                   sCalibratorExtraInitValues) {
    // Stops a second call from replacing the framework object that holds the open connection.
    if (m_bOpen) return kAlreadyOpen;
    m_framework = std::make_unique<NSKClmtr>();
    const metrova::transport::PortLookup port = metrova::transport::findComPort(kSerialPort);
    if (port.code != kSerialPort.foundCode) return port.code;
    m_strPortPath = port.path;
    m_framework->setPort(m_strPortPath);
    if (!m_framework->connect()) {
        platform::log::plain("K10A ==> no instrument answered on %s", m_strPortPath.c_str());
        m_strPortPath.clear();
        return kNoAdapter;
    }
    m_bOpen = true;
    return kSuccess;
}

bool CK10Calibrator::isGoodReading(int errorCode) { return (errorCode & ~kHarmlessBits) == 0; }

int CK10Calibrator::GetValue(CalibratorOutputInformation& output) {
    if (!m_bOpen) return kReadFailed;
    Measurement measurement = m_framework->getNextMeasurment(-1);
    int errorCode = measurement.getErrorCode();
    platform::log::plain("K10A ==> error value is 1 %d", errorCode);
    // At most kMaximumWaits repeats follow the first reading, each rejected one costing 500 ms, so
    // a bad run takes six readings and 2.5 s of pauses. The 16 check applies to repeats only: a
    // first code of 16 still causes one more reading.
    for (int waits = 0; !isAccepted(errorCode) && waits < kMaximumWaits; ++waits) {
        measurement = m_framework->getNextMeasurment(-1);
        errorCode = measurement.getErrorCode();
        platform::log::plain("K10A ==> error value is 2 %d", errorCode);
        if (isAccepted(errorCode) || errorCode == kStopsRetries) break;
        platform::Clock::sleepFor(kRetryPause);
    }
    platform::log::plain("K10A ==> error value is 3 %d", errorCode);
    platform::Clock::sleepFor(kPauseAfterReading);
    // The output is written only past this check, so a failed call leaves the caller's values as
    // they were.
    if (!isGoodReading(errorCode)) return kReadFailed;
    output.X = measurement.getMinX();
    output.Y = measurement.getMinY();
    output.Z = measurement.getMinZ();
    return kSuccess;
}

// For example, 0x4A has no harmless bits, so measuring is stopped; clearing 0x40 and 0x2 then
// leaves 8. A code of 0x41 also stops the framework but comes back as 0.
int CK10Calibrator::AnalyseMeasurementError(int errorCode, NSKClmtr* framework) {
    int remaining = errorCode & ~kHarmlessBits;
    if (remaining == 0) return 0;
    if (framework != nullptr) framework->stopMeasuring();
    remaining &= ~kStopBits;
    platform::log::write(platform::log::Level::Notice, "K10A ==> measurement error " + std::to_string(remaining));
    return remaining;
}

int CK10Calibrator::CheckAimingLights() {
    const Measurement measurement = m_framework ? m_framework->getNextMeasurment(-1) : Measurement{};
    // The comparison is exact: 0x1008 keeps its other bit and therefore counts as no aiming
    // lights.
    if (AnalyseMeasurementError(measurement.getErrorCode(), m_framework.get()) == kAimingLightsValue) {
        platform::log::plain("The error Value is 8 yay!");
        return kAimingLights;
    }
    return kNoAimingLights;
}

int CK10Calibrator::UnInitCalibrator() {
    // Must precede the closePort call, because before the first InitCalibrator there is no
    // framework object; the destructor relies on this too.
    if (!m_bOpen) return kNotOpen;
    m_nMeasurementTime = 5;
    m_strPortPath.clear();
    m_framework->closePort();
    m_bOpen = false;
    return kClosed;
}

int CK10Calibrator::GetDeviceInformation(CalibratorInformation&) { return kSuccess; }
int CK10Calibrator::IsActive() { return openOr(kSuccess); }
int CK10Calibrator::CalibrateCalibrator() { return kSuccess; }
int CK10Calibrator::ReservedOperation() { return kSuccess; }
int CK10Calibrator::DisableButtonEvents(eCalibratorType) { return kSuccess; }
int CK10Calibrator::SetLEDControl(int) { return openOr(kSuccess); }
int CK10Calibrator::SetAmbientLightControlReg(int) { return openOr(kSuccess); }
int CK10Calibrator::ReadAmbientLightLevel(std::string&) { return openOr(kSuccess); }
int CK10Calibrator::ReadDiffuserPosition(int, std::uint16_t*) { return openOr(kSuccess); }
int CK10Calibrator::SetBackLightPanelType(eCalibratorType, eBackLightPanelType) { return openOr(kSuccess); }

int CK10Calibrator::SetMeasurementTime(float seconds) {
    if (!m_bOpen) return kNotOpen;
    // When the conversion yields no value, the previous time stays.
    m_nMeasurementTime = platform::truncateClamped<std::int16_t>(seconds).value_or(m_nMeasurementTime);
    return kSuccess;
}
