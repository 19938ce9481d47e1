/*
 * Steers a monitor through calibration by writing small state values to one control register, with
 * waits chosen by scaler family. Starting a calibration switches control mode on; finishing it
 * stores the result in the scaler and then switches control mode off. The store reads the same
 * register back to learn its outcome. A shared flag remembers whether the after setting still has
 * to be sent, so that the finishing step can be called at any time.
 */
#include "monitor/CalibrationControl.h"

#include "frame/RunStop.h"
#include "monitor/CommandSequence.h"
#include "monitor/PatchDisplay.h"
#include "monitor/Registers.h"
#include "tintor/DIRIEngWrapper.h"

namespace tintor {

// Starts true, so finishing a setting writes nothing until a before setting has been requested.
bool m_bAfterSetting = true;

namespace {

namespace control {
// Values of the calibration control register. The two store values, 4 and 5, are also what the
// register is compared with when a store is checked.
constexpr std::uint16_t kColorEngineOff = 0;
constexpr std::uint16_t kColorEngineOn = 1;
constexpr std::uint16_t kControlModeOn = 2;
constexpr std::uint16_t kControlModeOff = 3;
constexpr std::uint16_t kWriteScaler = 4;
constexpr std::uint16_t kWriteScalerFailed = 5;
constexpr std::uint16_t kBeforeSetting = 6;
constexpr std::uint16_t kAfterSetting = 7;
constexpr std::uint16_t kCancel = 8;
constexpr std::uint16_t kSdrCalibrationCompleted = 9;
constexpr std::uint16_t kHdrCalibrationStarted = 10;
constexpr std::uint16_t kHdrCalibrationCompleted = 11;
constexpr std::uint16_t kAutoColorDsub = 15;
}  // namespace control

// Adds no wait of its own; each caller adds the one its step needs.
std::int32_t writeControl(std::uint16_t value) {
    return Kest_VEDU_SetOpcodeVal(vcp::kCalibrationControl, value);
}

// An SDR/HDR calibration state message; progress updates wait while it settles.
std::int32_t sendCalibrationState(std::uint16_t value) {
    // Lives to the end of the function, so the final ten seconds are covered too.
    ScopedFlag blockProgress(g_bBlockToChangeProgressBar);
    std::int32_t result = 0;
    // With the common wait below, a message takes 14 seconds on Realtek, 13 on MStar or an
    // unrecognised scaler and 10 on the others, even when the write failed.
    switch (currentScalerFamily()) {
        case ScalerFamily::Realtek:
            frame::waitMilliseconds(2000);
            result = writeControl(value);
            frame::waitMilliseconds(2000);
            break;
        case ScalerFamily::STM:
        case ScalerFamily::Novatek:
        case ScalerFamily::NovatekUSB:
            result = writeControl(value);
            break;
        case ScalerFamily::MStar:
        case ScalerFamily::Unrecognised:
            result = writeControl(value);
            frame::waitMilliseconds(3000);
            break;
    }
    frame::waitMilliseconds(10000);
    return result;
}

// Refuses an unrecognised scaler before writing, unlike the calibration state messages, which are
// sent to it as well.
std::int32_t switchColorEngine(std::uint16_t value) {
    if (currentScalerFamily() == ScalerFamily::Unrecognised) return kScalerNotHandled;
    return writeThenWait(vcp::kCalibrationControl, value, 50);
}

}  // namespace

extern "C" std::int32_t Kest_VEDU_InitCalibration() {
    // A model of 0 ends the start before anything is written to the control register.
    if (Kest_VEDU_GetMonitorScalerModel() == 0) return kMonitorSequenceFailed;
    std::int32_t controlMode = 0;
    {
        // The inner block limits the hold on the progress bar to the mode switch and its wait; it
        // ends before the result is checked and before the auto colour step.
        ScopedFlag blockProgress(g_bBlockToChangeProgressBar);
        controlMode = Kest_VEDU_SetControlModeOn();
        frame::waitMilliseconds(3000);
    }
    if (controlMode != 0) return kMonitorSequenceFailed;
    // Tests the exact scaler type, so the USB variant of Novatek skips this step.
    if (m_stMonitorInterface.nScalerType == kScalerNovatek && Kest_VEDU_AutoColor_DSUB() != 0) {
        return kMonitorSequenceFailed;
    }
    return kMonitorOk;
}

// Waits 3.6 seconds in all on Realtek and 0.6 on the others; starting a calibration adds another 3
// seconds.
extern "C" std::int32_t Kest_VEDU_SetControlModeOn() {
    const ScalerFamily family = currentScalerFamily();
    if (family == ScalerFamily::Unrecognised) return kScalerNotHandled;
    const std::int32_t result = writeControl(control::kControlModeOn);
    if (family == ScalerFamily::Realtek) frame::waitMilliseconds(3000);
    frame::waitMilliseconds(600);
    return result;
}

extern "C" std::int32_t Kest_VEDU_AutoColor_DSUB() {
    if (currentScalerFamily() == ScalerFamily::Unrecognised) return kScalerNotHandled;
    SequenceResult result;
    // The patch is drawn first so that it is up when the command arrives. The command is sent even
    // if drawing failed, and both results go into the sequence result.
    result << Kest_VEDU_DrawPatchADC(0, 0, 0, 255, 255, 255);
    result << writeControl(control::kAutoColorDsub);
    frame::waitMilliseconds(3000);
    return result.result();
}

extern "C" std::int32_t Kest_VEDU_WriteScaler() {
    const ScalerFamily family = currentScalerFamily();
    if (family == ScalerFamily::Unrecognised) return kScalerNotHandled;
    std::int32_t written = 0;
    std::uint32_t state = 0;
    std::int32_t read = 0;
    // The families differ mainly in the time left between request and read-back: about 10 seconds
    // on MStar, 2 on Realtek and 50 ms on the rest. Reading sooner could catch the register before
    // the store has finished.
    switch (family) {
        case ScalerFamily::MStar:
            written = writeControl(control::kWriteScaler);
            frame::waitMilliseconds(50);
            frame::waitMilliseconds(10000);
            read = readRegister(vcp::kCalibrationControl, &state);
            frame::waitMilliseconds(50);
            break;
        case ScalerFamily::Realtek:
            frame::waitMilliseconds(2000);
            written = writeControl(control::kWriteScaler);
            frame::waitMilliseconds(2000);
            read = readRegister(vcp::kCalibrationControl, &state);
            frame::waitMilliseconds(1000);
            break;
        default:
            written = writeControl(control::kWriteScaler);
            frame::waitMilliseconds(50);
            read = readRegister(vcp::kCalibrationControl, &state);
            frame::waitMilliseconds(50);
            break;
    }
    // Checked before the state, because the register says nothing about this store if the request
    // failed.
    if (written != 0) return written;  // the store was never requested
    if (read == 0 && state == control::kWriteScaler) return kMonitorOk;
    if (read == 0 && state == control::kWriteScalerFailed) return kMonitorSequenceFailed;
    // A failed read passes its own code on, as the outcome of the store is then unknown.
    return read;
}

extern "C" std::int32_t Kest_VEDU_FinishCalibration() {
    // A failed store returns before control mode is switched off, so the monitor is still in that
    // mode.
    if (Kest_VEDU_WriteScaler() != 0) return kMonitorSequenceFailed;
    // A monitor left in control mode is not a finished calibration.
    if (Kest_VEDU_SetControlModeOff() != 0) return kMonitorSequenceFailed;
    return kMonitorOk;
}

// Unlike switching on, this also writes to an unrecognised scaler. Realtek needs a wait before the
// write as well as after it; the result is that of the write, and the waits run either way.
extern "C" std::int32_t Kest_VEDU_SetControlModeOff() {
    std::int32_t result = 0;
    switch (currentScalerFamily()) {
        case ScalerFamily::MStar:
            result = writeControl(control::kControlModeOff);
            frame::waitMilliseconds(3300);
            break;
        case ScalerFamily::Realtek:
            frame::waitMilliseconds(2000);
            result = writeControl(control::kControlModeOff);
            frame::waitMilliseconds(2300);
            break;
        case ScalerFamily::STM:
        case ScalerFamily::Novatek:
        case ScalerFamily::NovatekUSB:
            result = writeControl(control::kControlModeOff);
            frame::waitMilliseconds(300);
            break;
        case ScalerFamily::Unrecognised:
            result = writeControl(control::kControlModeOff);
            frame::waitMilliseconds(600);
            break;
    }
    return result;
}

// This and the next two calls block for ten seconds or more, so they do not suit a thread that
// must stay responsive.
extern "C" std::int32_t Kest_VEDU_SDRCalibrationCompleted() {
    return sendCalibrationState(control::kSdrCalibrationCompleted);
}

extern "C" std::int32_t Kest_VEDU_HDRCalibrationStarted() {
    return sendCalibrationState(control::kHdrCalibrationStarted);
}

extern "C" std::int32_t Kest_VEDU_HDRCalibrationCompleted() {
    return sendCalibrationState(control::kHdrCalibrationCompleted);
}

extern "C" std::int32_t Kest_VEDU_SetDisableColorEngine() { return switchColorEngine(control::kColorEngineOff); }
extern "C" std::int32_t Kest_VEDU_SetEnableColorEngine() { return switchColorEngine(control::kColorEngineOn); }

extern "C" std::int32_t Kest_VEDU_SetBeforeSetting() {
    if (currentScalerFamily() == ScalerFamily::Unrecognised) return kScalerNotHandled;
    const std::int32_t result = writeControl(control::kBeforeSetting);
    // Cleared whatever the write returned, so the finishing step sends the after setting even if
    // this request failed.
    m_bAfterSetting = false;
    frame::waitMilliseconds(500);
    return result;
}

extern "C" std::int32_t Kest_VEDU_SetAfterSetting() {
    // Returns with the flag unchanged, since nothing was written.
    if (currentScalerFamily() == ScalerFamily::Unrecognised) return kScalerNotHandled;
    const std::int32_t result = writeControl(control::kAfterSetting);
    // Only a monitor that took the after setting is in it; otherwise the
    // finishing step must try again.
    m_bAfterSetting = (result == 0);
    frame::waitMilliseconds(500);
    return result;
}

// Can be repeated: after a success further calls return at once, and after a failure the flag
// stays false and the next call writes again.
extern "C" std::int32_t Kest_VEDU_FinishSetting() {
    if (m_bAfterSetting) return kMonitorOk;
    return Kest_VEDU_SetAfterSetting();
}

// Has no check of the scaler family, so the cancel value is written for an unrecognised scaler
// too.
extern "C" std::int32_t Kest_VEDU_Set_CancelCalibration() {
    return writeThenWait(vcp::kCalibrationControl, control::kCancel, 300);
}

// Hands back the raw register value, not a yes or no; the same register carries the other
// calibration states, so the caller must compare it with the cancel value, 8.
extern "C" std::int32_t Kest_VEDU_Get_CancelCalibration(std::uint32_t* value) {
    return readThenWait(vcp::kCalibrationControl, value, 100);
}

}  // namespace tintor
