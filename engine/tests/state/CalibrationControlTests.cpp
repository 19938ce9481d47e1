/*
 * Checks the messages that the calibration control functions exchange with the monitor, mostly
 * through register 0xE4. The fixture records each step in order: "E4=3" is a write, "E4?" a read
 * and "600ms" a wait. The order and length of the waits differ between scalers, so whole sequences
 * are compared and not just the final state. Later tests follow the combined operations, which
 * detect the scaler, take control, store and release control, and check which error comes back
 * when one step is refused. The before and after settings also share the flag m_bAfterSetting.
 */
#include "StateFixture.h"
#include "monitor/CalibrationControl.h"

namespace {

using namespace tintor;

TEST_F(StateTest, ControlModeAndStateMessagesPerScaler) {
    // Each row gives a label, the function, the scaler code, the expected steps and, where it is
    // not success, the return code. With scaler 0, control mode on and colour engine on return −3
    // without sending anything, while control mode off, SDR completed and cancel still write. A
    // monitor can thus be released even if its scaler is not recognised.
    expectCommands({
        {"control mode off", Kest_VEDU_SetControlModeOff, 5, {"E4=3", "3300ms"}},
        {"control mode off", Kest_VEDU_SetControlModeOff, 9, {"2000ms", "E4=3", "2300ms"}},
        {"control mode off", Kest_VEDU_SetControlModeOff, 18, {"E4=3", "300ms"}},
        {"control mode off", Kest_VEDU_SetControlModeOff, 0, {"E4=3", "600ms"}},
        {"control mode off", Kest_VEDU_SetControlModeOff, 7, {"E4=3", "600ms"}},
        {"control mode on", Kest_VEDU_SetControlModeOn, 6, {"E4=2", "600ms"}},
        {"control mode on", Kest_VEDU_SetControlModeOn, 9, {"E4=2", "3000ms", "600ms"}},
        {"control mode on", Kest_VEDU_SetControlModeOn, 0, {}, -3},
        {"SDR completed", Kest_VEDU_SDRCalibrationCompleted, 9, {"2000ms", "E4=9", "2000ms", "10000ms"}},
        {"HDR started", Kest_VEDU_HDRCalibrationStarted, 13, {"E4=10", "10000ms"}},
        {"HDR completed", Kest_VEDU_HDRCalibrationCompleted, 21, {"E4=11", "3000ms", "10000ms"}},
        {"SDR completed", Kest_VEDU_SDRCalibrationCompleted, 0, {"E4=9", "3000ms", "10000ms"}},
        {"colour engine off", Kest_VEDU_SetDisableColorEngine, 19, {"E4=0", "50ms"}},
        {"colour engine on", Kest_VEDU_SetEnableColorEngine, 9, {"E4=1", "50ms"}},
        {"colour engine on", Kest_VEDU_SetEnableColorEngine, 0, {}, -3},
        {"cancel", Kest_VEDU_Set_CancelCalibration, 0, {"E4=8", "300ms"}},
        {"cancel", Kest_VEDU_Set_CancelCalibration, 9, {"E4=8", "300ms"}},
    });
}

TEST_F(StateTest, StateMessagesBlockProgressUpdatesWhileTheyRun) {
    useScaler(kScalerRealtek);
    EXPECT_EQ(Kest_VEDU_HDRCalibrationStarted(), 0);
    // One entry is recorded per wait, so the block must already be in place at the first wait,
    // before the message is written, and must last through the final one. It has to be lifted
    // again on return.
    EXPECT_EQ(blockedDuringWaits, (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(g_bBlockToChangeProgressBar);
}

TEST_F(StateTest, WriteScalerReadsTheStoreBack) {
    // The same register takes the request and gives the answer: 4 asks for the store, and the
    // later read tells how it went. The waits in between give the monitor time to act, and their
    // length depends on the scaler.
    expectCommands({
        {"MStar", Kest_VEDU_WriteScaler, 6, {"E4=4", "50ms", "10000ms", "E4?", "50ms"}},
        {"Realtek", Kest_VEDU_WriteScaler, 9, {"2000ms", "E4=4", "2000ms", "E4?", "1000ms"}},
        {"STM", Kest_VEDU_WriteScaler, 13, {"E4=4", "50ms", "E4?", "50ms"}},
        {"unrecognised", Kest_VEDU_WriteScaler, 0, {}, -3},
    });

    struct Case {
        std::uint16_t readBack;
        std::int32_t expected;
    };
    // 4 stored, 5 failed; any other answer is taken as the read's result.
    useScaler(kScalerMStar20);
    for (const Case c : {Case{4, 0}, Case{5, -5}, Case{3, 0}}) {
        SCOPED_TRACE(c.readBack);
        monitor.readSequences[0xE4] = {c.readBack};
        EXPECT_EQ(Kest_VEDU_WriteScaler(), c.expected);
    }
}

TEST_F(StateTest, WriteScalerFailsWhenTheStoreWasNeverRequested) {
    useScaler(kScalerSTM);
    monitor.refusedWrites = {{0xE4, 4}};
    // With 4 already in the register, a read-back alone would look like a successful store. The
    // refused write must therefore decide the result.
    monitor.registers[0xE4] = 4;  // left over from an earlier store
    EXPECT_EQ(Kest_VEDU_WriteScaler(), -2);

    monitor.refusedWrites.clear();
    // Here the write is accepted and the read-back fails instead, which gives the same −2.
    monitor.failingReads = 3;
    EXPECT_EQ(Kest_VEDU_WriteScaler(), -2);
}

TEST_F(StateTest, InitCalibrationTakesControlAfterDetectingTheScaler) {
    monitor.registers[0xC8] = kScalerMStar;
    EXPECT_EQ(Kest_VEDU_InitCalibration(), 0);
    EXPECT_EQ(monitor.steps, (Steps{"C8?", "600ms", "E4=2", "600ms", "3000ms"}));
    // The first wait belongs to scaler detection and is not blocked; the two after it belong to
    // taking control and are.
    EXPECT_EQ(blockedDuringWaits, (std::vector<bool>{false, true, true}));
    EXPECT_FALSE(g_bBlockToChangeProgressBar);

    clearRecords();
    monitor.registers[0xC8] = kScalerNovatek;
    EXPECT_EQ(Kest_VEDU_InitCalibration(), 0);
    // This scaler needs a further step, the analogue adjustment requested with 15, and a status
    // that announces its patch. It comes only after control mode has been taken.
    EXPECT_EQ(monitor.steps, (Steps{"C8?", "600ms", "E4=2", "600ms", "3000ms", "100ms", "E4=15", "3000ms"}));
    EXPECT_EQ(monitor.statuses, (std::vector<int>{MCC_ANALOG_ADJUSTMENT_PATCH}));

    clearRecords();
    monitor.refusedWrites = {{0xE4, 2}};
    EXPECT_EQ(Kest_VEDU_InitCalibration(), -5);
    monitor.refusedWrites = {{0xE4, 15}};
    EXPECT_EQ(Kest_VEDU_InitCalibration(), -5) << "a failed analogue adjustment on scaler 18";

    clearRecords();
    monitor.registers[0xC8] = 7;
    EXPECT_EQ(Kest_VEDU_InitCalibration(), -5);
    // Code 7 is not a recognised scaler, so the run stops after detection and control mode is
    // never requested.
    EXPECT_EQ(monitor.steps, (Steps{"C8?", "600ms"}));
}

TEST_F(StateTest, FinishCalibrationStoresThenEndsControlMode) {
    useScaler(kScalerNovatek);
    monitor.readSequences[0xE4] = {5};
    EXPECT_EQ(Kest_VEDU_FinishCalibration(), -5);
    // After a failed store the only write is the store request. The 3 that ends control mode is
    // not sent, so control is kept.
    EXPECT_EQ(monitor.writes, (std::vector<std::pair<std::int32_t, std::uint16_t>>{{0xE4, 4}}));

    monitor.readSequences[0xE4] = {4};
    EXPECT_EQ(Kest_VEDU_FinishCalibration(), 0);
    EXPECT_EQ(monitor.writes.back(), std::make_pair(0xE4, std::uint16_t{3}));

    // A monitor left in control mode is not a finished calibration.
    monitor.refusedWrites = {{0xE4, 3}};
    EXPECT_EQ(Kest_VEDU_FinishCalibration(), -5);
}

TEST_F(StateTest, BeforeAndAfterSettings) {
    useScaler(kScalerMStar);
    EXPECT_EQ(Kest_VEDU_SetBeforeSetting(), 0);
    EXPECT_EQ(monitor.steps, (Steps{"E4=6", "500ms"}));
    EXPECT_FALSE(m_bAfterSetting);

    clearRecords();
    EXPECT_EQ(Kest_VEDU_FinishSetting(), 0);
    EXPECT_EQ(monitor.steps, (Steps{"E4=7", "500ms"}));
    EXPECT_TRUE(m_bAfterSetting);

    clearRecords();
    // The flag set by the first call makes this one succeed without a message.
    EXPECT_EQ(Kest_VEDU_FinishSetting(), 0);
    EXPECT_TRUE(monitor.steps.empty()) << "already in the after setting";

    // A refused after setting leaves the monitor where it was: finishing tries again.
    monitor.refusedWrites = {{0xE4, 7}};
    EXPECT_EQ(Kest_VEDU_SetAfterSetting(), -2);
    EXPECT_FALSE(m_bAfterSetting);
    monitor.refusedWrites.clear();
    EXPECT_EQ(Kest_VEDU_FinishSetting(), 0);
    EXPECT_TRUE(m_bAfterSetting);

    monitor.refusedWrites = {{0xE4, 6}};
    EXPECT_EQ(Kest_VEDU_SetBeforeSetting(), -2);
    // The flag was true before this call. Even a refused before setting clears it, so a later
    // finish sends the after setting again instead of skipping it.
    EXPECT_FALSE(m_bAfterSetting);

    useScaler(0);
    m_bAfterSetting = false;
    EXPECT_EQ(Kest_VEDU_SetAfterSetting(), -3);
    EXPECT_FALSE(m_bAfterSetting);
    EXPECT_TRUE(monitor.steps.empty());
}

TEST_F(StateTest, CancelStateIsReadFromTheControlRegister) {
    useScaler(kScalerRealtek);
    monitor.registers[0xE4] = 8;
    std::uint32_t state = 0;
    EXPECT_EQ(Kest_VEDU_Get_CancelCalibration(&state), 0);
    // The raw register value is passed on without being interpreted; 8 is the value that the
    // cancel message writes.
    EXPECT_EQ(state, 8u);
    EXPECT_EQ(monitor.steps, (Steps{"E4?", "100ms"}));
}

}  // namespace
