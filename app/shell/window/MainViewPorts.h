#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "shell/window/ScreenControllers.h"

namespace app::window {

// What the main view asks of the engine facade, the profile records and the
// other programs. An empty query answers the neutral value beside it.
struct MainViewPorts {
    std::function<void(bool inProgress)> peakBrightnessSetOperationState;
    std::function<bool()> isPeakBrightnessModified;        // false
    std::function<std::int64_t()> getOrbelExceptionalType;  // 0
    std::function<bool()> isCurrentMonitorSupportsDicom;    // false
    std::function<bool()> readIsAppInitInProgress;          // false
    std::function<int()> numberOfConnectedCalibrators;      // 0
    // The current monitor's calibration record exists and can be read.
    std::function<bool()> isLastCalibratedDataAvailable;  // false
    // The instrument type and date text of the last calibration.
    std::function<std::pair<std::int32_t, std::string>()> fetchLastCalibratedDate;
    std::function<std::string(std::int32_t type)> calibratorNameForType;
    // A notification to the other programs (no user info).
    std::function<void(const std::string& name)> postDistributed;
    // The set-up screen of a UI state: 1, 7, 8, 9 or 10.
    std::function<std::unique_ptr<ISetupScreenController>(std::int32_t state)> makeSetupScreen;

    // Every member by name, for the completeness check (shell/Ports.h).
    template <class Visit>
    void visitPorts(Visit&& visit) const {
        visit("peakBrightnessSetOperationState", peakBrightnessSetOperationState);
        visit("isPeakBrightnessModified", isPeakBrightnessModified);
        visit("getOrbelExceptionalType", getOrbelExceptionalType);
        visit("isCurrentMonitorSupportsDicom", isCurrentMonitorSupportsDicom);
        visit("readIsAppInitInProgress", readIsAppInitInProgress);
        visit("numberOfConnectedCalibrators", numberOfConnectedCalibrators);
        visit("isLastCalibratedDataAvailable", isLastCalibratedDataAvailable);
        visit("fetchLastCalibratedDate", fetchLastCalibratedDate);
        visit("calibratorNameForType", calibratorNameForType);
        visit("postDistributed", postDistributed);
        visit("makeSetupScreen", makeSetupScreen);
    }
};

}  // namespace app::window
