#pragma once

#include <functional>
#include <string>

namespace app::autotest {

// What the automated-test protocol asks of the engine facade, its application
// manager and its instrument list. The program wires them; tests give fakes.
// The engine's start state and the same-kind instrument check come through the hub.
struct AutoTestEnginePorts {
    // A calibration or validation runs.
    std::function<bool()> isCalibrationInProgress;
    // The application manager's white point of a colour temperature: its result code, 0 for success.
    std::function<int(float kelvin, double* x, double* y)> whitePointFromCct;
    std::function<bool()> isHDRSupportedMonitor;
    // An attached instrument has this type.
    std::function<bool(int calibratorType)> isRequestedCalibratorConnected;
    // Selects the instrument of this display name: 0 on success.
    std::function<int(const std::string& displayName)> setSelectedCalibrator;

    // Every member by name, for the completeness check (shell/Ports.h).
    template <class Visit>
    void visitPorts(Visit&& visit) const {
        visit("isCalibrationInProgress", isCalibrationInProgress);
        visit("whitePointFromCct", whitePointFromCct);
        visit("isHDRSupportedMonitor", isHDRSupportedMonitor);
        visit("isRequestedCalibratorConnected", isRequestedCalibratorConnected);
        visit("setSelectedCalibrator", setSelectedCalibrator);
    }
};

}  // namespace app::autotest
