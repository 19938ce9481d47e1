/*
 * Declares the i1Display3 calibrator's result codes, its overrides for reading and device control,
 * and the settings and last results that those overrides share between calls.
 */
#pragma once

#include <filesystem>

#include "platform/kits/i1d3/I1d3Types.h"
#include "devices/Display3Calibrator.h"

// X-Rite's i1Display3 ("i1Display Pro", type 9) through the i1d3 framework.
class CXRiteEyeOneDisplay3 final : public metrova::devices::Display3Calibrator {
public:
    static constexpr int kSuccess = 180;
    static constexpr int kPanelTypeRefused = 181;
    static constexpr int kNoDevice = 183;
    static constexpr int kAlreadyOpen = 186;
    // Stands for any failed diffuser read; the kit's own status is recorded but not returned.
    static constexpr int kDiffuserReadFailed = 224;
    static constexpr int kNotOpen = 225;
    static constexpr int kModeRefused = 227;
    static constexpr int kNotSupported = 229;

    explicit CXRiteEyeOneDisplay3(std::filesystem::path supportBase = "/usr/local/lib");

    int GetValue(CalibratorOutputInformation& output) override;
    int SetLEDControl(int value) override;
    int SetAmbientLightControlReg(int value) override;
    int SetMeasurementTime(float seconds) override;
    int ReadDiffuserPosition(int type, std::uint16_t* position) override;

    // The class code for a status of the i1d3 framework.
    static int mapKitStatus(int kitStatus);

private:
    void useSupportPath(const std::string& path) override;

    int m_nLedIndex = 3;
    int m_nAmbientControl = 0;
    i1d3AMBIENT m_ambientResult;
    // X, Y and Z in that order, as GetValue copies them to its output.
    double m_lastMeasurement[3] = {};
    i1d3Yxy m_measurementResult;
    int m_nKitMeasurementMode = 1;
    int m_nMeasurementParameter = 0;  // handed to the kit, never changed
    // SetMeasurementTime replaces this value, and closing the device does not reset it.
    double m_integrationTime = 1.0;
    double m_targetLcdTime = 1.0;
    int m_nLedControlMode = 0;
    // Passed to the kit with m_nLedCount on an LED change; SetLEDControl varies the control mode
    // alone.
    double m_ledDurations[2] = {7.5, 1.4};
    int m_nLedCount = 128;
};
