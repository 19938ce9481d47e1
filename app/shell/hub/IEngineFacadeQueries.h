#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the hub reads of the engine facade and the application delegate.
class IEngineFacadeQueries {
public:
    virtual ~IEngineFacadeQueries() = default;

    // The connected monitor's model name ("Unknown" for an unrecognised one);
    // nothing while the facade has no monitor manager.
    virtual std::optional<std::string> currentMonitorModelName() const = 0;
    // 0xFFFFFFFF without a supported monitor.
    virtual std::uint32_t currentDisplayId() const = 0;
    virtual bool is3DLUTSupportedMonitor() const = 0;
    // The raw peak-brightness value the monitor reports for a picture mode; 0 when it cannot say.
    virtual std::uint16_t peakBrightness(std::int32_t pictureMode) const = 0;
    virtual bool isSameKindOfCalibratorAttached() const = 0;
    // 1 once the engine has started.
    virtual std::int32_t initializationStatus() const = 0;

    // A picture-mode change follows a successful calibration or validation,
    // and the menu type the application delegate saved to return to then.
    virtual bool isPictureModeChangeOnCalibrationSuccess() const = 0;
    virtual bool isPictureModeChangeOnValidationSuccess() const = 0;
    virtual std::int64_t menuTypeSavedForPictureModeChange() const = 0;
};
