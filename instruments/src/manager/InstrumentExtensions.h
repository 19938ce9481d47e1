#pragma once

#include <array>
#include <string>
#include <vector>

#include "metrova/CalibratorOutputInformation.h"
#include "metrova/CalibratorRecords.h"
#include "metrova/CalibratorTypes.h"

// Operations that only some instrument classes offer beyond ICalibrator. The
// manager reaches them through the pointers its factory hands over with the
// object, for the types whose row offers them.
namespace metrova::manager {

class IMemoryChannelOperations {
public:
    virtual int GetAllChannelInfo(std::array<std::string, 100>& channels) = 0;
    virtual int GetSelectedChannelInfo(std::string& channel) = 0;
    virtual int ExecuteZeroCalibration() = 0;
    virtual int SetCalibrationChannel(std::string channel) = 0;

protected:
    ~IMemoryChannelOperations() = default;
};

class IUserMatrixOperations {
public:
    virtual int GetDeviceNameInfo(std::string& name) = 0;
    virtual int GetCurrentMatrixInfo(int& matrix) = 0;
    virtual int GetUserCalibModeInfo(int& mode) = 0;
    virtual int GetUserMatrixInfo(std::vector<CR100Matrix>& matrices) = 0;
    virtual int SetUserCalibModeInfo(int mode) = 0;
    virtual int SetUserMatrixInfo(int matrix) = 0;
    virtual int GetUserMatchInfo(std::vector<CR100Match>& matches) = 0;
    virtual int SetUserMatchInfo(int match) = 0;
    virtual int GetCurrentMatchInfo(int& match) = 0;

protected:
    ~IUserMatrixOperations() = default;
};

class IBuiltInSensorOperations {
public:
    virtual int GetBuiltInSensorADCValue(CalibratorOutputInformation& output) = 0;
    virtual int MoveSensorRaiseLowerInfo(T_E_SENSOR_POSITION position) = 0;
    virtual int GetCorrectionMatrixInfo(double matrix[3][3], double firstVector[3], double secondVector[3]) = 0;
    virtual int GetUniqueSerialNumberInfo(S_UniqueSerailNumberElement* serialNumber) = 0;

protected:
    ~IBuiltInSensorOperations() = default;
};

class ISpectrometerOperations {
public:
    // 0 starts the spectrometer kit, any other value closes it.
    virtual int StartOrStopKit(int flag) = 0;
    virtual int GetFPSFreq() = 0;

protected:
    ~ISpectrometerOperations() = default;
};

class IAimingLightCheck {
public:
    virtual int CheckAimingLights() = 0;

protected:
    ~IAimingLightCheck() = default;
};

}  // namespace metrova::manager
