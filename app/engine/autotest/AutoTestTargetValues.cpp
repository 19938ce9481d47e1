/*
 * Checks a request record against the ranges of the set-up tabs and gathers the accepted numbers
 * in a RequestedValues. The fields are taken one after another and the first that fails ends the
 * check, so `why` names a single fault. The tab name becomes a mode number by its place in a
 * table, and the gamma, which arrives as text, goes through floatOfText before its range is
 * checked.
 */
#include "autotest/AutoTestTargetValues.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string_view>
#include <system_error>

#include "screens/data/TargetRanges.h"

namespace app::autotest {
namespace {

namespace ranges = target_ranges;

// The position in kCalibrationKinds is the mode number: "DICOM" gives 1 and "HDR" gives 4, so
// reordering that table changes the modes. The match is exact, so "hdr" gives nothing, while
// "None" is accepted as 0.
std::optional<std::int32_t> calibrationModeOf(const std::optional<std::string>& tab) {
    if (!tab) return std::nullopt;
    const auto found = std::find(std::begin(kCalibrationKinds), std::end(kCalibrationKinds), *tab);
    if (found == std::end(kCalibrationKinds)) return std::nullopt;
    return static_cast<std::int32_t>(found - std::begin(kCalibrationKinds));
}

// Typed as the caller's result so that a failed check can return it directly. A knee of 120.0 is
// reported as 120.000000, since std::to_string writes six decimals.
template <class T>
std::optional<RequestedValues> outside(std::string* why, const char* what, T value) {
    if (why) *why = std::string(what) + " of " + std::to_string(value) + " is outside what the set-up tabs take";
    return std::nullopt;
}

}  // namespace

std::optional<RequestedValues> requestedValues(const AutoTestCompleteCalibrationData& request, std::string* why) {
    RequestedValues values;
    const std::optional<std::int32_t> mode = calibrationModeOf(request.tab);
    if (!mode) {
        if (why) *why = "the tab \"" + request.tab.value_or("") + "\" names no calibration kind";
        return std::nullopt;
    }
    values.calibrationMode = *mode;
    if (!ranges::kBrightness.contains(request.targetBrightness)) {
        return outside(why, "a target brightness", request.targetBrightness);
    }
    values.brightness = request.targetBrightness;
    if (!ranges::kColorTemperature.contains(request.targetColorTemperature)) {
        return outside(why, "a colour temperature", request.targetColorTemperature);
    }
    values.colorTemp = request.targetColorTemperature;
    // A missing gamma is read as empty text, which floatOfText refuses, so a request has to carry
    // one.
    const std::optional<float> gamma = floatOfText(request.targetGamma.value_or(""));
    if (!gamma || !ranges::kGamma.contains(*gamma)) {
        if (why) *why = "the gamma \"" + request.targetGamma.value_or("") + "\" is no number the gamma slider takes";
        return std::nullopt;
    }
    values.gamma = *gamma;
    if (!ranges::isSystemGamma(request.fSystemGamma)) return outside(why, "a system gamma", request.fSystemGamma);
    values.systemGamma = request.fSystemGamma;
    if (!ranges::k3DLUTMode.contains(request.e3DLUToption)) return outside(why, "a 3D LUT option", request.e3DLUToption);
    values.e3DLUTMode = request.e3DLUToption;
    if (!ranges::kInputHDROption.contains(request.eInputHDROption)) {
        return outside(why, "an HDR option", request.eInputHDROption);
    }
    values.inputHDROption = request.eInputHDROption;

    if (!ranges::kKneePointCount.contains(request.nNumberofKneePoints)) {
        return outside(why, "a knee-point count", request.nNumberofKneePoints);
    }
    const auto& knees = request.fKneePointList;
    if (knees.size() > kRequestKneePoints) return outside(why, "a knee-point list of length", knees.size());
    // Entries past the count are still checked but not stored: with a count of 2 and a list of 4,
    // the last two can refuse the request yet never reach kneePoints.
    for (std::size_t i = 0; i < knees.size(); ++i) {
        const double knee = knees[i].toReal(std::nan(""));
        // Written as a negated "inside" test because comparisons with NaN are false; a NaN knee is
        // therefore refused.
        if (!(knee >= ranges::kKneePoint.minimum && knee <= ranges::kKneePoint.maximum)) {
            return outside(why, "a knee point", knee);
        }
        if (i < static_cast<std::size_t>(request.nNumberofKneePoints)) values.kneePoints[i] = static_cast<float>(knee);
    }
    values.kneePointCount = request.nNumberofKneePoints;
    return values;
}

// std::from_chars skips no blanks and takes no leading plus, so both are cut off first: " +2.2" is
// parsed as "2.2".
std::optional<float> floatOfText(const std::string& text) {
    constexpr std::string_view kBlanks = " \t\n";
    std::string_view number(text);
    // For a text of blanks alone the search gives npos, which min cuts to the full size. The next
    // line then finds npos again, and adding 1 wraps it to 0, so nothing more is removed.
    number.remove_prefix(std::min(number.size(), number.find_first_not_of(kBlanks)));
    number.remove_suffix(number.size() - (number.find_last_not_of(kBlanks) + 1));
    if (!number.empty() && number.front() == '+') number.remove_prefix(1);
    float value = 0.0F;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    // Parsing must end at the last character, which refuses "2.2abc"; from_chars itself accepts
    // "inf" and "nan", hence the finite check.
    if (number.empty() || result.ec != std::errc() || result.ptr != number.data() + number.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace app::autotest
