#pragma once

#include <cstdint>

#include "tintor/RunRecords.h"
#include "tintor/TintorExport.h"

// Short monitor operations the application calls outside runs: recovery and
// cancel handshakes, setting switches, internal patterns, the reference sensor.
// Each answers 0 or the failing command's code.
namespace tintor {

// Takes a monitor out of calibration state: 0 once it reports the calibration
// cancelled, -5 when it never does, or the failing command's code.
extern "C" TINTOR_EXPORT std::int32_t Event_Algorithm_Error();
extern "C" TINTOR_EXPORT std::int32_t Event_Cancel_Btn();
extern "C" TINTOR_EXPORT std::int32_t Event_Cancel_Validation_Btn();
extern "C" TINTOR_EXPORT std::int32_t Event_UnLock_OSD();
extern "C" TINTOR_EXPORT std::int32_t Event_Hide_Btn();
std::int32_t SetBeforeSetting();
std::int32_t SetAfterSetting();
std::int32_t ChangeCalibrationPictureMode(int pictureMode);
std::int32_t SetFinishSetting();
extern "C" TINTOR_EXPORT std::int32_t Event_ClearInternalPattern();
extern "C" TINTOR_EXPORT std::int32_t Event_StartDrawInternalPatternForCorrectionMatrix();
extern "C" TINTOR_EXPORT std::int32_t Event_DrawInternalPatternForCorrectionMatrix(int red, int green, int blue);
extern "C" TINTOR_EXPORT std::int32_t Event_DrawInternalPatternForReferenceSensor(int red, int green, int blue);
extern "C" TINTOR_EXPORT std::int32_t Event_StopDrawInternalPatternForCorrectionMatrix();
extern "C" TINTOR_EXPORT std::int32_t Event_GetMeasuredValueOfReferenceSensor(double* X, double* Y, double* Z);
std::int32_t GetMeasuredValueOfReferenceSensorFromMonitor(T_stMeasuredValueOfSensor* values, int count);
std::int32_t HideCurrentProgressBar();

extern "C" {
// Exit handlers: end control mode and cancel the calibration.
TINTOR_EXPORT std::int32_t Event_Exit();
TINTOR_EXPORT std::int32_t Event_MainExit_Btn();
TINTOR_EXPORT std::int32_t Event_Calibrator_Error();
TINTOR_EXPORT std::int32_t Event_Back_Btn();
TINTOR_EXPORT std::int32_t Event_TrayExit_Btn();
TINTOR_EXPORT std::int32_t Event_MainDialog();
TINTOR_EXPORT std::int32_t Event_Cancel_Calibration();
// 0, or 6 (set) and 7 (get) on failure.
TINTOR_EXPORT std::int32_t SetProgressBarValue(unsigned int percent);
TINTOR_EXPORT std::int32_t GetProgressBarValue(unsigned int* percent);
// Hands the monitor's default settings to the application, which writes them.
TINTOR_EXPORT std::int32_t InitalizeMonitorSettings();
}

}  // namespace tintor
