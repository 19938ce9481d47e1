#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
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

// The figures of the last run's result, as the engine sent them, for the result placeholders.
struct RunFigures {
    std::vector<double> calibration;
    std::vector<double> validation;
    // The patch set the validation measured (1 basic, 2 ISO 12646), set with its figures.
    std::optional<std::int32_t> validationType;
};

}  // namespace app::placeholders
