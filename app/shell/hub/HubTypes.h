#pragma once

#include <cstdint>

// The tab of the main view chosen last.
enum T_E_CALIBRATION_MENU_TYPE : std::int64_t {
    eCalibrationMenu1DLUT = 0,
    eCalibrationMenuDICOM = 1,
    eCalibrationMenu3DLUT = 2,
    eCalibrationMenuHDR = 3,
    eCalibrationMenuValidation = 4,
    eCalibrationMenuSettings = 5,
    eCalibrationMenuTutorial = 6,
};

// The kind of calibration; the same numbers as MainViewData::calibrationMode
// and the preference key "calibrationMode".
enum T_E_CALIBRATION_MODE : std::int32_t {
    eCalibrationModeNone = 0,
    eCalibrationModeDICOM = 1,
    eCalibrationMode1DLUT = 2,
    eCalibrationMode3DLUT = 3,
    eCalibrationModeHDR = 4,
};

// The screen on display in the main window.
enum T_E_UI_STATE : std::int32_t {
    eUIStateMainView = 0,
    eUIState1DLUTTab = 1,
    eUIStateCalibrationRun = 2,
    eUIStateCalibrationResult = 3,
    eUIStateValidationRun = 4,
    eUIStateValidationResult = 5,
    eUIStateTutorial = 6,
    eUIStateSettingsTab = 7,
    eUIStateDICOMTab = 8,
    eUIState3DLUTTab = 9,
    eUIStateHDRTab = 10,
    eUIStateCalibrationReservation = 11,
};

// The 3D LUT run a target asks for.
enum T_E_3DLUT_TARGET_OPTION : std::int32_t {
    e3DLUTTargetNone = 0,
    e3DLUTTargetFast = 1,
    e3DLUTTargetAccurate = 2,
    e3DLUTTarget1DLUTWithFast = 3,
    e3DLUTTarget1DLUTWithAccurate = 4,
};
