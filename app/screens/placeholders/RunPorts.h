#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "screens/data/MainViewData.h"

namespace app::placeholders {

// How the run placeholders start and stop the engine's runs (through the
// engine facade); each start answers the application manager's code, 0 for started.
struct RunPorts {
    std::function<int(const MainViewData& target)> startCalibration;
    std::function<int(const MainViewData& target)> startValidation;
    std::function<void()> cancelCalibration;
    std::function<void()> cancelValidation;
    // The run ended with its result or a failure.
    std::function<void()> runEnded;
};

// The figures of the last calibration's result, as the engine sent them. A
// validation's result is the decoded record the hub holds.
struct RunFigures {
    std::vector<double> calibration;
};

}  // namespace app::placeholders
