/*
 * Turns the calls of the display, power and calibrator handling into calls on the engine facade,
 * on the application manager reached through it, and on the instrument list. The manager is
 * fetched anew for each call that needs it and tested for null: commands are then dropped, while
 * hasActiveCalibrator answers false and setActiveCalibrator answers -1. No state is kept here and
 * no lock is taken, so the thread rules of the port interfaces rest on the objects called.
 */
#include "shell/events/FacadeEventPorts.h"

#include "facade/OrbelEngine.h"
#include "manager/DIRIAppManager.h"
#include "records/ProfileManagementHandler.h"
#include "usb/InstrumentList.h"

namespace app::events {
namespace {

// The monitor's "write new colour matrix" register.
constexpr std::int32_t kNewColorMatrixOpcode = 0xEB;
// Mode reported while there is no instrument list, so that a caller still gets an enum value it
// can hand on to setActiveCalibrator.
constexpr CalibratorMesurementMode kNoInstrumentMode = e_MODE_DEFAULT;

}  // namespace

bool FacadeEventPorts::isCalibrationInProgress() const { return m_engine.isCalibrationInProgress(); }
std::int32_t FacadeEventPorts::initializationStatus() const { return m_engine.readPellInitializationStatus(); }
void FacadeEventPorts::resetAttemptCount() { m_engine.targetMethod(); }
void FacadeEventPorts::announceUninitialised() { m_engine.triggerPellInitStateSeamphore(false); }
void FacadeEventPorts::cancelEngineQueues() { m_engine.cancelEngineQueues(); }
void FacadeEventPorts::clearEngineResetInProgress() { m_engine.clearEngineResetInProgress(); }

// Goes to the manager, whereas setAppInitInProgress goes to the facade. Without a manager the
// value is dropped here, not kept for one that appears later.
void FacadeEventPorts::setManagerAppInitInProgress(bool inProgress) {
    if (auto* manager = m_engine.m_ptrObjMCCAppManager()) manager->setAppInitializationInProgress(inProgress);
}

bool FacadeEventPorts::isAppInitInProgress() const { return m_engine.readIsAppInitInProgress(); }
void FacadeEventPorts::setAppInitInProgress(bool inProgress) { m_engine.updateIsAppInitInProgress(inProgress); }
void FacadeEventPorts::stopEngine(std::function<void()> completion) { m_engine.stopOrbelEngine(std::move(completion)); }
void FacadeEventPorts::startEngine(std::function<void()> completion) { m_engine.startOrbelEngine(std::move(completion)); }
bool FacadeEventPorts::isMonitorUsbPluggedIn() const { return m_engine.readIsOrbelMonitorUSBPluggedIn(); }
bool FacadeEventPorts::isPictureModeChangeOnCalibrationSuccess() const {
    return m_engine.isPictureModeChangeOnCalibrationSuccess();
}

void FacadeEventPorts::sendStopCalibrationSemaphore() {
    if (auto* manager = m_engine.m_ptrObjMCCAppManager()) manager->SendStopCalibrationSemaphore();
}

void FacadeEventPorts::stopCalibration() {
    if (auto* manager = m_engine.m_ptrObjMCCAppManager()) manager->StopCalibration(true);
}

void FacadeEventPorts::stopValidation() {
    if (auto* manager = m_engine.m_ptrObjMCCAppManager()) manager->StopValidation();
}

void FacadeEventPorts::cancelValidation() {
    if (auto* manager = m_engine.m_ptrObjMCCAppManager()) manager->CancelValidation();
}

void FacadeEventPorts::clearNewColorMatrix() {
    if (auto* manager = m_engine.m_ptrObjMCCAppManager()) manager->MCCEngSetOpcodeVal(kNewColorMatrixOpcode, 0);
}

void FacadeEventPorts::resetMonitorToNormalMode() {
    if (auto* manager = m_engine.m_ptrObjMCCAppManager()) manager->ResetMonitorToNormalMode();
}

// Goes through the profile handler and not the manager, so it does not depend on a manager being
// there; without a handler nothing is restored.
void FacadeEventPorts::restoreOriginalMonitorProfile(std::uint32_t displayId) {
    if (const auto handler = m_engine.readProfileManagementHandler()) handler->restoreOriginalMonitorProfile(displayId);
}

std::int32_t FacadeEventPorts::selectedCalibratorType() const {
    return m_instruments != nullptr ? static_cast<std::int32_t>(m_instruments->getSelectedCalibratorType())
                                    : static_cast<std::int32_t>(e_CALIBRATOR_NONE);
}

std::string FacadeEventPorts::selectedCalibratorPortPath() const {
    return m_instruments != nullptr ? m_instruments->readSelectedCalibratorComportPath() : std::string();
}

std::int32_t FacadeEventPorts::activeMeasurementMode() const {
    return static_cast<std::int32_t>(m_instruments != nullptr ? m_instruments->getActiveCalibrationMode()
                                                              : kNoInstrumentMode);
}

// Only the status counts: 0 means the information could be read, and the information itself is
// thrown away. No manager gives false, which initKestCalibratorNotification takes as leave to
// select the maker's calibrator.
bool FacadeEventPorts::hasActiveCalibrator() {
    auto* manager = m_engine.m_ptrObjMCCAppManager();
    CalibratorInformation information{};
    return manager != nullptr && manager->GetCurActCalibratorInformation(information) == 0;
}

void FacadeEventPorts::unInitCalibrator() {
    if (auto* manager = m_engine.m_ptrObjMCCAppManager()) manager->UnInitCalibrator();
}

// Any result other than 0 is a failure to KestCalibratorReset, so -1 for a missing manager makes
// it try again just as after a refused selection. The type and mode are cast straight back to
// their enums, so the caller must pass values of those.
int FacadeEventPorts::setActiveCalibrator(std::int32_t type, std::int32_t mode, const std::string& portPath) {
    auto* manager = m_engine.m_ptrObjMCCAppManager();
    if (manager == nullptr) return -1;
    sCalibratorExtraInitValues extra;
    extra.strPortPath = portPath;
    return manager->SetActiveCalibrator(static_cast<eCalibratorType>(type), static_cast<CalibratorMesurementMode>(mode),
                                        extra);
}

}  // namespace app::events
