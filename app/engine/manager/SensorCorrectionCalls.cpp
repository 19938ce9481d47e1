// The monitor's built-in sensor: whether the monitor has one, its correction
// matrix, the corrected measurement and the panel's state while the matrix is
// measured.
#include <algorithm>
#include <chrono>

#include "manager/AppManagerCodes.h"
#include "manager/CorrectedMeasurement.h"
#include "manager/DIRIAppManager.h"
#include "manager/ManagerCallValues.h"
#include "metrova/MetrovaStatusCodes.h"
#include "platform/Clock.h"
#include "platform/Logger.h"
#include "platform/panelink/PanelinkCodes.h"

namespace lumivane::manager {
namespace {

using namespace std::chrono_literals;

constexpr int kSupportReads = 5;
constexpr unsigned short kBuiltInSensorBit = 1U << 8;
constexpr auto kEnginePause = 100ms;

}  // namespace

bool DIRIAppManager::IsGetMeasuredValueOfReferenceSensorSupported() {
    const auto value = readOpcodeRetrying(eOpcodePanelInformation, kSupportReads, 1s);
    return value && (*value & kBuiltInSensorBit) != 0;
}

int DIRIAppManager::SetReferenceSensorSupportedMonitor(signed char isSupported) {
    m_bIsReferenceSensorSupportedMonitor = isSupported != 0;
    return kSuccess;
}

// The first `doubleCount` values (at most 15) replace the stored matrix; the
// rest of it is zero. Without a matrix nothing changes.
int DIRIAppManager::FillReferenceSensorCorrectionMatrix(const S_CORRECTION_MATRIX* matrix, int doubleCount) {
    if (matrix == nullptr) return kCommandFailed;
    S_CORRECTION_MATRIX stored;
    const int copied = std::clamp(doubleCount, 0, S_CORRECTION_MATRIX::kElementCount);
    std::copy_n(matrix->values.begin(), copied, stored.values.begin());
    {
        std::lock_guard lock(m_mutex);
        m_stCorrectionMatrix = stored;
    }
    m_bIsCorrectionMatrixFilled = true;
    return kSuccess;
}

// A reading that was not taken is a failure, never a success with an untouched
// record: without a stored matrix the answer is "no active instrument"; a
// failed ADC read answers the instrument's code; a corrected reading that is
// not finite or whose Y is below 0 fails as the sensor's own XYZ reading does.
// Only a reading taken changes the record.
int DIRIAppManager::measureThroughBuiltInSensor(CalibratorOutputInformation& reading) {
    const auto instruments = m_deviceManager.lease();
    if (!m_bIsCorrectionMatrixFilled) return kNoActiveInstrument;
    S_CORRECTION_MATRIX matrix;
    {
        std::lock_guard lock(m_mutex);
        matrix = m_stCorrectionMatrix;
    }
    CalibratorOutputInformation raw;
    {
        AppLockScope guard(*this);
        if (!guard.mayProceed()) return kLockTimedOut;
        const int code = instruments->GetBuiltInSensorADCValue(raw);
        if (code != metrova::kManagerSuccess) return code;
    }
    const std::array<double, 3> adc{raw.X, raw.Y, raw.Z};
    const auto xyz = correctedMeasurement(matrix, adc);
    platform::log::plain("XYZ from ADC value = [%6.6f][%6.6f][%6.6f]", xyz[0], xyz[1], xyz[2]);
    if (!isColorimeterReading(xyz)) {
        platform::log::plain("The corrected reading is no colour a colorimeter reads");
        return kSensorReadingFailed;
    }
    reading.X = xyz[0];
    reading.Y = xyz[1];
    reading.Z = xyz[2];
    platform::log::plain("X, Y, Z = %5.4f, %5.4f, %5.4f", reading.X, reading.Y, reading.Z);
    return kSuccess;
}

int DIRIAppManager::RequestMeasuredValueOfReferenceFromMonitor(T_stMeasuredValueOfSensor* values, int count) {
    const auto engine = m_engWrapper.lease();
    if (engine == nullptr) return kNotInitialized;
    platform::Clock::sleepFor(kEnginePause);
    return engine->RequestMeasuredValueOfReferenceFromMonitor(values, count);
}

// The engine reads the reference XYZ from its first list and the sensor's
// values from its second: each list goes to the role it holds.
int DIRIAppManager::RequestCalculateCorrectionMatrix(T_stMeasuredValueOfSensor* builtInList,
                                                     T_stMeasuredValueOfSensor* referenceList, int count,
                                                     double* matrix) {
    const auto engine = m_engWrapper.lease();
    if (engine == nullptr) return kNotInitialized;
    platform::Clock::sleepFor(kEnginePause);
    return engine->RequestCalculateCorrectionMatrix(referenceList, builtInList, count, matrix);
}

// 1 and 3 show full white for the reference instrument or the built-in sensor
// with the colour engine bypassed; 2 and 4 end that state.
int DIRIAppManager::SetPanelNativeStatusForSensorCorrection(int mode) {
    const auto engine = m_engWrapper.lease();
    if (engine == nullptr) return kSuccess;
    switch (mode) {
        case 1:
            engine->StartDrawInternalPatternForCorrectionMatrix();
            engine->DrawInternalPatternForReferenceSensor(255, 255, 255);
            MCCEngSetOpcodeVal(eOpcodeCalibrationControl, kCalibrationControlOn);
            break;
        case 3:
            engine->StartDrawInternalPatternForCorrectionMatrix();
            engine->DrawInternalPatternForCorrectionMatrix(255, 255, 255);
            MCCEngSetOpcodeVal(eOpcodeCalibrationControl, kCalibrationControlOn);
            break;
        case 2:
        case 4:
            MCCEngSetOpcodeVal(eOpcodeCalibrationControl, kCalibrationControlOff);
            engine->StopDrawInternalPatternForCorrectionMatrix();
            break;
        default:
            break;
    }
    return kSuccess;
}

}  // namespace lumivane::manager
