/*
 * Turns a stored dictionary into a typed target or result and, beside it, a set of the keys whose
 * values could not be used. Checking and reading are separate steps over the same dictionary: the
 * checks fill the set, while the readers fall back to 0 or false, so the record is complete either
 * way. A caller therefore needs the set to tell a stored 0 from a value of the wrong kind. The
 * calibration mode has to be read before the HDR keys are checked, because it decides whether they
 * are.
 */
#include "settings/reservation/ReservationRecords.h"

#include <cmath>

#include "platform/NumericConversion.h"
#include "screens/data/CalibrationDataKeys.h"
#include "screens/data/StoredTargetReader.h"

namespace app::reservation {

namespace {

namespace target_keys = calibration_data_keys;
namespace keys = result_keys;

// Compared with the mode just read, in a target as in a result.
constexpr std::int32_t kHDRCalibrationMode = 4;

enum class Kind { Number, Boolean, Date };

// The pointer leads into the dictionary itself, so it holds only while the dictionary lives and
// keeps that entry; null means the key is missing.
const platform::Value* find(const platform::UserInfo& dictionary, const char* key) {
    const auto entry = dictionary.find(key);
    return entry == dictionary.end() ? nullptr : &entry->second;
}

bool isFiniteNumber(const platform::Value& value) {
    // A stored NaN or infinity counts as a wrong kind, so it is noted and reads as 0 instead of
    // spreading into the record.
    return value.isInteger() || (value.isReal() && std::isfinite(value.toReal()));
}

bool hasKind(const platform::Value& value, Kind kind) {
    switch (kind) {
    case Kind::Number: return isFiniteNumber(value);
    // A number passes as a boolean because booleanAt reads one too; the check and the reader have
    // to accept the same values.
    case Kind::Boolean: return value.isBool() || isFiniteNumber(value);
    case Kind::Date: return value.isDate();
    }
    return false;
}

// Notes `key` when the dictionary holds it with a value of another kind.
void check(const platform::UserInfo& dictionary, const char* key, Kind kind, WrongKinds& wrongKinds) {
    const platform::Value* value = find(dictionary, key);
    if (value != nullptr && !hasKind(*value, kind)) wrongKinds.add(key);
}

// The readers below answer 0 or false for a missing key or a value of the wrong kind.
double realAt(const platform::UserInfo& dictionary, const char* key) {
    const platform::Value* value = find(dictionary, key);
    if (value == nullptr || !isFiniteNumber(*value)) return 0.0;
    // Integers and reals meet here as a double, so a key read by integerAt may hold a real and one
    // read by floatAt an integer.
    return value->isReal() ? value->toReal() : static_cast<double>(value->toInteger());
}

float floatAt(const platform::UserInfo& dictionary, const char* key) {
    return platform::narrowClamped(realAt(dictionary, key)).value_or(0.0F);
}

std::int32_t integerAt(const platform::UserInfo& dictionary, const char* key) {
    return platform::truncateClamped<std::int32_t>(realAt(dictionary, key)).value_or(0);
}

bool booleanAt(const platform::UserInfo& dictionary, const char* key) {
    const platform::Value* value = find(dictionary, key);
    if (value == nullptr) return false;
    if (value->isBool()) return value->toBool();
    // A number is true when it is not 0, so 1 and 0.5 are both true; a value that is neither a
    // boolean nor a finite number gets 0 from realAt and reads as false.
    return realAt(dictionary, key) != 0.0;
}

// Notes a target `key` whose stored value the target reader does not take as it is.
void checkTarget(const platform::UserInfo& dictionary, const char* key, WrongKinds& wrongKinds) {
    const platform::Value* value = find(dictionary, key);
    if (value != nullptr && !isStoredTargetValueTaken(key, *value)) wrongKinds.add(key);
}

}  // namespace

StoredReservationTarget readReservationTarget(const platform::UserInfo& dictionary) {
    StoredReservationTarget target{readStoredTarget(dictionary), {}};
    // These keys go by the target reader's own test rather than by Kind, so what is noted here
    // follows what that reader takes.
    for (const char* key : {target_keys::kBrightness, target_keys::kColorTemp, target_keys::kColorGamut,
                            target_keys::kGamma, target_keys::kCalibrationMode, target_keys::kPictureMode,
                            target_keys::kRedX, target_keys::kRedY, target_keys::kGreenX, target_keys::kGreenY,
                            target_keys::kBlueX, target_keys::kBlueY}) {
        checkTarget(dictionary, key, target.wrongKinds);
    }
    // In another mode an unusable HDR option goes unnoted.
    if (target.data.calibrationMode == kHDRCalibrationMode) {
        checkTarget(dictionary, target_keys::kInputHDROption, target.wrongKinds);
    }
    return target;
}

StoredReservationResult readReservationResult(const platform::UserInfo& dictionary) {
    StoredReservationResult result;
    CalibrationResultInfo& info = result.info;
    for (const char* key : {keys::kTargetBrightness, keys::kResultBrightness, keys::kBrightnessDeviation,
                            keys::kTargetColorTemp, keys::kResultColorTemp, keys::kColorTempDeviation,
                            keys::kTargetGamma, keys::kResultGamma, keys::kGammaDeviation, keys::kCalibrationMode}) {
        check(dictionary, key, Kind::Number, result.wrongKinds);
    }
    check(dictionary, keys::kGammaReAdjustmentNeeded, Kind::Boolean, result.wrongKinds);
    check(dictionary, keys::kCompletedTime, Kind::Date, result.wrongKinds);

    info.iTargetBrightness = integerAt(dictionary, keys::kTargetBrightness);
    info.fResultBrightness = floatAt(dictionary, keys::kResultBrightness);
    info.fBrightnessDeviation = floatAt(dictionary, keys::kBrightnessDeviation);
    info.iTargetColorTemp = integerAt(dictionary, keys::kTargetColorTemp);
    info.iResultColorTemp = integerAt(dictionary, keys::kResultColorTemp);
    info.fColorTempDeviation = floatAt(dictionary, keys::kColorTempDeviation);
    info.fTargetGamma = floatAt(dictionary, keys::kTargetGamma);
    info.fResultGamma = floatAt(dictionary, keys::kResultGamma);
    info.fGammaDeviation = floatAt(dictionary, keys::kGammaDeviation);
    info.bGammaReAdjustmentNeeded = booleanAt(dictionary, keys::kGammaReAdjustmentNeeded);
    if (const platform::Value* time = find(dictionary, keys::kCompletedTime)) result.completedTime = time->toDate();
    result.calibrationMode = integerAt(dictionary, keys::kCalibrationMode);
    // A missing or unusable mode has read as 0 by now, so the HDR keys are skipped and their
    // fields keep their initial values.
    if (result.calibrationMode == kHDRCalibrationMode) {
        check(dictionary, keys::kDeltaITP, Kind::Number, result.wrongKinds);
        check(dictionary, keys::kInputHDROption, Kind::Number, result.wrongKinds);
        // Stored as a float; read as one before it widens.
        info.dAverageDeltaEITP = floatAt(dictionary, keys::kDeltaITP);
        result.inputHDROption = integerAt(dictionary, keys::kInputHDROption);
    }
    return result;
}

}  // namespace app::reservation
