#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "autotest/AutoTestCompleteCalibrationData.h"

namespace app::autotest {

// The calibration kinds a request's `tab` names, in the order of their mode numbers.
inline constexpr const char* kCalibrationKinds[] = {"None", "DICOM", "1D LUT", "3D LUT", "HDR"};
inline constexpr std::size_t kRequestKneePoints = 10;

// The numbers a request asks of the calibration target, as the target holds them.
struct RequestedValues {
    std::int32_t calibrationMode = 0;
    std::int32_t brightness = 0;
    std::int32_t colorTemp = 0;
    float gamma = 0.0F;
    float systemGamma = 0.0F;
    std::int32_t e3DLUTMode = 0;
    std::int32_t inputHDROption = 0;  // as requested, before the model's mapping
    std::int32_t kneePointCount = 0;
    std::array<float, kRequestKneePoints> kneePoints{};  // the first `kneePointCount` of the list, at most
};

// Nothing, with the reason, when `tab` names none of the five kinds or a value
// lies outside what the set-up tabs take (screens/data/TargetRanges.h): a
// brightness, colour temperature, knee count, 3D LUT or HDR option that is no
// whole number of the tab's range or table, a gamma text that is not wholly a
// number of the gamma slider's range, a system gamma the HLG pop-up does not
// offer, a knee list longer than ten or with a point outside 0 to 100 %.
std::optional<RequestedValues> requestedValues(const AutoTestCompleteCalibrationData& request, std::string* why);

// The number a whole text spells as a float, blanks around it allowed; nothing
// for a text that is no finite number or holds more ("2.2abc", "", "nan",
// "inf", a number beyond the float range).
std::optional<float> floatOfText(const std::string& text);

}  // namespace app::autotest
