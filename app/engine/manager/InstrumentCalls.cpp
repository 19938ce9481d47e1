// Selecting and releasing the active instrument, its panel type and the
// instrument queries of the screens.
#include <chrono>

#include "manager/AppManagerCodes.h"
#include "manager/DIRIAppManager.h"
#include "manager/ManagerCallValues.h"
#include "metrova/MetrovaStatusCodes.h"
#include "platform/Clock.h"
#include "platform/Logger.h"
#include "platform/panelink/PanelinkCodes.h"

namespace lumivane::manager {
namespace {

using namespace std::chrono_literals;

// Masks the panel type out of the panel information register: a reading of 0x0123 gives 3, and the
// higher bits are dropped.
constexpr unsigned short kPanelTypeBits = 0xF;
constexpr int kAimingLightsNothingFound = 512;

// For these types SetActiveCalibrator follows a successful selection with a read of the monitor's
// panel type; for other types the panel type stays as it was.
bool takesPanelTypeFromMonitor(eCalibratorType type) {
    return type == e_CALIBRATOR_I1DISPLAY_PRO || type == e_CALIBRATOR_KEST;
}

}  // namespace

// The pause follows each failed read, the last one included, so three failing tries with 100 ms
// pauses spend at least 300 ms here. With `tries` at zero or below, the register is not read and
// the answer is empty.
std::optional<unsigned short> DIRIAppManager::readOpcodeRetrying(std::int32_t opcode, int tries,
                                                                 std::chrono::milliseconds pauseAfterFailure) {
    for (int read = 0; read < tries; ++read) {
        unsigned short current = 0;
        unsigned short maximum = 0;
        if (MCCEngGetOpcodeVal(opcode, current, maximum) == kPanelinkSuccess) return current;
        if (pauseAfterFailure.count() > 0) platform::Clock::sleepFor(pauseAfterFailure);
    }
    return std::nullopt;
}

// A selection the instrument manager refuses leaves the previous one recorded.
int DIRIAppManager::SetActiveCalibrator(eCalibratorType type, CalibratorMesurementMode mode,
                                        sCalibratorExtraInitValues extra) {
    // The lease is held until the method returns, so a teardown on another thread cannot release
    // the manager in the middle of the call.
    const auto instruments = m_deviceManager.lease();
    if (!m_bIsInitialized) return kNotInitialized;
    if (instruments == nullptr) return kSuccess;
    platform::log::plain("DIRIAppManager::SetActiveCalibrator type = %d", static_cast<int>(type));
    const int selected = instruments->SetActiveCalibrator(type, mode, 0, extra);
    // The manager has its own success code, so a refusal goes back unchanged, before anything
    // below is recorded.
    if (selected != metrova::kManagerSuccess) return selected;
    m_eActiveCalibrator = type;
    m_eMeasurementMode = mode;
    {
        // The extra values are a plain struct, hence the mutex. The scope must close before
        // SetBackLightPanelType is called below, because that method locks the same non-recursive
        // mutex.
        std::lock_guard lock(m_mutex);
        m_stExtraInitValues = std::move(extra);
    }
    if (takesPanelTypeFromMonitor(type)) {
        // One try without a pause: if the read fails, the panel type is left alone and the
        // selection still counts as a success, as it does when the panel type call itself fails.
        if (const auto panelInformation = readOpcodeRetrying(eOpcodePanelInformation, 1, 0ms)) {
            SetBackLightPanelType(type, *panelInformation & kPanelTypeBits);
        }
    }
    return kSuccess;
}

// The model's own panel type from the product data wins over the caller's.
int DIRIAppManager::SetBackLightPanelType(eCalibratorType type, int panelType) {
    const auto instruments = m_deviceManager.lease();
    if (!m_bIsInitialized) return kNotInitialized;
    if (instruments == nullptr) return kSuccess;
    int resolved = panelType;
    {
        // The mutex covers the tables and the model name they are searched with, and is freed
        // before the call into the instrument manager. Without an entry for this type and model
        // the caller's value stands.
        std::lock_guard lock(m_mutex);
        resolved = m_runModelTables.panelTypeFor(type, m_strCurrentMonitorModelName).value_or(panelType);
    }
    return managerAnswer(instruments->SetBackLightPanelType(type, static_cast<eBackLightPanelType>(resolved)));
}

// The record is reset to no instrument only after the manager has released it; on a failure the
// instrument stays recorded as active.
int DIRIAppManager::UnInitCalibrator() {
    const auto instruments = m_deviceManager.lease();
    if (!m_bIsInitialized) return kNotInitialized;
    if (instruments == nullptr) return kSuccess;
    platform::log::plain("DIRIAppManager::UnInitCalibrator");
    const int code = instruments->UnInitCalibrator();
    if (code != metrova::kManagerSuccess) return code;
    recordActiveCalibrator(e_CALIBRATOR_NONE, e_MODE_DEFAULT);
    return kSuccess;
}

// Answers from this class's own record, without asking the instrument manager. The record is an
// atomic integer, so no lock is needed.
eCalibratorType DIRIAppManager::GetActiveCalibrator() const {
    return static_cast<eCalibratorType>(m_eActiveCalibrator.load());
}

CalibratorMesurementMode DIRIAppManager::measurementMode() const {
    return static_cast<CalibratorMesurementMode>(m_eMeasurementMode.load());
}

// Returns a copy made under the mutex, so the caller's values do not change when another
// instrument is selected later.
sCalibratorExtraInitValues DIRIAppManager::GetActiveCalibratorExtraInfo() const {
    std::lock_guard lock(m_mutex);
    return m_stExtraInitValues;
}

// Unlike its neighbours this does not look at the initialised flag, and a missing manager is an
// error instead of a success. The manager's code is returned untranslated, its success code
// included.
int DIRIAppManager::UnplugDevice() {
    const auto instruments = m_deviceManager.lease();
    if (instruments == nullptr) return metrova::kManagerNotInitialised;
    return instruments->UnplugDevice();
}

bool DIRIAppManager::IsCalibratorConnected(eCalibratorType type) {
    const auto instruments = m_deviceManager.lease();
    if (!m_bIsInitialized || instruments == nullptr) return false;
    return instruments->IsCalibratorConnected(type);
}

// Without an instrument manager this answers success and leaves `information` untouched, so
// success alone does not prove that it was filled.
int DIRIAppManager::GetCurActCalibratorInformation(CalibratorInformation& information) {
    const auto instruments = m_deviceManager.lease();
    if (!m_bIsInitialized) return kNotInitialized;
    if (instruments == nullptr) return kSuccess;
    return managerAnswer(instruments->GetCurActCalibratorInformation(information));
}

int DIRIAppManager::GetCalibratorDiffuserPosition(std::uint16_t& position) {
    const auto instruments = m_deviceManager.lease();
    platform::log::plain("Inside GetCalibratorDiffuserPosition");
    if (!m_bIsInitialized) return kNotInitialized;
    if (instruments == nullptr) return kSuccess;
    const auto type = GetActiveCalibrator();
    // Checked before the lock is requested, so a query with no instrument selected returns at once
    // instead of waiting up to 20 s for the lock.
    if (type == e_CALIBRATOR_NONE) return kNoActiveInstrument;
    // Declared after the lease and therefore destroyed first: the application lock is freed before
    // the hold on the manager ends.
    AppLockScope guard(*this);
    if (!guard.mayProceed()) return kLockTimedOut;
    return managerAnswer(instruments->GetCalibratorDiffuserPosition(type, position));
}

int DIRIAppManager::MoveSensorRaiseLowerInfo(T_E_SENSOR_POSITION position) {
    const auto instruments = m_deviceManager.lease();
    if (!m_bIsInitialized) return kNotInitialized;
    if (instruments == nullptr) return kSuccess;
    return managerAnswer(instruments->MoveSensorRaiseLowerInfo(position));
}

int DIRIAppManager::GetUniqueSerialNumberInfo(S_UniqueSerailNumberElement* serialNumber) {
    const auto instruments = m_deviceManager.lease();
    if (!m_bIsInitialized) return kNotInitialized;
    if (instruments == nullptr) return kSuccess;
    return managerAnswer(instruments->GetUniqueSerialNumberInfo(serialNumber));
}

// Only the K-10 has aiming lights; its "nothing found" is the success here.
int DIRIAppManager::MCCEngCheckAimingLights() {
    const auto instruments = m_deviceManager.lease();
    if (GetActiveCalibrator() != e_CALIBRATOR_K10A) return kSuccess;
    if (instruments == nullptr) return kSuccess;
    // Comes after both early returns, so only a K-10 with a manager present costs the caller this
    // second.
    platform::Clock::sleepFor(1s);
    const int code = instruments->CheckAimingLights();
    return code == kAimingLightsNothingFound ? kSuccess : code;
}

}  // namespace lumivane::manager
