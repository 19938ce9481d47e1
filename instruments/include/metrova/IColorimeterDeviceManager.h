/*
 * Gives an application a purely abstract view of the instrument manager, so that it can list
 * instruments, choose one and read it without depending on the class behind the calls. The
 * returned integer carries only the status, while data comes back through reference, pointer or
 * array parameters. Success is not one value throughout: the manager's general code is 30, while
 * the status table has 78 for a measured flicker and 506 for the spectrometer start.
 */
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "metrova/CalibratorEventInfo.h"
#include "metrova/CalibratorInformation.h"
#include "metrova/CalibratorOutputInformation.h"
#include "metrova/CalibratorRecords.h"
#include "metrova/CalibratorTypes.h"

// The instrument manager as the application sees it. The operations keep
// this order. Every operation but RegisterCalibratorDeviceMsgHandler and
// IsCalibratorConnected answers a status code (MetrovaStatusCodes.h); the
// object is released through ReleaseCalibratorHandler, never deleted.
class IColorimeterDeviceManager {
public:
    // Declaration order decides the virtual table slots under the usual C++ ABIs. Moving or
    // inserting an operation would make an application built against the earlier header call a
    // different one.
    virtual int GetCalibratorList(std::list<CalibratorInformation>& calibrators) = 0;
    virtual int InitializeDeviceManager(void* context) = 0;
    virtual int UnInitializeDeviceManager() = 0;
    virtual int SetActiveCalibrator(eCalibratorType type, CalibratorMesurementMode mode, std::intptr_t reserved,
                                    sCalibratorExtraInitValues extraValues) = 0;
    virtual int ReadCalibratorValue(CalibratorOutputInformation& output) = 0;
    virtual int MeasurePanelFreq() = 0;
    virtual int CheckAimingLights() = 0;
    virtual int GetBuiltInSensorADCValue(CalibratorOutputInformation& output) = 0;
    virtual bool IsCalibratorConnected(eCalibratorType type) = 0;
    virtual int GetCurActCalibratorInformation(CalibratorInformation& information) = 0;
    virtual int CalibrateCalibrator() = 0;
    virtual int GetCalibratorSensorArea(float& first, float& second, float& third) = 0;
    virtual int UnInitCalibrator() = 0;
    virtual int UnplugDevice() = 0;
    virtual int EnumerateCalibrator(std::list<CalibratorInformation>& calibrators) = 0;
    virtual int SetCalibratorLED(int value) = 0;
    virtual int SetAmbientLightControl(int value) = 0;
    virtual int GetAmbientLightLevel(std::string& level) = 0;
    virtual int SetCalibrationMeasurementTime(float seconds) = 0;
    virtual int GetCalibratorDiffuserPosition(eCalibratorType type, std::uint16_t& position) = 0;
    virtual void RegisterCalibratorDeviceMsgHandler(PCalibratorDeviceMsgHandler handler) = 0;
    virtual int SetBackLightPanelType(eCalibratorType type, eBackLightPanelType panelType) = 0;
    virtual int DisableCalibratorButtonEvents(eCalibratorType type) = 0;
    // The array's size is part of the contract: the CA-410 class uses the index as the channel
    // number, 0 to 99.
    virtual int GetAllChannelInfo(std::array<std::string, 100>& channels) = 0;
    virtual int GetSelectedChannelInfo(std::string& channel) = 0;
    virtual int ExecuteZeroCalibration() = 0;
    virtual int SetCalibrationChannel(std::string channel) = 0;
    virtual int GetDeviceNameInfo(std::string& name) = 0;
    virtual int GetCurrentMatrixInfo(int& matrix) = 0;
    virtual int GetUserCalibModeInfo(int& mode) = 0;
    virtual int GetUserMatrixInfo(std::vector<CR100Matrix>& matrices) = 0;
    virtual int SetUserCalibModeInfo(int mode) = 0;
    virtual int SetUserMatrixInfo(int matrix) = 0;
    virtual int GetUserMatchInfo(std::vector<CR100Match>& matches) = 0;
    virtual int SetUserMatchInfo(int match) = 0;
    virtual int GetCurrentMatchInfo(int& match) = 0;
    virtual int MoveSensorRaiseLowerInfo(T_E_SENSOR_POSITION position) = 0;
    // The array bounds are not enforced, because array parameters decay to pointers. The caller
    // provides room for nine, three and three doubles.
    virtual int GetCorrectionMatrixInfo(double matrix[3][3], double firstVector[3], double secondVector[3]) = 0;
    virtual int GetUniqueSerialNumberInfo(S_UniqueSerailNumberElement* serialNumber) = 0;
    virtual int InitializeSpectrometerSDK(int flag) = 0;

protected:
    // Protected and not virtual, so deleting through this interface does not compile and the
    // release function stays the way out.
    ~IColorimeterDeviceManager() = default;
};
