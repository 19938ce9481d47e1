// The manager operations that forward to ICalibrator.
#include "manager/CColorimeterDeviceManager.h"

#include "metrova/MetrovaStatusCodes.h"

using namespace metrova;
using metrova::manager::ObjectSlot;

namespace {

// A reading without an instrument object measured nothing: it is no success.
int noReading(const metrova::manager::InstrumentRow* row) {
    // A SpyderX row gives its failed-read code 77; a row that leaves the code at 0, such as the
    // CA-410, gives kManagerNoInstrument, as does a missing row.
    return row != nullptr && row->failedReadCode != 0 ? row->failedReadCode : kManagerNoInstrument;
}

}  // namespace

// Shared path for the ICalibrator operations: support is checked first, then the object, then the
// call is made and its code translated. The caller has already checked that the manager is
// initialised. Since support comes first, an unsupported operation gets the same answer with or
// without an object.
int CColorimeterDeviceManager::forwardToObjectOf(const InstrumentRow& row, Operation operation,
                                                 const std::function<int(ICalibrator&)>& call) {
    if (!row.supports(operation)) return kManagerNotSupported;
    InstrumentObject& object = slotFor(row);
    const bool isReading = operation == Operation::GetValue || operation == Operation::DeviceInformation;
    // Only a reading fails on an empty slot; other supported operations count as done. Device
    // information therefore answers kManagerSuccess here, but kManagerNoInstrument in
    // forwardToRecorded when there is no row at all.
    if (!object) return operation == Operation::GetValue ? noReading(&row) : kManagerSuccess;
    const int result = call(*object.calibrator);
    if (result == row.success(operation)) return kManagerSuccess;
    // For a SpyderX reading, 78 has already become kManagerSuccess above, and any other code
    // becomes 77. A failed LED call keeps the class's code, and so does a failed reading on a row
    // whose failedReadCode is 0.
    return isReading && row.failedReadCode != 0 ? row.failedReadCode : result;
}

int CColorimeterDeviceManager::forwardToRecorded(Operation operation, const std::function<int(ICalibrator&)>& call) {
    if (!m_bInitialised) return kManagerNotInitialised;
    const InstrumentRow* row = recordedRow();
    if (row == nullptr) {
        if (operation == Operation::GetValue) return noReading(nullptr);
        return operation == Operation::DeviceInformation ? kManagerNoInstrument : kManagerSuccess;
    }
    return forwardToObjectOf(*row, operation, call);
}

int CColorimeterDeviceManager::ReadCalibratorValue(CalibratorOutputInformation& output) {
    return forwardToRecorded(Operation::GetValue, [&](ICalibrator& device) { return device.GetValue(output); });
}

bool CColorimeterDeviceManager::IsCalibratorConnected(eCalibratorType type) {
    // Only the recorded type can be connected; asking about another one gives false without
    // touching an instrument.
    if (!m_bInitialised || type != m_eActiveCalibratorType) return false;
    const InstrumentRow* row = recordedRow();
    if (row == nullptr || !row->factory) return true;  // a type without a class: nothing to ask
    // A closed instrument is no connected one: the program selects it again.
    if (!slotFor(*row)) return false;
    // The emptiness test above must come first, because calibrator is dereferenced here. The
    // built-in sensor has to answer 454 for IsActive, not the 466 of its readings.
    return slotFor(*row).calibrator->IsActive() == row->success(Operation::IsActive);
}

int CColorimeterDeviceManager::GetCurActCalibratorInformation(CalibratorInformation& information) {
    return forwardToRecorded(Operation::DeviceInformation,
                             [&](ICalibrator& device) { return device.GetDeviceInformation(information); });
}

int CColorimeterDeviceManager::CalibrateCalibrator() {
    // The Spyder rows mark Calibrate as unsupported, so they answer kManagerNotSupported before
    // any object is looked at.
    return forwardToRecorded(Operation::Calibrate, [](ICalibrator& device) { return device.CalibrateCalibrator(); });
}

int CColorimeterDeviceManager::GetCalibratorSensorArea(float&, float&, float&) {
    // The three references are unnamed and never written, so the caller's values stay as they
    // were.
    return m_bInitialised ? kManagerNotSupported : kManagerNotInitialised;
}

int CColorimeterDeviceManager::SetCalibratorLED(int value) {
    return forwardToRecorded(Operation::Led, [&](ICalibrator& device) { return device.SetLEDControl(value); });
}

int CColorimeterDeviceManager::SetAmbientLightControl(int value) {
    return forwardToRecorded(Operation::AmbientControl,
                             [&](ICalibrator& device) { return device.SetAmbientLightControlReg(value); });
}

int CColorimeterDeviceManager::GetAmbientLightLevel(std::string& level) {
    // In the standard table only the Spyder rows leave AmbientLevel supported; for the other rows
    // the string stays untouched.
    return forwardToRecorded(Operation::AmbientLevel,
                             [&](ICalibrator& device) { return device.ReadAmbientLightLevel(level); });
}

int CColorimeterDeviceManager::SetCalibrationMeasurementTime(float seconds) {
    return forwardToRecorded(Operation::MeasurementTime,
                             [&](ICalibrator& device) { return device.SetMeasurementTime(seconds); });
}

// Decided by the given type, whatever type is recorded.
int CColorimeterDeviceManager::GetCalibratorDiffuserPosition(eCalibratorType type, std::uint16_t& position) {
    if (!m_bInitialised) return kManagerNotInitialised;
    const InstrumentRow* row = m_table.find(type);
    if (row == nullptr) return kManagerSuccess;
    // In the standard table only the two i1Display3 rows support this. A type without a row has
    // already answered kManagerSuccess, leaving position unset.
    return forwardToObjectOf(*row, Operation::DiffuserPosition,
                             [&](ICalibrator& device) { return device.ReadDiffuserPosition(type, &position); });
}

// Decided by the given type, whatever type is recorded.
int CColorimeterDeviceManager::SetBackLightPanelType(eCalibratorType type, eBackLightPanelType panelType) {
    if (!m_bInitialised) return kManagerNotInitialised;
    // With both slots empty the answer is kManagerNoInstrument, even for a type that has no class.
    if (!m_pActiveCalibrator && !m_pEyeOneDisplay3) return kManagerNoInstrument;
    const InstrumentRow* row = m_table.find(type);
    if (row == nullptr || !row->factory) return kManagerSuccess;  // a type without a class
    // Without this test forwardToObjectOf would answer kManagerSuccess for the empty active slot.
    // A Display3 type whose own slot is empty, while the active one is filled, still gets that
    // success.
    if (row->slot == ObjectSlot::Active && !m_pActiveCalibrator) return kManagerNoInstrument;
    return forwardToObjectOf(*row, Operation::BackLightPanelType,
                             [&](ICalibrator& device) { return device.SetBackLightPanelType(type, panelType); });
}

// Types up to 12 send no button events: there is nothing to disable.
int CColorimeterDeviceManager::DisableCalibratorButtonEvents(eCalibratorType type) {
    if (!m_bInitialised) return kManagerNotInitialised;
    const InstrumentRow* row = m_table.find(type);
    // The comparison relies on the numeric order of eCalibratorType: a new type numbered below
    // this limit would be skipped here without any error.
    if (row == nullptr || type <= e_CALIBRATOR_COLORCHECKER_STUDIO) return kManagerSuccess;
    return forwardToObjectOf(*row, Operation::DisableButtons,
                             [&](ICalibrator& device) { return device.DisableButtonEvents(type); });
}
