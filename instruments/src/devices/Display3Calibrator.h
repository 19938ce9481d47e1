#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "metrova/ICalibrator.h"
#include "platform/kits/i1d3/I1d3Types.h"
#include "devices/KitErrorTable.h"

namespace metrova::devices {

// The calls both i1Display3 kits offer under their own names.
struct Display3KitCalls {
    i1d3Status (*initialize)();
    i1d3Status (*destroy)();
    i1d3Status (*getToolkitVersion)(char (&version)[i1d3TextSize]);
    std::int32_t (*getNumberOfDevices)();
    i1d3Status (*getDeviceHandle)(std::int32_t index, i1d3Handle* device);
    i1d3Status (*deviceOpen)(i1d3Handle device);
    i1d3Status (*deviceClose)(i1d3Handle device);
    i1d3Status (*getCalibrationList)(i1d3Handle device, std::int32_t* count, i1d3CALIBRATION_ENTRY** list);
    i1d3Status (*getCalibration)(i1d3Handle device, i1d3CALIBRATION_ENTRY* calibration);
    i1d3Status (*setCalibration)(i1d3Handle device, const i1d3CALIBRATION_ENTRY* calibration);
    i1d3Status (*getSerialNumber)(i1d3Handle device, char (&serialNumber)[i1d3TextSize]);
};

struct Display3Codes {
    int success;
    int notOpen;
    int alreadyOpen;
    int noDevice;
    int modeRefused;
    int notSupported;
    int panelTypeRefused;
};

struct Display3Profile {
    Display3KitCalls kit;
    Display3Codes codes;
    KitErrorTable kitErrors;
    eCalibratorType panelType;  // the type whose panel technology the class takes
};

// What the two i1Display3 classes share: opening the colorimeter, its
// calibration names and the calibration chosen by the panel's technology.
class Display3Calibrator : public ICalibrator {
public:
    // The support-file folder is `supportBase` + "/i1d3SupportFiles/".
    Display3Calibrator(const Display3Profile& profile, std::filesystem::path supportBase);
    ~Display3Calibrator() override;
    Display3Calibrator(const Display3Calibrator&) = delete;
    Display3Calibrator& operator=(const Display3Calibrator&) = delete;

    int InitCalibrator(eCalibratorType type, CalibratorMesurementMode mode, CColorimeterDeviceManager* eventSink,
                       sCalibratorExtraInitValues extraValues) override;
    int GetDeviceInformation(CalibratorInformation& information) override;
    int IsActive() override;
    int UnInitCalibrator() override;
    int CalibrateCalibrator() override;
    int ReservedOperation() override;
    int ReadAmbientLightLevel(std::string& level) override;
    int SetBackLightPanelType(eCalibratorType type, eBackLightPanelType panelType) override;
    int DisableButtonEvents(eCalibratorType type) override;

    // One name per entry of the kit's calibration list, as built at the last open.
    const std::vector<std::string>& calibrationNames() const { return m_calibrationNames; }
    bool isCalibrationSelected() const { return m_bCalibrationSelected; }

protected:
    // The support path is handed to the kit, or only built and logged.
    virtual void useSupportPath(const std::string& path) = 0;
    virtual void afterOpen() {}

    int openOr(int code) const { return m_bOpen ? code : m_profile.codes.notOpen; }
    int mapped(int kitStatus) const { return m_profile.kitErrors.map(kitStatus); }
    const Display3Profile& profile() const { return m_profile; }
    bool isOpen() const { return m_bOpen; }
    CalibratorMesurementMode mode() const { return m_eMode; }
    void setMode(CalibratorMesurementMode mode) { m_eMode = mode; }
    i1d3Handle device() const { return m_hDevice; }
    void recordStatus(int status) { m_nLastStatus = status; }
    const std::string& supportPath() const { return m_strSupportPath; }

private:
    void buildCalibrationNames();
    int failOpen(int kitStatus);

    const Display3Profile& m_profile;
    const std::filesystem::path m_supportBase;
    CalibratorInformation m_information;
    bool m_bOpen = false;
    CalibratorMesurementMode m_eMode = e_MODE_DEFAULT;
    eCalibratorType m_eType = e_CALIBRATOR_NONE;
    bool m_bCalibrationSelected = false;
    i1d3Handle m_hDevice = 0;
    int m_nLastStatus = 0;
    std::vector<std::string> m_calibrationNames;
    std::string m_strSupportPath;
    int m_nTechnologyIndex = 0;
};

}  // namespace metrova::devices
