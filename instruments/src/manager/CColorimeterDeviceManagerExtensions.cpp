// The manager operations that only some instrument types offer.
#include "manager/CColorimeterDeviceManager.h"

#include "metrova/MetrovaStatusCodes.h"

using namespace metrova;

// Runs one operation of an extra interface on the recorded instrument. The pointer to member picks
// which interface to use, so one body serves several families. The call happens only when the
// row's extension matches and the object carries that interface. In the other cases an initialised
// manager answers kManagerSuccess without touching the caller's output, so that code alone does
// not show that data was delivered. The row's notSupported mask is not consulted here.
template <class Interface, class Call>
int CColorimeterDeviceManager::forwardExtension(Extension extension, Interface* InstrumentObject::*member,
                                                Call&& call) {
    if (!m_bInitialised) return kManagerNotInitialised;
    const InstrumentRow* row = recordedRow();
    // Another type, or no object: nothing of this kind to do.
    if (row == nullptr || row->extension != extension) return kManagerSuccess;
    Interface* operations = slotFor(*row).*member;
    // The interface pointers in InstrumentObject default to null, so an object whose factory did
    // not set this one ends here instead of being dereferenced.
    if (operations == nullptr) return kManagerSuccess;
    const int result = call(*operations);
    // Turns the class's own code into the manager's. For the built-in sensor the TypeSpecific code
    // is 466, so 466 becomes kManagerSuccess, while 454, its success code for other operations,
    // would be passed on unchanged.
    return result == row->success(Operation::TypeSpecific) ? kManagerSuccess : result;
}

// Answers 78 only when the flicker measurement succeeded; its failure code otherwise.
int CColorimeterDeviceManager::MeasurePanelFreq() {
    if (!m_bInitialised) return kManagerNotInitialised;
    const InstrumentRow* row = recordedRow();
    // The row is tested before its extension is read, and the object before its spectrometer
    // pointer. Unlike forwardExtension, a type without this operation is answered with
    // kManagerNotOffered, so the caller can tell that nothing was measured.
    if (row == nullptr || row->extension != Extension::Spectrometer || !m_pActiveCalibrator ||
        m_pActiveCalibrator.spectrometer == nullptr) {
        return kManagerNotOffered;
    }
    const int result = m_pActiveCalibrator.spectrometer->GetFPSFreq();
    // The spectrometer row overrides only GetValue with 40, so the code compared here is
    // kSpectrometerDone.
    return result == row->success(Operation::TypeSpecific) ? kManagerFlickerMeasured : result;
}

// The aiming-light check answers its own codes (512 nothing found, 525 found) unchanged.
int CColorimeterDeviceManager::CheckAimingLights() {
    if (!m_bInitialised) return kManagerNotInitialised;
    const InstrumentRow* row = recordedRow();
    if (row == nullptr || row->extension != Extension::AimingLights || !m_pActiveCalibrator ||
        m_pActiveCalibrator.aimingLights == nullptr) {
        return kManagerNotOffered;
    }
    // The row's TypeSpecific code is not compared, so no result turns into kManagerSuccess. A 512
    // from here is a finding of the check, although the same number is the K-10 row's success code
    // for UnInit.
    return m_pActiveCalibrator.aimingLights->CheckAimingLights();
}

int CColorimeterDeviceManager::GetBuiltInSensorADCValue(CalibratorOutputInformation& output) {
    // The lambda captures by reference. That holds because forwardExtension runs it before
    // returning; a stored or deferred call would outlive the captured parameters.
    return forwardExtension(Extension::BuiltInSensor, &InstrumentObject::builtInSensor,
                            [&](auto& sensor) { return sensor.GetBuiltInSensorADCValue(output); });
}

int CColorimeterDeviceManager::MoveSensorRaiseLowerInfo(T_E_SENSOR_POSITION position) {
    return forwardExtension(Extension::BuiltInSensor, &InstrumentObject::builtInSensor,
                            [&](auto& sensor) { return sensor.MoveSensorRaiseLowerInfo(position); });
}

// Array parameters are pointers in C++, so the compiler does not check the number of rows or the
// length of the vectors. The caller has to provide three rows of three doubles and two vectors of
// three.
int CColorimeterDeviceManager::GetCorrectionMatrixInfo(double matrix[3][3], double firstVector[3],
                                                       double secondVector[3]) {
    return forwardExtension(Extension::BuiltInSensor, &InstrumentObject::builtInSensor,
                            [&](auto& sensor) { return sensor.GetCorrectionMatrixInfo(matrix, firstVector, secondVector); });
}

