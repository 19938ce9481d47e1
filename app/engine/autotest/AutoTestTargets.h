#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "autotest/AutoTestCompleteCalibrationData.h"
#include "autotest/AutoTestEnginePorts.h"
#include "autotest/AutoTestTargetValues.h"
#include "screens/data/MainViewData.h"

class UIManager;

namespace app::autotest {

struct AutoTestTarget {
    std::int32_t calibrationMode = 0;
    MainViewData target;
    float whitePointX = 0.0F;
    float whitePointY = 0.0F;
};

// The calibration target a request asks for; the instrument is left to the
// caller. Nothing, with the reason, when the request's values are none a tab
// could have set (requestedValues), the white point of the colour temperature
// could not be found, or the request's own primaries (taken for a gamut
// without standard ones) lie outside 0 to 1. Changes nothing outside its result.
std::optional<AutoTestTarget> makeAutoTestTarget(const AutoTestCompleteCalibrationData& request, const UIManager& hub,
                                                 const AutoTestEnginePorts& engine, std::string* why);

}  // namespace app::autotest
