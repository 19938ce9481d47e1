/*
 * Runs the short monitor operations as fixed sequences of register commands, with two ways of
 * treating failure. The cancel handshakes return at the first failed handshake command, while
 * sequences built on SequenceResult run every step and report the first failure. Leaving
 * calibration means ending control mode, pausing, then cancelling, with the monitor's state read
 * back after each command. Screen clearing in the cancel handlers depends on
 * isInternalPatternRun(), and the correction-matrix start also changes the shared sTargets record.
 */
#include "monitor/Events.h"

#include "frame/RunGlobals.h"
#include "frame/RunStop.h"
#include "monitor/CalibrationControl.h"
#include "monitor/CommandSequence.h"
#include "monitor/Measurement.h"
#include "monitor/OsdAndValidation.h"
#include "monitor/PatchDisplay.h"
#include "monitor/PictureMode.h"
#include "monitor/ProgressBar.h"
#include "monitor/ReferenceSensorReply.h"
#include "monitor/Registers.h"
#include "monitor/TargetInformation.h"
#include "platform/Logger.h"

namespace tintor {
namespace {

constexpr int kHandshakeTries = 10;
constexpr std::uint32_t kStateControlModeOff = 3;
constexpr std::uint32_t kStateCancelled = 8;
constexpr std::int32_t kCorrectionMatrixPictureMode = 27;
constexpr std::int32_t kEventAccessFailed = 7;

constexpr stAPIColorPatchType kClearPatch{1, 0, 0, 0};
constexpr stAPIColorPatchType kCorrectionMatrixPatch{1, 2, 0, 0};
constexpr stAPIColorPatchType kReferenceSensorPatch{1, 6, 0, 0};

std::int32_t drawBlack() { return Kest_VEDU_DrawPatch(0, 0, 0, kClearPatch); }

void logEvent(const char* name, const char* phase) {
    platform::log::plain("\n************** %s() is called - %s **************\n", name, phase);
}

}  // namespace

// Ends control mode and then cancels, each with up to ten tries of command and read-back. Missing
// state 3 in the first loop is tolerated and the cancel is still attempted, but missing state 8 in
// the second gives kMonitorSequenceFailed. A command that fails ends the handshake at once with
// its own code, and an earlier clearing failure is then not reported.
std::int32_t Event_Algorithm_Error() {
    // Clearing the screen must not keep the monitor from leaving calibration
    // state; its failure is reported once the handshake is through.
    SequenceResult clearing;
    if (isInternalPatternRun()) {
        clearing << drawBlack();
        clearing << Kest_VEDU_HideProgressBar();
    }
    logEvent("Event_Algorithm_Error", "Start");
    // Every return after the start line goes through here, so the log shows a matching end line on
    // failures too.
    const auto finish = [](std::int32_t result) {
        logEvent("Event_Algorithm_Error", "End");
        return result;
    };
    std::uint32_t state = 0;
    for (int attempt = 0; attempt < kHandshakeTries; ++attempt) {
        if (const std::int32_t result = Kest_VEDU_SetControlModeOff(); result != 0) return finish(result);
        if (const std::int32_t result = Kest_VEDU_Get_CancelCalibration(&state); result != 0) return finish(result);
        if (state == kStateControlModeOff) {
            platform::log::plain("Event_Algorithm_Error(): control mode off after [%d] tries", attempt + 1);
            break;
        }
    }
    frame::waitMilliseconds(1500);
    for (int attempt = 0; attempt < kHandshakeTries; ++attempt) {
        if (const std::int32_t result = Kest_VEDU_Set_CancelCalibration(); result != 0) return finish(result);
        if (const std::int32_t result = Kest_VEDU_Get_CancelCalibration(&state); result != 0) return finish(result);
        if (state == kStateCancelled) {
            platform::log::plain("Event_Algorithm_Error(): calibration cancelled after [%d] tries", attempt + 1);
            // The answer can be non-zero although the monitor is cancelled, when drawing black or
            // hiding the progress bar failed earlier.
            return finish(clearing.result());
        }
    }
    platform::log::plain("Event_Algorithm_Error(): the monitor never reported the calibration cancelled [%u]", state);
    return finish(kMonitorSequenceFailed);
}

// Makes a single pass without retries, and here a failed screen clear returns before control mode
// is ended. The states read back are only logged, so 0 means that the commands succeeded, not that
// the monitor reported 3 or 8. The waits written here add up to 2500 ms, or 3000 ms in an
// internal-pattern run.
std::int32_t Event_Cancel_Btn() {
    std::uint32_t state = 0;
    if (isInternalPatternRun()) {
        if (const std::int32_t result = drawBlack(); result != 0) return result;
        if (const std::int32_t result = Kest_VEDU_HideProgressBar(); result != 0) return result;
        frame::waitMilliseconds(500);
    }
    if (const std::int32_t result = Kest_VEDU_SetControlModeOff(); result != 0) return result;
    frame::waitMilliseconds(500);
    if (const std::int32_t result = Kest_VEDU_Get_CancelCalibration(&state); result != 0) return result;
    if (state == kStateControlModeOff) platform::log::plain("Event_Cancel_Btn(): control mode off");
    frame::waitMilliseconds(1500);
    if (const std::int32_t result = Kest_VEDU_Set_CancelCalibration(); result != 0) return result;
    frame::waitMilliseconds(500);
    if (const std::int32_t result = Kest_VEDU_Get_CancelCalibration(&state); result != 0) return result;
    if (state == kStateCancelled) platform::log::plain("Event_Cancel_Btn(): calibration cancelled");
    return kMonitorOk;
}

std::int32_t Event_Cancel_Validation_Btn() {
    SequenceResult result;
    if (isInternalPatternRun()) {
        result << Kest_VEDU_Vali_DrawPatch(0, 0, 0, kClearPatch);
        result << Kest_VEDU_SetStopValidation();
        result << Kest_VEDU_HideProgressBar();
        frame::waitMilliseconds(500);
    }
    // Sent in every kind of run and after any failed step above, so a failed clear does not leave
    // out the command that Event_UnLock_OSD also uses.
    result << Kest_VEDU_EnableLockOSDMenu();
    return result.result();
}

std::int32_t Event_UnLock_OSD() {
    logEvent("Event_UnLock_OSD", "Start");
    const std::int32_t result = Kest_VEDU_EnableLockOSDMenu();
    logEvent("Event_UnLock_OSD", "End");
    return result;
}

// Sends nothing to the monitor; it leaves two log lines and succeeds.
std::int32_t Event_Hide_Btn() {
    logEvent("Event_Hide_Btn", "Start");
    logEvent("Event_Hide_Btn", "End");
    return kMonitorOk;
}

std::int32_t SetBeforeSetting() {
    platform::log::plain("SetBeforeSetting() is called");
    return Kest_VEDU_SetBeforeSetting();
}

std::int32_t SetAfterSetting() {
    platform::log::plain("SetAfterSetting() is called");
    return Kest_VEDU_SetAfterSetting();
}

std::int32_t ChangeCalibrationPictureMode(int pictureMode) {
    platform::log::plain("ChangeCalibrationPictureMode() is called: [%d]", pictureMode);
    return Kest_VEDU_ChangePictureMode(static_cast<std::uint32_t>(pictureMode));
}

std::int32_t SetFinishSetting() {
    platform::log::plain("SetFinishSetting() is called");
    return Kest_VEDU_FinishSetting();
}

// Without an internal-pattern run this is a successful no-op.
std::int32_t Event_ClearInternalPattern() {
    return isInternalPatternRun() ? drawBlack() : kMonitorOk;
}

std::int32_t Event_StartDrawInternalPatternForCorrectionMatrix() {
    SequenceResult result;
    result << Kest_VEDU_DisableLockOSDMenu();
    result << Kest_VEDU_SetStartValidation();
    // Both fields must be set before sTargets is sent below. The rest of the record goes out as it
    // stands, and the two changes remain in the shared record after the call, so later users of
    // sTargets see them.
    sTargets.uPictureModeCode = kCorrectionMatrixPictureMode;
    sTargets.iTargetPurpose = 1;
    result << Kest_VEDU_SetCalibrationTargetInformation(sTargets);
    return result.result();
}

std::int32_t Event_DrawInternalPatternForCorrectionMatrix(int red, int green, int blue) {
    return Kest_VEDU_DrawPatch(red, green, blue, kCorrectionMatrixPatch);
}

std::int32_t Event_DrawInternalPatternForReferenceSensor(int red, int green, int blue) {
    return Kest_VEDU_DrawPatch(red, green, blue, kReferenceSensorPatch);
}

// Winds down Event_StartDrawInternalPatternForCorrectionMatrix, with stop validation and the OSD
// command in reverse order of their partners there. Black is drawn first, without asking whether
// this is an internal-pattern run.
std::int32_t Event_StopDrawInternalPatternForCorrectionMatrix() {
    SequenceResult result;
    result << drawBlack();
    result << Kest_VEDU_SetStopValidation();
    result << Kest_VEDU_EnableLockOSDMenu();
    return result.result();
}

std::int32_t Event_GetMeasuredValueOfReferenceSensor(double* X, double* Y, double* Z) {
    return Kest_VEDU_MeasureReferenceSensor(X, Y, Z);
}

std::int32_t GetMeasuredValueOfReferenceSensorFromMonitor(T_stMeasuredValueOfSensor* values, int count) {
    frame::waitMilliseconds(100);
    // Any failure code becomes 7 here, unlike Event_GetMeasuredValueOfReferenceSensor, which
    // passes the command's own code through.
    return Kest_VEDU_GetMeasuredValueOfReferenceSensorFromMonitor(values, count) == 0 ? kMonitorOk : kEventAccessFailed;
}

std::int32_t HideCurrentProgressBar() {
    return Kest_VEDU_HideProgressBar() == 0 ? kMonitorOk : kEventAccessFailed;
}

}  // namespace tintor
