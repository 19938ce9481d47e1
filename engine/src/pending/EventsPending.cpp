/*
 * Answers each monitor event with a fixed code and neither reaches the monitor nor writes through
 * a pointer argument. The answers differ: -5 for events that are not built, 0 for Event_Hide_Btn
 * and 7 for three others.
 */
#include "monitor/Events.h"

namespace tintor {
namespace {
constexpr std::int32_t kNotBuilt = -5;
}

// The result generation calls this on its failure paths and ignores the answer, so -5 does not
// replace the status returned there.
std::int32_t Event_Algorithm_Error() { return kNotBuilt; }
std::int32_t Event_Cancel_Btn() { return kNotBuilt; }
std::int32_t Event_Cancel_Validation_Btn() { return kNotBuilt; }
std::int32_t Event_UnLock_OSD() { return kNotBuilt; }
std::int32_t Event_Hide_Btn() { return 0; }
std::int32_t SetBeforeSetting() { return kNotBuilt; }
std::int32_t SetAfterSetting() { return kNotBuilt; }
std::int32_t ChangeCalibrationPictureMode(int) { return kNotBuilt; }
std::int32_t SetFinishSetting() { return kNotBuilt; }
std::int32_t Event_ClearInternalPattern() { return kNotBuilt; }
std::int32_t Event_StartDrawInternalPatternForCorrectionMatrix() { return kNotBuilt; }
std::int32_t Event_DrawInternalPatternForCorrectionMatrix(int, int, int) { return kNotBuilt; }
std::int32_t Event_DrawInternalPatternForReferenceSensor(int, int, int) { return kNotBuilt; }
std::int32_t Event_StopDrawInternalPatternForCorrectionMatrix() { return kNotBuilt; }
// The three outputs keep the caller's values; check the return code before using them.
std::int32_t Event_GetMeasuredValueOfReferenceSensor(double*, double*, double*) { return kNotBuilt; }
std::int32_t GetMeasuredValueOfReferenceSensorFromMonitor(T_stMeasuredValueOfSensor*, int) { return 7; }
std::int32_t CalculateCurrentCorrectionMatrix(T_stMeasuredValueOfSensor*, T_stMeasuredValueOfSensor*, int, double*) {
    return 7;
}
std::int32_t HideCurrentProgressBar() { return 7; }

}  // namespace tintor
