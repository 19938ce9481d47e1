#pragma once

#include <string_view>

namespace app::models {

// The models whose built-in sensor the run screens show with the second
// sensor picture ("1Calibration_pell_bg2"): exact, case-sensitive names.
bool usesSecondSensorPicture(std::string_view modelName);

}  // namespace app::models
