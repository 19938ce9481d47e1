/*
 * Runs the event handlers that end calibration, draw internal patterns and change settings, and
 * compares the steps the fake monitor recorded. Recovery is a handshake on 0xE4: write 3 to end
 * control mode, then 8 to cancel, reading the register back after each write. Validation and
 * pattern drawing use 0xEB instead and finish by unlocking the menu. The tests script the
 * monitor's answers through readSequences and the refused or failing counters, then check whether
 * a handler stops at the first failure or carries on and reports it at the end.
 */
#include "StateFixture.h"
#include "monitor/Events.h"
#include "monitor/PatternBlocks.h"
#include "tintor/StatusCodes.h"

namespace {

using namespace tintor;

// One try at reaching a state. The write is part of the try, so a retry sends the command again
// and does not merely poll the register.
const Steps kControlModeOffTry{"E4=3", "300ms", "E4?", "100ms"};  // scaler 13
const Steps kCancelTry{"E4=8", "300ms", "E4?", "100ms"};

TEST_F(StateTest, RecoveryAgainstAMonitorThatCancels) {
    useScaler(kScalerSTM);
    // With no scripted answers the fake returns the value last written, so both states are
    // confirmed on the first try.
    EXPECT_EQ(Event_Algorithm_Error(), 0);
    EXPECT_EQ(monitor.steps, joined({kControlModeOffTry, {"1500ms"}, kCancelTry}));
}

TEST_F(StateTest, RecoveryWaitsForTheMonitorToReportEachState) {
    useScaler(kScalerSTM);
    // The first three reads serve the control-mode phase and the next three the cancel phase, so
    // each succeeds on its third try. The 1500 ms pause falls once, between the phases.
    monitor.readSequences[0xE4] = {0, 0, 3, 0, 0, 8};
    EXPECT_EQ(Event_Algorithm_Error(), 0);
    EXPECT_EQ(monitor.steps, joined({repeated(kControlModeOffTry, 3), {"1500ms"}, repeated(kCancelTry, 3)}));
}

TEST_F(StateTest, RecoveryFailsWhenTheMonitorNeverCancels) {
    useScaler(kScalerSTM);
    // The single 0 answers all twenty reads, since the last scripted value keeps being returned.
    // Each phase gives up after ten tries, and the missing cancel state yields -5.
    monitor.readSequences[0xE4] = {0};
    EXPECT_EQ(Event_Algorithm_Error(), -5);
    EXPECT_EQ(monitor.steps, joined({repeated(kControlModeOffTry, 10), {"1500ms"}, repeated(kCancelTry, 10)}));

    // Control mode that never reports off is tolerated when the cancel arrives.
    clearRecords();
    // Ten zeros use up the control-mode tries; the eleventh read returns 8 and confirms the first
    // cancel try.
    monitor.readSequences[0xE4] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8};
    EXPECT_EQ(Event_Algorithm_Error(), 0);
    EXPECT_EQ(monitor.steps, joined({repeated(kControlModeOffTry, 10), {"1500ms"}, kCancelTry}));

    // With the register stuck at 0 again, the wrapper reports its own code instead of the raw -5.
    monitor.readSequences[0xE4] = {0};
    EXPECT_EQ(monitor.wrapper.resetAlgoInApplicationInit(), eEngineMonitorSequenceFailed);
}

TEST_F(StateTest, RecoveryEndsAtAFailingCommand) {
    useScaler(kScalerSTM);
    // A refused write is not retried like an unconfirmed state: it ends the recovery at once with
    // -2.
    monitor.refusedWrites = {{0xE4, 3}};
    EXPECT_EQ(Event_Algorithm_Error(), -2);
    EXPECT_EQ(monitor.writes.size(), 0u) << "no cancel after a refused control-mode end";

    monitor.refusedWrites.clear();
    // Reads that fail also give -2, which keeps them apart from a monitor that answers but never
    // reaches the state.
    monitor.failingReads = 3;
    EXPECT_EQ(Event_Algorithm_Error(), -2);
}

TEST_F(StateTest, RecoveryClearsInternalPatternsFirst) {
    useScaler(kScalerSTM);
    setInternalPatternRun(true);
    EXPECT_EQ(Event_Algorithm_Error(), 0);
    // The black pattern is drawn and the progress bar hidden with E3=0 before the handshake
    // starts.
    EXPECT_EQ(monitor.steps, joined({{"Pattern", "500ms", "E3=0", "100ms"}, kControlModeOffTry, {"1500ms"}, kCancelTry}));
    const auto black = buildPatternBlock8Bit(0, 0, 0, 0);
    EXPECT_EQ(monitor.patternBlocks.back(), std::vector<std::uint8_t>(black.begin(), black.end()));

    // A screen that could not be cleared does not keep the monitor in
    // calibration state, but the handshake reports it.
    clearRecords();
    monitor.failingPatterns = 5;
    EXPECT_EQ(Event_Algorithm_Error(), -2);
    EXPECT_EQ(monitor.registers[0xE4], 8);
}

