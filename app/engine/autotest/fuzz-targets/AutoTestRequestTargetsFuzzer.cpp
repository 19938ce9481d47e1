// libFuzzer entry for an automated-test request on its way to the calibration
// target: any property list read as a request, then taken as target values.
// Each value taken is one the set-up tabs could have set: the brightness,
// colour temperature, gamma, system gamma, 3D LUT and HDR options and knee
// points within their ranges, and the knee points within the count asked for.
#include <cstddef>
#include <cstdint>

#include "FuzzChecks.h"
#include "FuzzUserInfo.h"
#include "autotest/AutoTestRequestReader.h"
#include "autotest/AutoTestTargetValues.h"
#include "screens/data/TargetRanges.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace ranges = target_ranges;
    const auto request = fuzz::userInfoFromPropertyList(data, size);
    if (!request) return 0;
    const auto record = app::autotest::getObjectFromdictionary(*request);
    if (!record) return 0;
    const auto values = app::autotest::requestedValues(*record, nullptr);
    if (!values) return 0;
    fuzz::requireWithin(values->calibrationMode, 0, 4);
    fuzz::requireWithin(values->brightness, ranges::kBrightness.minimum, ranges::kBrightness.maximum);
    fuzz::requireWithin(values->colorTemp, ranges::kColorTemperature.minimum, ranges::kColorTemperature.maximum);
    fuzz::requireWithin(values->gamma, ranges::kGamma.minimum, ranges::kGamma.maximum);
    fuzz::require(ranges::isSystemGamma(values->systemGamma));
    fuzz::requireWithin(values->e3DLUTMode, ranges::k3DLUTMode.minimum, ranges::k3DLUTMode.maximum);
    fuzz::requireWithin(values->inputHDROption, ranges::kInputHDROption.minimum, ranges::kInputHDROption.maximum);
    fuzz::requireWithin(values->kneePointCount, ranges::kKneePointCount.minimum, ranges::kKneePointCount.maximum);
    for (std::size_t i = 0; i < values->kneePoints.size(); ++i) {
        const float knee = values->kneePoints[i];
        fuzz::requireWithin(knee, ranges::kKneePoint.minimum, ranges::kKneePoint.maximum);
        if (i >= static_cast<std::size_t>(values->kneePointCount) || i >= record->fKneePointList.size()) {
            fuzz::require(knee == 0.0F);
        }
    }
    return 0;
}
