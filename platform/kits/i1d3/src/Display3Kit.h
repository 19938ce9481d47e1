#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kits/KitInstrument.h"
#include "platform/kits/i1d3/I1d3Types.h"

// The i1Display3 colorimeter behind both kits; each kit's calls forward here
// under their own names.
namespace platform::kits::i1d3 {

class Display3Kit {
public:
    // `prefix` names the operations ("i1d3", "i1d3L"); `kitName` the kit's
    // settings in the script ("i1Display3", "i1Display3L").
    Display3Kit(std::string prefix, std::string kitName, std::string toolkitVersion);

    i1d3Status initialize();
    i1d3Status destroy();
    i1d3Status toolkitVersion(char (&version)[i1d3TextSize]);
    std::int32_t numberOfDevices();
    i1d3Status deviceHandle(std::int32_t index, i1d3Handle* device);
    i1d3Status open(i1d3Handle device);
    i1d3Status close(i1d3Handle device);
    i1d3Status setSupportFilePath(i1d3Handle device, const char* path);
    i1d3Status calibrationList(i1d3Handle device, std::int32_t* count, i1d3CALIBRATION_ENTRY** list);
    i1d3Status calibration(i1d3Handle device, i1d3CALIBRATION_ENTRY* calibration);
    i1d3Status setCalibration(i1d3Handle device, const i1d3CALIBRATION_ENTRY* calibration);
    i1d3Status serialNumber(i1d3Handle device, char (&serialNumber)[i1d3TextSize]);
    i1d3Status setIntegrationTime(i1d3Handle device, double seconds);
    i1d3Status setTargetLcdTime(i1d3Handle device, double seconds);
    i1d3Status setMeasurementMode(i1d3Handle device, std::int32_t mode);
    // Measures XYZ into the device's last measurement, and into `result` (Yxy)
    // and `xyz` when they are given.
    i1d3Status measure(std::string_view operation, std::string_view arguments, i1d3Handle device, i1d3Yxy* result,
                       double* xyz = nullptr);
    i1d3Status lastMeasurement(std::string_view arguments, i1d3Handle device, double xyz[3]);
    i1d3Status measureAmbient(i1d3Handle device, i1d3AMBIENT* result);
    i1d3Status setLedControl(i1d3Handle device, std::int32_t mode, std::int32_t count, double onTime, double offTime);
    i1d3Status readDiffuserPosition(i1d3Handle device, unsigned char* position);
    i1d3Status lastError(i1d3Handle device, char* text, std::int32_t* length);

    void setCalibrationList(std::vector<i1d3CALIBRATION_ENTRY> entries);
    std::optional<i1d3CALIBRATION_ENTRY> selectedCalibration() const;

private:
    std::string name(std::string_view operation) const { return m_prefix + std::string(operation); }
    bool isOpen(i1d3Handle device) const;
    i1d3Status fail(i1d3Status status, std::string text);

    const std::string m_prefix;
    const std::string m_kitName;
    const std::string m_toolkitVersion;
    mutable std::mutex m_mutex;
    std::map<i1d3Handle, int> m_openCount;
    std::vector<i1d3CALIBRATION_ENTRY> m_entries;
    std::vector<i1d3CALIBRATION_ENTRY> m_handedOut;
    std::optional<i1d3CALIBRATION_ENTRY> m_selected;
    double m_integrationTime = 1.0;
    std::optional<KitXyz> m_lastMeasurement;
    std::string m_lastError;
};

// The one colorimeter state of each kit.
Display3Kit& kitState(Kit kit);

}  // namespace platform::kits::i1d3