TEST_F(StateTest, CancelHandshake) {
    useScaler(kScalerMStar);
    setInternalPatternRun(true);
    // One answer per phase is enough here. This handler waits far longer after E4=3 than recovery
    // does, 3300 ms against 300 ms, and pauses another 500 ms before each read.
    monitor.readSequences[0xE4] = {3, 8};
    EXPECT_EQ(Event_Cancel_Btn(), 0);
    EXPECT_EQ(monitor.steps, (Steps{"Pattern", "500ms", "E3=0", "100ms", "500ms", "E4=3", "3300ms", "500ms", "E4?",
                                    "100ms", "1500ms", "E4=8", "300ms", "500ms", "E4?", "100ms"}));

    clearRecords();
    // Unlike recovery, which goes on to cancel after a failed pattern, this handler writes nothing
    // more.
    monitor.failingPatterns = 5;
    EXPECT_NE(Event_Cancel_Btn(), 0);
    EXPECT_TRUE(monitor.writes.empty()) << "the first failing call ends the cancel";

    // Turning internal patterns off removes the pattern step, so the refused cancel write alone
    // decides the result.
    setInternalPatternRun(false);
    clearRecords();
    monitor.refusedWrites = {{0xE4, 8}};
    EXPECT_EQ(Event_Cancel_Btn(), -2);
    EXPECT_EQ(monitor.wrapper.RestoreOldFirmwareState(), eEngineMonitorSequenceFailed);
}

TEST_F(StateTest, CancelValidationStillUnlocksTheMenuAfterAFailure) {
    useScaler(kScalerNovatekUSB);
    setInternalPatternRun(true);
    EXPECT_EQ(Event_Cancel_Validation_Btn(), 0);
    // The tail "C8?", "600ms", "EB=0" is the menu unlock, the same steps Event_UnLock_OSD produces
    // on its own.
    EXPECT_EQ(monitor.steps, (Steps{"Pattern", "500ms", "EB=3", "E3=0", "100ms", "500ms", "C8?", "600ms", "EB=0"}));

    clearRecords();
    monitor.refusedWrites = {{0xEB, 3}};
    EXPECT_EQ(Event_Cancel_Validation_Btn(), -2);
    // The refused EB=3 is reported, but EB=0 must still be the last write, or the menu would stay
    // locked after a failed cancel.
    EXPECT_EQ(monitor.writes.back(), std::make_pair(0xEB, std::uint16_t{0}));

    setInternalPatternRun(false);
    clearRecords();
    monitor.refusedWrites.clear();
    EXPECT_EQ(Event_Cancel_Validation_Btn(), 0);
    // Without internal patterns there is nothing to clear or stop, so only the unlock remains.
    EXPECT_EQ(monitor.steps, (Steps{"C8?", "600ms", "EB=0"}));
}

TEST_F(StateTest, ButtonsAndSettings) {
    useScaler(kScalerSTM);
    EXPECT_EQ(Event_Hide_Btn(), 0);
    EXPECT_EQ(Event_ClearInternalPattern(), 0) << "no internal patterns";
    EXPECT_TRUE(monitor.steps.empty());

    EXPECT_EQ(Event_UnLock_OSD(), 0);
    EXPECT_EQ(SetBeforeSetting(), 0);
    EXPECT_EQ(SetAfterSetting(), 0);
    EXPECT_EQ(ChangeCalibrationPictureMode(23), 0);
    EXPECT_EQ(SetFinishSetting(), 0);
    // The trace follows the calls in order: unlock, E4=6 before the setting, E4=7 after it, then
    // the picture mode. SetFinishSetting succeeds without adding a step.
    EXPECT_EQ(monitor.steps, (Steps{"C8?", "600ms", "EB=0", "E4=6", "500ms", "E4=7", "500ms", "15=23", "50ms"}));

    clearRecords();
    setInternalPatternRun(true);
    EXPECT_EQ(Event_ClearInternalPattern(), 0);
    EXPECT_EQ(monitor.steps, (Steps{"Pattern", "500ms"}));
}

