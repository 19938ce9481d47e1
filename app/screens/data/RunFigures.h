#pragma once

#include <vector>

namespace app::screens {

// The figures of the last calibration's result, as the engine sent them. A
// validation's result is the decoded record the hub holds.
struct RunFigures {
    std::vector<double> calibration;
};

}  // namespace app::screens
