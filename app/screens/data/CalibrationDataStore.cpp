/*
 * Turns a set-up tab's target into the dictionary kept in the preference file and writes it when
 * it differs from the one already there. A save first completes the target in place, then builds
 * the dictionary from it, compares that with the stored one and, if they differ, updates and saves
 * the store. Completing must come before building, since the dictionary copies the target's fields
 * as they stand. The calibration mode decides when the preferences are reloaded.
 */
#include "screens/data/CalibrationDataStore.h"

#include <cmath>
#include <memory>

#include "platform/Logger.h"
#include "screens/data/CalibrationDataKeys.h"
#include "screens/data/DictionaryEquality.h"
#include "shell/PreferenceManager.h"

namespace keys = calibration_data_keys;

namespace {

constexpr std::int32_t kDICOMMode = 1;
constexpr std::int32_t k3DLUTMode = 3;
constexpr std::int32_t kHDRMode = 4;
constexpr std::int32_t kNativeGamut = 1;
constexpr std::int32_t kGammaOptionSRGB = 1;
constexpr std::int32_t kGammaOptionBT1886 = 2;
constexpr float kSRGBToneCurve = 3.3F;
constexpr float kBT1886ToneCurve = 3.4F;
constexpr int kStoredKneePoints = 5;

void addHDRKeys(const MainViewData& target, platform::UserInfo& dictionary) {
    dictionary[keys::kInputHDROption] = target.iInputHDROption;
    dictionary[keys::kPeakBrightness] = target.iPeakBrightnessOption;
    dictionary[keys::kSystemGamma] = target.fSystemGamma;
    dictionary[keys::kKneePointCount] = target.iNoOfKneePoints;
    platform::Value::Array kneePoints;
    // A count of 3 stores five entries, the first three in use; a count of 0 or one above 10
    // stores an empty list.
    if (target.iNoOfKneePoints >= 1 && target.iNoOfKneePoints <= MainViewData::kMaximumKneePoints) {
        for (int i = 0; i < kStoredKneePoints; ++i) kneePoints.emplace_back(target.fKneePoints[i]);
    }
    dictionary[keys::kKneePoints] = std::move(kneePoints);
}

// Steps that complete the tab's own record before it is stored.
void completeTarget(MainViewData& target, const CalibrationDataWriter& writer) {
    if (!writer.isGamutMappingSupportedSRGB) target.colorGamut = kNativeGamut;
    if (writer.calibrationMode != kDICOMMode && writer.isGammaOptionsSupported) {
        // Option 0 matches neither test and leaves fSystemGamma as it was.
        if (target.iGammaOption == kGammaOptionSRGB) target.fSystemGamma = kSRGBToneCurve;
        if (target.iGammaOption == kGammaOptionBT1886) target.fSystemGamma = kBT1886ToneCurve;
    }
    target.calibrationMode = writer.calibrationMode;
    target.calibratorInfo = writer.calibratorType;
    if (!writer.isWhitePointEditSupported) return;
    // Zeros stand for a manual white point that is off, because the flag itself has no key in the
    // dictionary.
    if (!target.bManualWhitePoint) {
        target.dManualWhitepointX = 0.0;
        target.dManualWhitepointY = 0.0;
    } else if (!std::isnan(writer.typedWhitePoint.x) && !std::isnan(writer.typedWhitePoint.y)) {
        // Both typed fields have to be numbers: with x 0.31 and y not a number, the earlier pair
        // stays whole instead of being half replaced.
        target.dManualWhitepointX = writer.typedWhitePoint.x;
        target.dManualWhitepointY = writer.typedWhitePoint.y;
    }
}

bool isStored(const app::shell::PreferenceManager& store, const platform::UserInfo& dictionary) {
    // With no stored dictionary the answer is false, so a first save goes through.
    const auto stored = store.getUserPreference().calibrationData;
    return stored && numericallyEqual(*stored, dictionary);
}

}  // namespace

platform::UserInfo calibrationDataDictionary(const MainViewData& target, const CalibrationDataWriter& writer) {
    platform::UserInfo dictionary{
        {keys::kBrightness, target.brightness},
        {keys::kColorTemp, target.colorTemp},
        {keys::kColorSpace, target.colorSpace},
        {keys::kGamma, target.gamma},
        {keys::kColorGamut, target.colorGamut},
        {keys::kCalibrationMode, target.calibrationMode},
        {keys::kCalibratorInfo, target.calibratorInfo},
        {keys::kDrawCIE, target.bDrawCIE},
        {keys::kDrawWhitePoint, target.bDrawWhitePoint},
        {keys::kWhitePointX, target.whitePoint.x},
        {keys::kWhitePointY, target.whitePoint.y},
        {keys::kRedX, target.targetCoords.RedX1},
        {keys::kRedY, target.targetCoords.RedY1},
        {keys::kGreenX, target.targetCoords.GreenX2},
        {keys::kGreenY, target.targetCoords.GreenY2},
        {keys::kBlueX, target.targetCoords.BlueX3},
        {keys::kBlueY, target.targetCoords.BlueY3},
        {keys::kPictureMode, target.PictureMode},
    };
    // The extra keys follow the writer's mode, while the calibrationMode key comes from the
    // target; the two agree once completeTarget has run.
    if (writer.calibrationMode == k3DLUTMode) dictionary[keys::k3DLUTMode] = target.E_3DLUTMode;
    if (writer.calibrationMode == kHDRMode) addHDRKeys(target, dictionary);
    if (writer.isWhitePointEditSupported) {
        dictionary[keys::kManualWhitePointX] = target.dManualWhitepointX;
        dictionary[keys::kManualWhitePointY] = target.dManualWhitepointY;
    }
    if (writer.isContrastRatioSupported) dictionary[keys::kWhiteContrastRatio] = target.dWhiteContrastRatio;
    return dictionary;
}

bool saveCalibrationDataToPreference(MainViewData& target, const CalibrationDataWriter& writer,
                                     app::shell::PreferenceManager& store) {
    const bool comparesInMemory = writer.calibrationMode == kDICOMMode;
    if (!comparesInMemory) store.loadUserPreferences();
    // Changes the caller's target even when the save then ends as a duplicate.
    completeTarget(target, writer);
    auto dictionary = std::make_shared<platform::UserInfo>(calibrationDataDictionary(target, writer));
    if (isStored(store, *dictionary)) {
        LV_LOG("Duplicate Calibration Data");
        return false;
    }
    // The load has to come before the update, so that the new record is set on the loaded
    // preferences and then saved with them.
    if (comparesInMemory) store.loadUserPreferences();
    store.updateCalibrationData(std::move(dictionary));
    store.saveUserPreference();
    return true;
}
