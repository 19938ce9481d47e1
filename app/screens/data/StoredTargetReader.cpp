/*
 * Rebuilds a target from a dictionary that may hold missing, mistyped or out-of-range entries, and
 * tells whether a single stored value would be accepted. Fields such as brightness go through
 * readIn, which looks the key up and applies integerIn, realIn or floatIn; a refused value comes
 * back empty and readIn turns it into 0. Codes such as the gamut or picture mode go through
 * readInteger, which clamps to 32 bits and checks no range. The calibration mode must be read
 * before the mode-specific keys, since it decides which of them are looked at.
 */
#include "screens/data/StoredTargetReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "screens/data/CalibrationDataKeys.h"
#include "screens/data/TargetRanges.h"
#include "platform/NumericConversion.h"

namespace keys = calibration_data_keys;
namespace ranges = target_ranges;

namespace {

constexpr std::int32_t k3DLUTCalibrationMode = 3;
constexpr std::int32_t kHDRCalibrationMode = 4;

// The pointer refers into the dictionary and lasts only as long as its entry; null stands for a
// missing key.
const platform::Value* find(const platform::UserInfo& dictionary, const char* key) {
    const auto entry = dictionary.find(key);
    return entry == dictionary.end() ? nullptr : &entry->second;
}

// A stored number as a 32-bit integer: reals are truncated, out-of-range values clamped.
std::int32_t readInteger(const platform::UserInfo& dictionary, const char* key) {
    const platform::Value* value = find(dictionary, key);
    if (value == nullptr) return 0;
    if (value->isReal()) return platform::truncateClamped<std::int32_t>(value->toReal()).value_or(0);
    // Clamped while still 64 bits wide: 3000000000 becomes 2147483647, where a bare cast would
    // give another number.
    const std::int64_t integer = value->toInteger();
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(integer, INT32_MIN, INT32_MAX));
}

// A stored real that is no finite number reads as 0.
double finiteReal(const platform::Value& value) {
    const double real = value.toReal();
    return std::isfinite(real) ? real : 0.0;
}

double readReal(const platform::UserInfo& dictionary, const char* key) {
    const platform::Value* value = find(dictionary, key);
    return value == nullptr ? 0.0 : finiteReal(*value);
}

// A stored number as the target holds it when it is one the set-up tabs take;
// nothing for one outside their range, or no finite number.
std::optional<std::int32_t> integerIn(const platform::Value& value, ranges::Range<std::int32_t> range) {
    if (!value.isNumber()) return std::nullopt;
    // Truncation comes before the range test, so a brightness of 1000.7 is taken as 1000 and 39.9
    // is refused as 39.
    const double number = value.isReal() ? std::trunc(value.toReal()) : static_cast<double>(value.toInteger());
    // Written as a negated test so that NaN, for which both comparisons are false, is refused;
    // passing it also keeps the cast below well defined.
    if (!(number >= range.minimum && number <= range.maximum)) return std::nullopt;
    return static_cast<std::int32_t>(number);
}

std::optional<double> realIn(const platform::Value& value, ranges::Range<double> range) {
    const double real = finiteReal(value);
    if (!value.isNumber() || !range.contains(real)) return std::nullopt;
    return real;
}

// Compared as the float the target holds, so the ranges' float edges are taken.
std::optional<float> floatIn(const platform::Value& value, bool (*isTaken)(float)) {
    const double real = value.toReal(std::nan(""));
    constexpr double kFar = 1e6;  // beyond every range, within the float's
    // Negated so that a NaN is refused as well as a number too large; the cast to float is
    // undefined for values beyond the float's range.
    if (!(std::fabs(real) <= kFar)) return std::nullopt;
    const auto narrowed = static_cast<float>(real);
    // A stored 3.4 narrows to 3.4F, exactly the upper edge of kGamma, and is taken.
    if (!isTaken(narrowed)) return std::nullopt;
    return narrowed;
}

bool isGamma(float value) { return ranges::kGamma.contains(value); }
bool isKneePoint(float value) { return ranges::kKneePoint.contains(value); }

// Reads one key through a checker and gives the zero of the checker's own number type both for a
// missing key and for a refused value. Refused means zero, not the nearest edge: a stored
// brightness of 1200 gives 0, not 1000.
template <class Read, class... Limits>
auto readIn(const platform::UserInfo& dictionary, const char* key, Read read, Limits... limits) {
    const platform::Value* value = find(dictionary, key);
    using Number = typename decltype(read(platform::Value(), limits...))::value_type;
    return value == nullptr ? Number{} : read(*value, limits...).value_or(Number{});
}

bool readBool(const platform::UserInfo& dictionary, const char* key) {
    const platform::Value* value = find(dictionary, key);
    if (value == nullptr) return false;
    // A fraction counts as true: 0.5 is non-zero, where truncating it first would give false.
    if (value->isReal()) return value->toReal() != 0.0;
    return value->toBool();
}

