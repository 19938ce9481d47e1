#pragma once

#include <functional>
#include <mutex>

#include "metrova/IColorimeterDeviceManager.h"
#include "manager/InstrumentTable.h"

// The process-wide instrument manager: selects, opens, reads and closes one
// instrument at a time through the instrument table, maps each class's
// success to 30, and forwards instrument events to the application.
class CColorimeterDeviceManager final : public IColorimeterDeviceManager {
public:
    CColorimeterDeviceManager();
    explicit CColorimeterDeviceManager(metrova::manager::InstrumentTable table);
    virtual ~CColorimeterDeviceManager();
    CColorimeterDeviceManager(const CColorimeterDeviceManager&) = delete;
    CColorimeterDeviceManager& operator=(const CColorimeterDeviceManager&) = delete;

    int GetCalibratorList(std::list<CalibratorInformation>& calibrators) override;
    int InitializeDeviceManager(void* context) override;
    int UnInitializeDeviceManager() override;
    int SetActiveCalibrator(eCalibratorType type, CalibratorMesurementMode mode, std::intptr_t reserved,
                            sCalibratorExtraInitValues extraValues) override;
    int ReadCalibratorValue(CalibratorOutputInformation& output) override;
    int MeasurePanelFreq() override;
    int CheckAimingLights() override;
    int GetBuiltInSensorADCValue(CalibratorOutputInformation& output) override;
    bool IsCalibratorConnected(eCalibratorType type) override;
    int GetCurActCalibratorInformation(CalibratorInformation& information) override;
    int CalibrateCalibrator() override;
    int GetCalibratorSensorArea(float& first, float& second, float& third) override;
    int UnInitCalibrator() override;
    int UnplugDevice() override;
    int EnumerateCalibrator(std::list<CalibratorInformation>& calibrators) override;
    int SetCalibratorLED(int value) override;
    int SetAmbientLightControl(int value) override;
    int GetAmbientLightLevel(std::string& level) override;
    int SetCalibrationMeasurementTime(float seconds) override;
    int GetCalibratorDiffuserPosition(eCalibratorType type, std::uint16_t& position) override;
    void RegisterCalibratorDeviceMsgHandler(PCalibratorDeviceMsgHandler handler) override;
    int SetBackLightPanelType(eCalibratorType type, eBackLightPanelType panelType) override;
    int DisableCalibratorButtonEvents(eCalibratorType type) override;
    int GetAllChannelInfo(std::array<std::string, 100>& channels) override;
    int GetSelectedChannelInfo(std::string& channel) override;
    int ExecuteZeroCalibration() override;
    int SetCalibrationChannel(std::string channel) override;
    int GetDeviceNameInfo(std::string& name) override;
    int GetCurrentMatrixInfo(int& matrix) override;
    int GetUserCalibModeInfo(int& mode) override;
    int GetUserMatrixInfo(std::vector<CR100Matrix>& matrices) override;
    int SetUserCalibModeInfo(int mode) override;
    int SetUserMatrixInfo(int matrix) override;
    int GetUserMatchInfo(std::vector<CR100Match>& matches) override;
    int SetUserMatchInfo(int match) override;
    int GetCurrentMatchInfo(int& match) override;
    int MoveSensorRaiseLowerInfo(T_E_SENSOR_POSITION position) override;
    int GetCorrectionMatrixInfo(double matrix[3][3], double firstVector[3], double secondVector[3]) override;
    int GetUniqueSerialNumberInfo(S_UniqueSerailNumberElement* serialNumber) override;
    int InitializeSpectrometerSDK(int flag) override;

    // Called by instrument classes, on whatever thread they receive the event.
    void OnCalibratorDeviceMessage(const S_CALIBRATOR_EVENT_INFO* event);

    eCalibratorType activeCalibratorType() const { return m_eActiveCalibratorType; }
    CalibratorMesurementMode measurementMode() const { return m_eMeasurementMode; }

private:
    using InstrumentRow = metrova::manager::InstrumentRow;
    using InstrumentObject = metrova::manager::InstrumentObject;
    using Operation = metrova::manager::Operation;
    using Extension = metrova::manager::Extension;

    InstrumentObject& slotFor(const InstrumentRow& row);
    const InstrumentRow* recordedRow() const;
    void closeCurrentInstrument(const InstrumentRow* requested);
    bool initialiseWithAttempts(const InstrumentRow& row, InstrumentObject& object, CalibratorMesurementMode mode,
                                const sCalibratorExtraInitValues& extraValues);
    void destroyAfterClose(const InstrumentRow& row);

    // Runs `call` on the recorded type's object and maps its answer; answers
    // 33 or 36 when it cannot run, 30 when there is no object (a reading
    // answers the row's failed-read code or 39 instead: nothing was read).
    int forwardToRecorded(Operation operation, const std::function<int(ICalibrator&)>& call);
    // As above for the object of `row`, chosen by a type the caller names.
    int forwardToObjectOf(const InstrumentRow& row, Operation operation,
                          const std::function<int(ICalibrator&)>& call);
    // Runs an extra operation of the recorded type: 30 when the type does not
    // offer `extension` or has no object.
    // Defined where it is used, in CColorimeterDeviceManagerExtensions.cpp.
    template <class Interface, class Call>
    int forwardExtension(Extension extension, Interface* InstrumentObject::*member, Call&& call);

    metrova::manager::InstrumentTable m_table;
    std::list<CalibratorInformation> m_lstCalibratorInformation;
    eCalibratorType m_eActiveCalibratorType = e_CALIBRATOR_NONE;
    CalibratorMesurementMode m_eMeasurementMode = e_MODE_DEFAULT;
    InstrumentObject m_pActiveCalibrator;
    InstrumentObject m_pEyeOneDisplay3;
    bool m_bInitialised = false;

    mutable std::mutex m_eventMutex;  // the handler and context, read on instrument threads
    PCalibratorDeviceMsgHandler m_pfnDeviceMsgHandler = nullptr;
    void* m_pDeviceMsgContext = nullptr;
};
