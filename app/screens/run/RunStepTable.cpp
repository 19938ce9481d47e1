/*
 * Answers, from an instrument's type code, how the run wizard starts, what its first step shows
 * and how it advances. The functions keep no state, so the caller holds the current sub-state and
 * disk position and passes them in. Two groupings carry most of the answers; adding a type to the
 * prepared-first group changes its starting sub-state, patch text and reopening together.
 */
#include "screens/run/RunStepTable.h"

namespace app::run {

using namespace instrument;

bool isColorMunkiFamily(std::int32_t type) {
    return type == kColorMunki || type == kColorMunkiFamily || type == kColorCheckerStudio;
}

// Every type whose first step can disable Next is listed here, so keep this in line with
// firstStep.
bool hasInitializeStep(std::int32_t type) {
    return isColorMunkiFamily(type) || type == kI1Pro2 || type == kCA410Serial || type == kGS1160B || type == kI1Pro3;
}

// Not the same set as hasInitializeStep: type 9 is prepared first without an Initialize step,
// while 18 and 20 have that step but start at 6.
static bool isPreparedFirst(std::int32_t type) {
    return isColorMunkiFamily(type) || type == kI1DisplayPro || type == kI1Pro2 || type == kI1Pro3;
}

std::int32_t initialSubState(std::int32_t type) {
    return isPreparedFirst(type) ? kSubStatePrepareCalibrator : kSubStatePlaceCalibrator;
}

bool hidesPatchTextAtStart(std::int32_t type) { return isPreparedFirst(type) || type == kBuiltInSensor; }

// A prepared-first instrument passes 5, 6, 7, 9 and 11; the others join at 6. After an error the
// path is 8, 7, 9, 11, so the placing step is not repeated.
std::int32_t nextSubState(std::int32_t subState) {
    switch (subState) {
    case kSubStatePrepareCalibrator: return kSubStatePlaceCalibrator;
    case kSubStatePlaceCalibrator: return kSubStateCalibratorPlaced;
    case kSubStateCalibratorPlaced: return kSubStateStartRequested;
    case kSubStateCalibratorError: return kSubStateCalibratorPlaced;
    case kSubStateStartRequested: return kSubStateMeasuring;
    default: return subState;
    }
}

bool reopensFirstStepAfterPopUp(std::int32_t type) { return isPreparedFirst(type); }

bool reopensFirstStepAfterAutomatedError(std::int32_t type) { return isPreparedFirst(type) && type != kI1Pro3; }

// Type 9 starts at 5, so two wizard steps bring it to 7, which a type starting at 6 reaches with
// one.
int automatedNextPresses(std::int32_t type) { return type == kI1DisplayPro ? 2 : 1; }

FirstStep firstStep(std::int32_t type, std::int32_t diskState, bool isSecondSensorPictureModel) {
    FirstStep step;
    // Returns with the picture left empty, so the one on screen stays.
    if (type == kCA410Serial) {
        step.useAlignText = true;
        step.showsChannelPanel = true;
        step.reselects = true;
        step.disablesNext = true;
        return step;
    }
    if (isColorMunkiFamily(type)) {
        const bool checker = type == kColorCheckerStudio;
        // The disk position matters only to this family. At 1 or 4 Next is off; at 0 it stays on.
        if (diskState == 1 || diskState == 4) {
            step.picture = "ColurMunkiInitialize.png";
            step.textKey = checker ? "T_INITIALIZE_COLORCHECKER" : "T_INITIALIZE_COLORMUNKI";
            step.disablesNext = true;
        } else if (diskState == 0) {
            step.picture = "ColourMunkiProperPosition.png";
            step.textKey = checker ? "T_COLORCHECKER_INITIALIZED" : "T_COLOR_MUNKI_INITIALIZED";
        } else {
            // For other positions, such as 2, 3 or -1, the remaining fields are mere defaults, so
            // test this flag before using them.
            step.unchanged = true;
        }
        return step;
    }
    switch (type) {
    case kI1DisplayPro:
        step.picture = "i1Display3.png";
        step.textKey = "T_CHANGE_STATE_I1DISPLAY_EMISSION_MODE";
        return step;
    case kI1Pro2:
    case kI1Pro3:
        step.picture = "1Calibration_pro2_bg.png";
        step.textKey = type == kI1Pro2 ? "T_OPEN_SLIDER_UNTIL_CLICKS" : "T_OPEN_SLIDER_UNTIL_CLICKS_I1PRO3";
        step.disablesNext = true;
        return step;
    case kBuiltInSensor:
        step.picture = isSecondSensorPictureModel ? "1Calibration_pell_bg2" : "1Calibration_pell_bg.png";
        step.useAlignText = true;
        return step;
    case kGS1160B:
        step.picture = "Calibration_bg.png";
        step.useAlignText = true;
        step.disablesNext = true;
        step.reselects = true;
        return step;
    default:
        step.picture = "Calibration_bg.png";
        step.useAlignText = true;
        return step;
    }
}

}  // namespace app::run
