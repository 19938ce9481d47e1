// Exported handlers that no part of the system calls: exits, the progress-bar
// value and the monitor's default settings.
#include "frame/CallbackTable.h"
#include "monitor/CalibrationControl.h"
#include "monitor/CommandSequence.h"
#include "monitor/Events.h"
#include "monitor/ProgressBar.h"
#include "monitor/Registers.h"
#include "platform/Logger.h"

namespace tintor {
namespace {

// Ends control mode and cancels the calibration; both always run.
std::int32_t exitCalibration(const char* name) {
    // The name is used for logging only; the five handlers built on this function otherwise behave
    // alike. If both commands fail, the first one's code is returned.
    platform::log::plain("\n************** %s() is called - Start **************\n", name);
    SequenceResult result;
    result << Kest_VEDU_SetControlModeOff();
    result << Kest_VEDU_Set_CancelCalibration();
    platform::log::plain("\n************** %s() is called - End **************\n", name);
    return result.result();
}

std::int32_t applicationResult(const std::optional<int>& result) {
    // An empty result means there is no answer from the application, which counts as a failed
    // command. Otherwise its own number is passed on unchanged, so a callback answering 4 makes 4
    // the step result.
    if (!result) return kRegisterCommandFailed;
    return *result;
}

}  // namespace

extern "C" std::int32_t Event_Exit() { return exitCalibration("Event_Exit"); }
extern "C" std::int32_t Event_MainExit_Btn() { return exitCalibration("Event_MainExit_Btn"); }
extern "C" std::int32_t Event_Calibrator_Error() { return exitCalibration("Event_Calibrator_Error"); }
extern "C" std::int32_t Event_Back_Btn() { return exitCalibration("Event_Back_Btn"); }
extern "C" std::int32_t Event_TrayExit_Btn() { return exitCalibration("Event_TrayExit_Btn"); }

// Ends control mode without cancelling the calibration, unlike the exit handlers above.
extern "C" std::int32_t Event_MainDialog() {
    platform::log::plain("Event_MainDialog() is called");
    return Kest_VEDU_SetControlModeOff();
}

// Goes through the main-exit handler, so the log shows Event_MainExit_Btn for this call as well.
extern "C" std::int32_t Event_Cancel_Calibration() { return Event_MainExit_Btn(); }

extern "C" std::int32_t SetProgressBarValue(unsigned int percent) {
    // The command's own code is lost: any non-zero result becomes 6, and 7 in the getter below.
    return Kest_VEDU_SetCurrentValueOfProgressBar(percent) == 0 ? 0 : 6;
}

extern "C" std::int32_t GetProgressBarValue(unsigned int* percent) {
    return Kest_VEDU_GetCurrentValueOfProgressBar(percent) == 0 ? 0 : 7;
}

extern "C" std::int32_t InitalizeMonitorSettings() {
    platform::log::plain("InitializeMonitorSettings:: Calling GetModal_ID");
    unsigned char modelId[15] = {};
    SequenceResult result;
    result << applicationResult(frame::callApplication(&S_MCC_CALLBACKS::pfnGetModelID, modelId,
                                                       static_cast<int>(sizeof(modelId))));
    platform::log::plain("InitializeMonitorSettings:: Calling INITIALIZEMONITOR_PARAMS");
    const MonitorParameters defaults{100, 70, 5, 11, 50, 50, 50, 2};
    // Runs even when the model request failed; that earlier failure then remains the answer. The
    // defaults are positional, so their order must match the fields of MonitorParameters.
    result << applicationResult(frame::callApplication(&S_MCC_CALLBACKS::pfnInitializeMonitorParams, defaults));
    return result.result();
}

}  // namespace tintor
