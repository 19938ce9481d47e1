#pragma once

#include <cstdint>

#include "tintor/TintorExport.h"

// The calibration-control register: control mode, storing the calibration in
// the scaler, SDR/HDR calibration states, before/after settings and cancel.
namespace tintor {

// The monitor is in its after-setting state; true at load.
extern bool m_bAfterSetting;

extern "C" {
// Detects the scaler and takes the monitor into control mode: 0 or -5.
TINTOR_EXPORT std::int32_t Kest_VEDU_InitCalibration();
TINTOR_EXPORT std::int32_t Kest_VEDU_SetControlModeOn();
TINTOR_EXPORT std::int32_t Kest_VEDU_AutoColor_DSUB();
// Stores the calibration: 0 when the monitor reads back "done", -5 for "failed".
TINTOR_EXPORT std::int32_t Kest_VEDU_WriteScaler();
// Stores the calibration and ends control mode: 0 or -5.
TINTOR_EXPORT std::int32_t Kest_VEDU_FinishCalibration();
TINTOR_EXPORT std::int32_t Kest_VEDU_SetControlModeOff();
TINTOR_EXPORT std::int32_t Kest_VEDU_SDRCalibrationCompleted();
TINTOR_EXPORT std::int32_t Kest_VEDU_HDRCalibrationStarted();
TINTOR_EXPORT std::int32_t Kest_VEDU_HDRCalibrationCompleted();
TINTOR_EXPORT std::int32_t Kest_VEDU_SetDisableColorEngine();
TINTOR_EXPORT std::int32_t Kest_VEDU_SetEnableColorEngine();
TINTOR_EXPORT std::int32_t Kest_VEDU_SetBeforeSetting();
TINTOR_EXPORT std::int32_t Kest_VEDU_SetAfterSetting();
TINTOR_EXPORT std::int32_t Kest_VEDU_FinishSetting();
TINTOR_EXPORT std::int32_t Kest_VEDU_Set_CancelCalibration();
// The monitor's cancel state: 3 once control mode is off, 8 once cancelled.
TINTOR_EXPORT std::int32_t Kest_VEDU_Get_CancelCalibration(std::uint32_t* value);
}

}  // namespace tintor
