#include "screens/data/StoredTargetReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "screens/data/CalibrationDataKeys.h"
#include "platform/NumericConversion.h"

namespace keys = calibration_data_keys;

namespace {

constexpr std::int32_t k3DLUTCalibrationMode = 3;
constexpr std::int32_t kHDRCalibrationMode = 4;

const platform::Value* find(const platform::UserInfo& dictionary, const char* key) {
    const auto entry = dictionary.find(key);
    return entry == dictionary.end() ? nullptr : &entry->second;
}

// A stored number as a 32-bit integer: reals are truncated, out-of-range values clamped.
std::int32_t readInteger(const platform::UserInfo& dictionary, const char* key) {
    const platform::Value* value = find(dictionary, key);
    if (value == nullptr) return 0;
    if (value->isReal()) return platform::truncateClamped<std::int32_t>(value->toReal()).value_or(0);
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

// As readReal, beyond the float range clamped to it.
float toFloat(const platform::Value& value) {
    return platform::narrowClamped(finiteReal(value)).value_or(0.0F);
}

float readFloat(const platform::UserInfo& dictionary, const char* key) {
    const platform::Value* value = find(dictionary, key);
    return value == nullptr ? 0.0F : toFloat(*value);
}

bool readBool(const platform::UserInfo& dictionary, const char* key) {
    const platform::Value* value = find(dictionary, key);
    if (value == nullptr) return false;
    if (value->isReal()) return value->toReal() != 0.0;
    return value->toBool();
}

void readKneePoints(const platform::UserInfo& dictionary, MainViewData& target) {
    target.iNoOfKneePoints = std::clamp(readInteger(dictionary, keys::kKneePointCount), 0,
                                        MainViewData::kMaximumKneePoints);
    const platform::Value* list = find(dictionary, keys::kKneePoints);
    if (list == nullptr || !list->isArray()) return;
    const auto& entries = list->toArray();
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(target.iNoOfKneePoints),
                                                    entries.size());
    for (std::size_t i = 0; i < count; ++i) target.fKneePoints[i] = toFloat(entries[i]);
}

}  // namespace

MainViewData readStoredTarget(const platform::UserInfo& dictionary) {
    MainViewData target;
    target.brightness = readInteger(dictionary, keys::kBrightness);
    target.colorTemp = readInteger(dictionary, keys::kColorTemp);
    target.colorGamut = readInteger(dictionary, keys::kColorGamut);
    target.colorSpace = readInteger(dictionary, keys::kColorSpace);
    target.gamma = readFloat(dictionary, keys::kGamma);
    target.calibratorInfo = readInteger(dictionary, keys::kCalibratorInfo);
    target.calibrationMode = readInteger(dictionary, keys::kCalibrationMode);
    target.bDrawCIE = readBool(dictionary, keys::kDrawCIE);
    target.bDrawWhitePoint = readBool(dictionary, keys::kDrawWhitePoint);
    target.whitePoint = {readReal(dictionary, keys::kWhitePointX), readReal(dictionary, keys::kWhitePointY)};
    target.targetCoords = {readReal(dictionary, keys::kRedX),   readReal(dictionary, keys::kRedY),
                           readReal(dictionary, keys::kGreenX), readReal(dictionary, keys::kGreenY),
                           readReal(dictionary, keys::kBlueX),  readReal(dictionary, keys::kBlueY)};
    target.PictureMode = readInteger(dictionary, keys::kPictureMode);
    // Only the tabs that edit them store these: absent keys leave them off.
    target.dManualWhitepointX = readReal(dictionary, keys::kManualWhitePointX);
    target.dManualWhitepointY = readReal(dictionary, keys::kManualWhitePointY);
    target.bManualWhitePoint = target.dManualWhitepointX != 0.0 || target.dManualWhitepointY != 0.0;
    target.dWhiteContrastRatio = readReal(dictionary, keys::kWhiteContrastRatio);
    target.bContrastRatioSelected = target.dWhiteContrastRatio > 0.0;

    if (target.calibrationMode == k3DLUTCalibrationMode) {
        target.E_3DLUTMode = readInteger(dictionary, keys::k3DLUTMode);
    } else if (target.calibrationMode == kHDRCalibrationMode) {
        target.iInputHDROption = readInteger(dictionary, keys::kInputHDROption);
        target.iPeakBrightnessOption = readInteger(dictionary, keys::kPeakBrightness);
        target.fSystemGamma = readFloat(dictionary, keys::kSystemGamma);
        readKneePoints(dictionary, target);
    }
    return target;
}