void readKneePoints(const platform::UserInfo& dictionary, MainViewData& target) {
    // The count is clamped before it limits the loop, so a negative one cannot turn into a huge
    // size_t.
    target.iNoOfKneePoints = std::clamp(readInteger(dictionary, keys::kKneePointCount), 0,
                                        MainViewData::kMaximumKneePoints);
    const platform::Value* list = find(dictionary, keys::kKneePoints);
    if (list == nullptr || !list->isArray()) return;
    const auto& entries = list->toArray();
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(target.iNoOfKneePoints),
                                                    entries.size());
    // A refused entry is held as 0 at its own index, so later knee points keep their places.
    for (std::size_t i = 0; i < count; ++i) target.fKneePoints[i] = floatIn(entries[i], isKneePoint).value_or(0.0F);
}

}  // namespace

MainViewData readStoredTarget(const platform::UserInfo& dictionary) {
    // iGammaOption, i3DLUTTargetOption and dTargetBlackBrightness are not read here and stay at
    // the record's 0.
    MainViewData target;
    target.brightness = readIn(dictionary, keys::kBrightness, integerIn, ranges::kBrightness);
    target.colorTemp = readIn(dictionary, keys::kColorTemp, integerIn, ranges::kColorTemperature);
    target.colorGamut = readInteger(dictionary, keys::kColorGamut);
    target.colorSpace = readInteger(dictionary, keys::kColorSpace);
    target.gamma = readIn(dictionary, keys::kGamma, floatIn, isGamma);
    target.calibratorInfo = readInteger(dictionary, keys::kCalibratorInfo);
    target.calibrationMode = readInteger(dictionary, keys::kCalibrationMode);
    target.bDrawCIE = readBool(dictionary, keys::kDrawCIE);
    target.bDrawWhitePoint = readBool(dictionary, keys::kDrawWhitePoint);
    const auto chromaticity = [&dictionary](const char* key) {
        return readIn(dictionary, key, realIn, ranges::kChromaticity);
    };
    target.whitePoint = {chromaticity(keys::kWhitePointX), chromaticity(keys::kWhitePointY)};
    target.targetCoords = {chromaticity(keys::kRedX),   chromaticity(keys::kRedY),  chromaticity(keys::kGreenX),
                           chromaticity(keys::kGreenY), chromaticity(keys::kBlueX), chromaticity(keys::kBlueY)};
    target.PictureMode = readInteger(dictionary, keys::kPictureMode);
    // Only the tabs that edit them store these: absent keys leave them off.
    target.dManualWhitepointX = chromaticity(keys::kManualWhitePointX);
    target.dManualWhitepointY = chromaticity(keys::kManualWhitePointY);
    // The flag has no key of its own; one non-zero coordinate is enough to turn it on, and a pair
    // of zeros is how an inactive manual point is stored.
    target.bManualWhitePoint = target.dManualWhitepointX != 0.0 || target.dManualWhitepointY != 0.0;
    target.dWhiteContrastRatio = readReal(dictionary, keys::kWhiteContrastRatio);
    target.bContrastRatioSelected = target.dWhiteContrastRatio > 0.0;

    // Keys of another mode are ignored even when present, so a standard target keeps its 3D LUT
    // and HDR fields at 0.
    if (target.calibrationMode == k3DLUTCalibrationMode) {
        target.E_3DLUTMode = readIn(dictionary, keys::k3DLUTMode, integerIn, ranges::k3DLUTMode);
    } else if (target.calibrationMode == kHDRCalibrationMode) {
        target.iInputHDROption = readIn(dictionary, keys::kInputHDROption, integerIn, ranges::kInputHDROption);
        target.iPeakBrightnessOption = readIn(dictionary, keys::kPeakBrightness, integerIn, ranges::kPeakBrightnessOption);
        target.fSystemGamma = readIn(dictionary, keys::kSystemGamma, floatIn, ranges::isSystemGamma);
        readKneePoints(dictionary, target);
    }
    return target;
}

bool isStoredTargetValueTaken(const char* key, const platform::Value& value) {
    // As a string_view the key is compared by its text; two char pointers would be compared by
    // address.
    const std::string_view name(key);
    if (name == keys::kBrightness) return integerIn(value, ranges::kBrightness).has_value();
    if (name == keys::kColorTemp) return integerIn(value, ranges::kColorTemperature).has_value();
    if (name == keys::kGamma) return floatIn(value, isGamma).has_value();
    if (name == keys::kInputHDROption) return integerIn(value, ranges::kInputHDROption).has_value();
    for (const char* coordinate : {keys::kWhitePointX, keys::kWhitePointY, keys::kRedX, keys::kRedY, keys::kGreenX,
                                   keys::kGreenY, keys::kBlueX, keys::kBlueY}) {
        if (name == coordinate) return realIn(value, ranges::kChromaticity).has_value();
    }
    // Reached by keys without a test above, which need just an integer or a finite real, whatever
    // its size.
    return value.isInteger() || (value.isReal() && std::isfinite(value.toReal()));
}
