#pragma once

#include <optional>
#include <string>

namespace app::records {

// What the profile handler asks of the current monitor; the engine facade answers.
class IHandlerMonitorSource {
public:
    virtual ~IHandlerMonitorSource() = default;

    // The model name the monitor list resolves for the current supported
    // monitor, and its serial number; nothing when there is none.
    struct MonitorNames {
        std::string modelName;
        std::string serialNumber;
    };
    virtual std::optional<MonitorNames> currentMonitorNames() const = 0;

    // The current monitor model supports picture-mode selection.
    virtual bool isPictureModeMonitor() const = 0;

    // The current monitor's model name as its EDID gives it; "" when unknown.
    virtual std::string currentEdidMonitorModelName() const = 0;
};

}  // namespace app::records