TEST_F(StateTest, CorrectionMatrixPatternSequence) {
    useScaler(kScalerMStar);
    // Starts from a different mode so that the change to 27 is visible, both in sTargets and in
    // the second byte of the block sent.
    sTargets.uPictureModeCode = 51;
    EXPECT_EQ(Event_StartDrawInternalPatternForCorrectionMatrix(), 0);
    EXPECT_EQ(monitor.steps, (Steps{"EB=1", "EB=2", "3000ms", "SetPictureModeForValidation", "20000ms"}));
    EXPECT_EQ(monitor.validationTargetBlocks.back(), (std::vector<std::uint8_t>{0, 27, 0, 1, 0, 0, 0}));
    EXPECT_EQ(sTargets.uPictureModeCode, 27);
    EXPECT_EQ(sTargets.iTargetPurpose, 1);

    // Expected blocks come from the same builder the tests include, so these checks cover the
    // colour and position handed over, not the byte layout. Correction-matrix patterns use
    // position 2, reference-sensor patterns 6, and the black block on stopping 0.
    const auto block = [](int r, int g, int b, int position) {
        const auto bytes = buildPatternBlock8Bit(r, g, b, position);
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    };
    EXPECT_EQ(Event_DrawInternalPatternForCorrectionMatrix(255, 0, 0), 0);
    EXPECT_EQ(monitor.patternBlocks.back(), block(255, 0, 0, 2));
    EXPECT_EQ(Event_DrawInternalPatternForReferenceSensor(0, 255, 0), 0);
    EXPECT_EQ(monitor.patternBlocks.back(), block(0, 255, 0, 6));

    clearRecords();
    EXPECT_EQ(Event_StopDrawInternalPatternForCorrectionMatrix(), 0);
    EXPECT_EQ(monitor.patternBlocks.back(), block(0, 0, 0, 0));
    EXPECT_EQ(monitor.steps, (Steps{"Pattern", "500ms", "EB=3", "3000ms", "C8?", "600ms", "EB=0"}));

    // Earlier failures are reported; the later steps still run.
    monitor.refusedWrites = {{0xEB, 1}};
    EXPECT_EQ(Event_StartDrawInternalPatternForCorrectionMatrix(), -2);
    // The count includes the block from the first start, so the second one was sent although EB=1
    // had been refused.
    EXPECT_EQ(monitor.validationTargetBlocks.size(), 2u);
    monitor.refusedWrites = {{0xEB, 3}};
    EXPECT_EQ(Event_StopDrawInternalPatternForCorrectionMatrix(), -2);
    EXPECT_EQ(monitor.writes.back(), std::make_pair(0xEB, std::uint16_t{0}));
}

TEST_F(StateTest, ExitHandlersEndControlModeAndCancel) {
    useScaler(kScalerSTM);
    // These handlers share one short trace: both states are written 300 ms apart and neither is
    // read back, so an unresponsive state goes unnoticed here, unlike in recovery.
    for (const auto handler : {Event_Exit, Event_MainExit_Btn, Event_Calibrator_Error, Event_Back_Btn,
                               Event_TrayExit_Btn, Event_Cancel_Calibration}) {
        clearRecords();
        EXPECT_EQ(handler(), 0);
        EXPECT_EQ(monitor.steps, (Steps{"E4=3", "300ms", "E4=8", "300ms"}));
    }
    monitor.refusedWrites = {{0xE4, 3}};
    EXPECT_EQ(Event_Exit(), -2);
    // The cancel value 8 is still written after the refused 3, while the result keeps the earlier
    // failure.
    EXPECT_EQ(monitor.writes.back(), std::make_pair(0xE4, std::uint16_t{8}));
    EXPECT_EQ(Event_Cancel_Calibration(), -2);
    EXPECT_EQ(Event_MainDialog(), -2);
}

TEST_F(StateTest, SmallWrapperOperationsMapFailures) {
    useScaler(kScalerSTM);
    EXPECT_EQ(SetProgressBarValue(10), 0);
    unsigned int percent = 0;
    EXPECT_EQ(GetProgressBarValue(&percent), 0);
    EXPECT_EQ(HideCurrentProgressBar(), 0);
    monitor.failingWrites = 10;
    // Hiding the bar set the hide flag, and with it set SetProgressBarValue would return 0 without
    // writing. Clearing it lets the failing write be reached.
    Kest_VEDU_UpdateHideProgressBar(false);
    EXPECT_EQ(SetProgressBarValue(10), 6);
    EXPECT_EQ(HideCurrentProgressBar(), 7);
    monitor.failingReads = 3;
    EXPECT_EQ(GetProgressBarValue(&percent), 7);

    clearRecords();
    T_stMeasuredValueOfSensor values[1];
    EXPECT_EQ(GetMeasuredValueOfReferenceSensorFromMonitor(values, 1), 7) << "the monitor sent no reply";
    EXPECT_EQ(monitor.steps.front(), "100ms");
}

TEST_F(StateTest, MonitorDefaultsGoToTheApplication) {
    EXPECT_EQ(InitalizeMonitorSettings(), 0);
    EXPECT_EQ(monitor.modelIdLengths, (std::vector<int>{15}));
    ASSERT_EQ(monitor.monitorParameters.size(), 1u);
    const MonitorParameters& p = monitor.monitorParameters[0];
    EXPECT_EQ((std::vector<int>{p.iBrightness, p.iContrast, p.iSharpness, p.iColorTemperature, p.iRed, p.iGreen,
                                p.iBlue, p.iGamma}),
              (std::vector<int>{100, 70, 5, 11, 50, 50, 50, 2}));

    // Block calls are numbered from zero, so blockCalls is the number of the next one. Adding 1
    // lets the first call of this run pass and fails the second.
    monitor.failingBlockCalls = {monitor.blockCalls + 1};
    EXPECT_EQ(InitalizeMonitorSettings(), 9);
}

}  // namespace