int CColorimeterDeviceManager::GetUniqueSerialNumberInfo(S_UniqueSerailNumberElement* serialNumber) {
    // The pointer is forwarded unchecked, so a null one reaches the sensor class whenever the call
    // is made.
    return forwardExtension(Extension::BuiltInSensor, &InstrumentObject::builtInSensor,
                            [&](auto& sensor) { return sensor.GetUniqueSerialNumberInfo(serialNumber); });
}

// The size of 100 is part of the parameter type and has to stay the same in
// IMemoryChannelOperations.
int CColorimeterDeviceManager::GetAllChannelInfo(std::array<std::string, 100>& channels) {
    return forwardExtension(Extension::MemoryChannels, &InstrumentObject::memoryChannels,
                            [&](auto& device) { return device.GetAllChannelInfo(channels); });
}

int CColorimeterDeviceManager::GetSelectedChannelInfo(std::string& channel) {
    return forwardExtension(Extension::MemoryChannels, &InstrumentObject::memoryChannels,
                            [&](auto& device) { return device.GetSelectedChannelInfo(channel); });
}

int CColorimeterDeviceManager::ExecuteZeroCalibration() {
    // Goes through the memory-channel interface, separate from CalibrateCalibrator, which uses
    // ICalibrator and the Calibrate operation.
    return forwardExtension(Extension::MemoryChannels, &InstrumentObject::memoryChannels,
                            [&](auto& device) { return device.ExecuteZeroCalibration(); });
}

int CColorimeterDeviceManager::SetCalibrationChannel(std::string channel) {
    return forwardExtension(Extension::MemoryChannels, &InstrumentObject::memoryChannels,
                            [&](auto& device) { return device.SetCalibrationChannel(channel); });
}

int CColorimeterDeviceManager::GetDeviceNameInfo(std::string& name) {
    return forwardExtension(Extension::UserMatrices, &InstrumentObject::userMatrices,
                            [&](auto& device) { return device.GetDeviceNameInfo(name); });
}

int CColorimeterDeviceManager::GetCurrentMatrixInfo(int& matrix) {
    return forwardExtension(Extension::UserMatrices, &InstrumentObject::userMatrices,
                            [&](auto& device) { return device.GetCurrentMatrixInfo(matrix); });
}

int CColorimeterDeviceManager::GetUserCalibModeInfo(int& mode) {
    return forwardExtension(Extension::UserMatrices, &InstrumentObject::userMatrices,
                            [&](auto& device) { return device.GetUserCalibModeInfo(mode); });
}

// With another type recorded, the vector keeps whatever the caller had in it, and the answer is
// still kManagerSuccess.
int CColorimeterDeviceManager::GetUserMatrixInfo(std::vector<CR100Matrix>& matrices) {
    return forwardExtension(Extension::UserMatrices, &InstrumentObject::userMatrices,
                            [&](auto& device) { return device.GetUserMatrixInfo(matrices); });
}

int CColorimeterDeviceManager::SetUserCalibModeInfo(int mode) {
    return forwardExtension(Extension::UserMatrices, &InstrumentObject::userMatrices,
                            [&](auto& device) { return device.SetUserCalibModeInfo(mode); });
}

// Takes a single int, not the CR100Matrix records that GetUserMatrixInfo delivers. The number is
// passed on without a range check.
int CColorimeterDeviceManager::SetUserMatrixInfo(int matrix) {
    return forwardExtension(Extension::UserMatrices, &InstrumentObject::userMatrices,
                            [&](auto& device) { return device.SetUserMatrixInfo(matrix); });
}

int CColorimeterDeviceManager::GetUserMatchInfo(std::vector<CR100Match>& matches) {
    return forwardExtension(Extension::UserMatrices, &InstrumentObject::userMatrices,
                            [&](auto& device) { return device.GetUserMatchInfo(matches); });
}

int CColorimeterDeviceManager::SetUserMatchInfo(int match) {
    return forwardExtension(Extension::UserMatrices, &InstrumentObject::userMatrices,
                            [&](auto& device) { return device.SetUserMatchInfo(match); });
}

int CColorimeterDeviceManager::GetCurrentMatchInfo(int& match) {
    return forwardExtension(Extension::UserMatrices, &InstrumentObject::userMatrices,
                            [&](auto& device) { return device.GetCurrentMatchInfo(match); });
}
