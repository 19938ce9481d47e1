/*
 * Translates the ICalibrator calls into calls on m_module and the module's results into this
 * class's own codes. InitCalibrator opens the device, records the sink and starts the button
 * watch; UnInitCalibrator stops the watch, closes the device and clears the sink. Calls that use
 * the module hold m_operationMutex, while the button callback takes no lock and reads the atomic
 * sink. A reading stops the watch, so StartButtonWatch has to be called afterwards if presses are
 * still wanted.
 */
#include "devices/CKestCalibrator.h"

#include "platform/Logger.h"
#include "platform/NumericConversion.h"
#include "metrova/CalibratorEventInfo.h"
#include "devices/IdentificationPattern.h"
#include "manager/CColorimeterDeviceManager.h"
#include "records/BoundedText.h"

using namespace metrova;
using devices::KestCalibratorModule;

CKestCalibrator::CKestCalibrator(transport::HidTransportOpener opener) : m_module(std::move(opener)) {}

// The module stops its reader thread before the sink or this object go.
CKestCalibrator::~CKestCalibrator() {
    std::lock_guard lock(m_operationMutex);
    m_module.deviceClose();
}

int CKestCalibrator::InitCalibrator(eCalibratorType, CalibratorMesurementMode, CColorimeterDeviceManager* eventSink,
                                    sCalibratorExtraInitValues) {
    std::lock_guard lock(m_operationMutex);
    if (m_bConnected) return kAlreadyConnected;
    if (const int opened = m_module.deviceOpen(); opened != KestCalibratorModule::kDone) {
        platform::log::plain("Kest Calibrator: open failed (%d)\n", opened);
        m_bConnected = false;
        return kOpenFailed;
    }
    // The identification is filled in before m_bConnected turns true, because GetDeviceInformation
    // takes no lock and goes by that flag alone.
    records::copyBoundedText(m_information.hardwareRevision, m_module.firmwareVersion());
    records::copyBoundedText(m_information.spareText16, devices::kest_hid::interfaceVersionText());
    m_information.identification1 = 1;
    m_information.identification2 = 1;
    m_bConnected = true;
    // The sink is stored before the watch starts, so that the first press already finds it.
    m_pEventSink = eventSink;
    startButtonWatch();
    return kSuccess;
}

// Whether the watch started is logged; the answer is 102 either way.
int CKestCalibrator::startButtonWatch() {
    // Callers must hold m_operationMutex. InitCalibrator uses this form because the mutex is not
    // recursive and locking it again through StartButtonWatch would deadlock.
    if (m_module.startCheckButton([this] { onButtonPressed(); }) != KestCalibratorModule::kDone) {
        platform::log::plain("Kest Calibrator: button watch did not start\n");
    } else {
        platform::log::plain("Kest Calibrator: button watch started\n");
    }
    return kSuccess;
}

int CKestCalibrator::StartButtonWatch() {
    std::lock_guard lock(m_operationMutex);
    return startButtonWatch();
}

// On the device's reader thread.
void CKestCalibrator::onButtonPressed() {
    S_CALIBRATOR_EVENT_INFO event;
    event.eventKind = kButtonEventKind;
    // The sink is loaded once into a local, so the pointer tested is the pointer called. A press
    // that finds no sink is dropped.
    if (CColorimeterDeviceManager* sink = m_pEventSink.load()) sink->OnCalibratorDeviceMessage(&event);
}

int CKestCalibrator::GetValue(CalibratorOutputInformation& output) {
    std::lock_guard lock(m_operationMutex);
    if (!m_bConnected) return kNotConnected;
    // The result is ignored because a reading may well find no watch running. Nothing here starts
    // the watch again, even when the reading fails.
    m_module.stopCheckButton();
    devices::kest_hid::Xyz xyz;
    // A failed reading returns before output is touched, so the caller's earlier values stay.
    if (const int read = m_module.getXyz(1, xyz); read != KestCalibratorModule::kDone) {
        platform::log::plain("Kest Calibrator: reading failed (%d)\n", read);
        return kFailed;
    }
    output.X = xyz.X;
    output.Y = xyz.Y;
    output.Z = xyz.Z;
    return kSuccess;
}

int CKestCalibrator::UnInitCalibrator() {
    std::lock_guard lock(m_operationMutex);
    if (!m_bConnected) return kNotConnected;
    const bool wasWatching = m_module.stopCheckButton() == KestCalibratorModule::kDone;
    platform::log::plain("Kest Calibrator: button watch %s\n", wasWatching ? "stopped" : "was not running");
    m_module.deviceClose();
    // Cleared only after the watch is stopped and the device closed, since the reader thread uses
    // the sink.
    m_pEventSink = nullptr;
    m_bConnected = false;
    return kSuccess;
}

int CKestCalibrator::DisableButtonEvents(eCalibratorType) {
    std::lock_guard lock(m_operationMutex);
    return m_module.stopCheckButton() == KestCalibratorModule::kDone ? kSuccess : kFailed;
}

int CKestCalibrator::SetBackLightPanelType(eCalibratorType, eBackLightPanelType panelType) {
    std::lock_guard lock(m_operationMutex);
    // There is no connection check: the matrix choice is handed to the module even before
    // InitCalibrator.
    m_module.setMonitorType(devices::kest_hid::panelMatrixIndex(panelType));
    return kPanelTypeSet;
}

int CKestCalibrator::GetDeviceInformation(CalibratorInformation& information) {
    if (!m_bConnected) return kNotConnected;
    devices::copyIdentification(m_information, information);
    return kSuccess;
}

int CKestCalibrator::IsActive() {
    return m_bConnected ? kSuccess : kFailed;
}

int CKestCalibrator::CalibrateCalibrator() { return kSuccess; }
int CKestCalibrator::ReservedOperation() { return kSuccess; }
int CKestCalibrator::SetLEDControl(int) { return kSuccess; }
int CKestCalibrator::SetAmbientLightControlReg(int) { return kSuccess; }
int CKestCalibrator::ReadAmbientLightLevel(std::string&) { return kSuccess; }

int CKestCalibrator::ReadDiffuserPosition(int, std::uint16_t*) {
    return m_bConnected ? kNotOffered : kNotConnected;
}

int CKestCalibrator::SetMeasurementTime(float seconds) {
    std::lock_guard lock(m_operationMutex);
    // A value that cannot be converted keeps the previous time. The time is only stored here and
    // is not sent to the module.
    m_nMeasurementTime = platform::truncateClamped<std::int16_t>(seconds).value_or(m_nMeasurementTime);
    return kSuccess;
}
