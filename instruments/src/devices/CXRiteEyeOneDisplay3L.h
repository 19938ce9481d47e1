#pragma once

#include <filesystem>

#include "devices/Display3Calibrator.h"

// X-Rite's i1Display3 ("i1d3L", type 10) through the i1Display3 L kit.
class CXRiteEyeOneDisplay3L final : public metrova::devices::Display3Calibrator {
public:
    static constexpr int kSuccess = 230;
    static constexpr int kPanelTypeRefused = 231;
    static constexpr int kNoDevice = 233;
    static constexpr int kAlreadyOpen = 234;
    static constexpr int kModeRefused = 235;
    static constexpr int kNotOpen = 274;
    static constexpr int kNotSupported = 278;

    explicit CXRiteEyeOneDisplay3L(std::filesystem::path supportBase = "/usr/local/lib");

    int GetValue(CalibratorOutputInformation& output) override;
    int SetLEDControl(int value) override;
    int SetAmbientLightControlReg(int value) override;
    int SetMeasurementTime(float seconds) override;
    int ReadDiffuserPosition(int type, std::uint16_t* position) override;

    // The class code for a status of the i1Display3 L kit.
    static int mapKitStatus(int kitStatus);

private:
    void useSupportPath(const std::string& path) override;
    void afterOpen() override;
    // Writes what went wrong in a kit call, with the kit's own text for the device.
    void reportKitError(const char* call, int status) const;
};
