#pragma once

#include <cstdint>
#include <string>

#include "metrova/CalibratorInformation.h"
#include "metrova/CalibratorOutputInformation.h"
#include "metrova/CalibratorRecords.h"
#include "metrova/CalibratorTypes.h"

class CColorimeterDeviceManager;

// The common interface of every instrument class. Each operation answers a
// status code from the class's own block; the manager maps the class's
// success to its own.
class ICalibrator {
public:
    virtual ~ICalibrator() = default;

    virtual int InitCalibrator(eCalibratorType type, CalibratorMesurementMode mode,
                               CColorimeterDeviceManager* eventSink, sCalibratorExtraInitValues extraValues) = 0;
    virtual int GetDeviceInformation(CalibratorInformation& information) = 0;
    virtual int GetValue(CalibratorOutputInformation& output) = 0;
    virtual int IsActive() = 0;
    virtual int UnInitCalibrator() = 0;
    virtual int CalibrateCalibrator() = 0;
    virtual int ReservedOperation() = 0;
    virtual int SetLEDControl(int value) = 0;
    virtual int SetAmbientLightControlReg(int value) = 0;
    virtual int ReadAmbientLightLevel(std::string& level) = 0;
    virtual int SetMeasurementTime(float seconds) = 0;
    virtual int ReadDiffuserPosition(int type, std::uint16_t* position) = 0;
    virtual int SetBackLightPanelType(eCalibratorType type, eBackLightPanelType panelType) = 0;
    virtual int DisableButtonEvents(eCalibratorType type) = 0;
};
