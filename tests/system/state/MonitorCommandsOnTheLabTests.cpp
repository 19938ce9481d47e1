/*
 * Drives the engine's monitor-state commands against virtual monitors of several scaler types and
 * checks both directions: the register writes the monitor logged and the state read back from it.
 * useScaler opens a fresh lab and clears the logs, so a test sees what its own commands wrote. The
 * tables hold each command or monitor fault as a std::function next to the expected result, which
 * lets one loop run them all. Faults make stores fail, or make the monitor ignore a cancel or stay
 * in control mode.
 */
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ScalerLab.h"
#include "frame/RunGlobals.h"
#include "lab/monitor/VirtualMonitor.h"
#include "monitor/CalibrationControl.h"
#include "monitor/ColorEngine.h"
#include "monitor/Events.h"
#include "monitor/MonitorInterface.h"
#include "monitor/OsdAndValidation.h"
#include "monitor/PictureMode.h"
#include "monitor/ProgressBar.h"
#include "monitor/Registers.h"
#include "monitor/UserModeAndFlash.h"

// The engine's monitor-state commands against the virtual monitor: the
// register writes the monitor receives and the state it reads back after.
namespace {

using namespace tintor;
using Writes = std::vector<std::pair<int, int>>;  // opcode, value

class MonitorStateOnTheLab : public ScalerLabTest {
protected:
    lab::VirtualMonitor& monitor() { return application->monitor(); }

    // Every write the monitor took, in order; a refused write fails the test.
    Writes takenWrites() {
        // The log is not emptied here, so the list holds all writes since the last useScaler or
        // clearLogs.
        Writes writes;
        for (const auto& write : monitor().writeLog()) {
            EXPECT_EQ(write.answer, lab::MonitorAnswer::Ok) << "opcode " << int{write.opcode};
            writes.emplace_back(write.opcode, write.value);
        }
        return writes;
    }

    // Helpers that return a value can't use ASSERT, which returns without one. A failed read is
    // therefore recorded by EXPECT and the test goes on.
    std::uint16_t readBack(int opcode) {
        std::uint16_t current = 0, maximum = 0;
        EXPECT_EQ(Kest_VEDU_GetOpcodeVal(opcode, &current, &maximum), 0);
        return current;
    }

    std::uint32_t cancelState() {
        std::uint32_t state = 0;
        EXPECT_EQ(Kest_VEDU_Get_CancelCalibration(&state), 0);
        return state;
    }
};

// One command on one scaler with the exact writes it must cause. A command is listed again where
// the scaler changes the sequence: GammaDisableAll writes 1, 3, 5 on scaler 5, but 5, 1 on scaler
// 9 and just 1 on scaler 13. An empty list means the command returns 0 and writes nothing, as
// EnableLockOSDMenu does on scaler 18.
struct CommandCase {
    const char* command;
    std::function<std::int32_t()> run;
    int scaler;
    Writes writes;
};

TEST_F(MonitorStateOnTheLab, EveryCommandReachesTheMonitorAsItsRegisterWrites) {
    const CommandCase cases[] = {
        {"SetControlModeOn", Kest_VEDU_SetControlModeOn, 9, {{0xE4, 2}}},
        {"SetControlModeOff", Kest_VEDU_SetControlModeOff, 13, {{0xE4, 3}}},
        {"WriteScaler", Kest_VEDU_WriteScaler, 5, {{0xE4, 4}}},
        {"Set_CancelCalibration", Kest_VEDU_Set_CancelCalibration, 19, {{0xE4, 8}}},
        {"SDRCalibrationCompleted", Kest_VEDU_SDRCalibrationCompleted, 6, {{0xE4, 9}}},
        {"SetBeforeSetting", Kest_VEDU_SetBeforeSetting, 21, {{0xE4, 6}}},
        {"GammaDisableAll", Kest_VEDU_GammaDisableAll, 5, {{0xE8, 1}, {0xE8, 3}, {0xE8, 5}}},
        {"GammaDisableAll", Kest_VEDU_GammaDisableAll, 9, {{0xE8, 5}, {0xE8, 1}}},
        {"GammaDisableAll", Kest_VEDU_GammaDisableAll, 13, {{0xE8, 1}}},
        {"GammaEnableAll", Kest_VEDU_GammaEnableAll, 18, {{0xE8, 4}}},
        {"GammaEnableAll", Kest_VEDU_GammaEnableAll, 19, {{0xE8, 0}, {0xE8, 2}, {0xE8, 4}}},
        {"GammaEnable", Kest_VEDU_GammaEnable, 9, {{0xE8, 4}, {0xE8, 0}}},
        {"PrepareGamutMapping(1)", [] { return Kest_VEDU_PrepareGamutMapping(1); }, 13,
         {{0xE8, 1}, {0xE8, 5}, {0xE8, 7}}},
        {"FinishGamutMapping(0)", [] { return Kest_VEDU_FinishGamutMapping(0); }, 20,
         {{0xE8, 4}, {0xE8, 0}, {0xE8, 2}}},
        {"3DLUTEnable(3)", [] { return Kest_VEDU_3DLUTEnable(3); }, 6, {{0xE8, 8}, {0xE8, 11}}},
        {"3DLUT_Initialize_Zero", Kest_VEDU_3DLUT_Initialize_Zero, 6, {{0xE8, 10}}},
        {"EnableLockOSDMenu", Kest_VEDU_EnableLockOSDMenu, 5, {{0xEB, 0}}},
        {"EnableLockOSDMenu", Kest_VEDU_EnableLockOSDMenu, 18, {}},
        {"SetStartValidation", Kest_VEDU_SetStartValidation, 9, {{0xEB, 2}}},
        {"HDRValidationCompleted", Kest_VEDU_HDRValidationCompleted, 21, {{0xEB, 9}}},
        {"SetCurrentValueOfProgressBar(37)", [] { return Kest_VEDU_SetCurrentValueOfProgressBar(37); }, 5,
         {{0xE3, 0x125}}},
        {"HideProgressBar", Kest_VEDU_HideProgressBar, 13, {{0xE3, 0}}},
        {"SetUserCalibrationMode", Kest_VEDU_SetUserCalibrationMode, 6, {{0xFC, 5}}},
        {"SetEraseFlashblock(3)", [] { return Kest_VEDU_SetEraseFlashblock(3); }, 19, {{0xFC, 3}}},
        {"SetEraseFlashblock(3)", [] { return Kest_VEDU_SetEraseFlashblock(3); }, 5, {}},
        {"ChangePictureMode(23)", [] { return Kest_VEDU_ChangePictureMode(23); }, 20, {{0x15, 23}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " on scaler " << c.scaler);
        useScaler(c.scaler);
        EXPECT_EQ(c.run(), 0);
        // Compares order and number too, so a swapped or an additional write fails the case.
        EXPECT_EQ(takenWrites(), c.writes);
    }
}

TEST_F(MonitorStateOnTheLab, CalibrationControlReadsBackTheStateTheMonitorReached) {
    struct Case {
        const char* command;
        std::function<std::int32_t()> run;
        std::function<void(lab::MonitorFaults&)> fault;
        std::int32_t result;
        // The state read back, which need not be the value written: a store writes 4, and reads
        // back 4 when it succeeds but 5 when it fails, with -5 returned.
        std::uint32_t state;
    };
    const auto none = [](lab::MonitorFaults&) {};
    const Case cases[] = {
        {"control mode on", Kest_VEDU_SetControlModeOn, none, 0, 2},
        {"store", Kest_VEDU_WriteScaler, none, 0, 4},
        {"failing store", Kest_VEDU_WriteScaler, [](lab::MonitorFaults& f) { f.failStores(1); }, -5, 5},
        {"finish with a failing store", Kest_VEDU_FinishCalibration,
         [](lab::MonitorFaults& f) { f.failStores(1); }, -5, 5},
        {"finish", Kest_VEDU_FinishCalibration, none, 0, 3},
        {"control mode off", Kest_VEDU_SetControlModeOff, none, 0, 3},
        {"cancel", Kest_VEDU_Set_CancelCalibration, none, 0, 8},
    };
    for (const int scaler : {5, 9, 13}) {
        useScaler(scaler);
        // The cases share one monitor per scaler, so each starts from the state the previous one
        // left. A fault has to be used up by its own case: the plain finish after the failing one
        // expects 0 and state 3.
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.command << " on scaler " << scaler);
            c.fault(monitor().faults());
            EXPECT_EQ(c.run(), c.result);
            EXPECT_EQ(cancelState(), c.state);
        }
    }
}

TEST_F(MonitorStateOnTheLab, OsdProgressBarAndUserModeReadBackWhatWasSet) {
    useScaler(19);
    // 37 is 0x25 and goes out with bit 8 set, as 0x125. Hiding the bar writes 0, which clears that
    // bit as well.
    ASSERT_EQ(Kest_VEDU_SetCurrentValueOfProgressBar(37), 0);
    unsigned int bar = 0;
    ASSERT_EQ(Kest_VEDU_GetCurrentValueOfProgressBar(&bar), 0);
    EXPECT_EQ(bar, 0x125u);
    ASSERT_EQ(Kest_VEDU_HideProgressBar(), 0);
    ASSERT_EQ(Kest_VEDU_GetCurrentValueOfProgressBar(&bar), 0);
    EXPECT_EQ(bar, 0u);

    ASSERT_EQ(Kest_VEDU_DisableLockOSDMenu(), 0);
    EXPECT_EQ(readBack(0xEB), 1);
    // This lands in the same register 0xEB as the unlocking above, so the 6 replaces the 1 just
    // read.
    ASSERT_EQ(Kest_VEDU_SDRValidationStarted(), 0);
    EXPECT_EQ(readBack(0xEB), 6);

    ASSERT_EQ(Kest_VEDU_SetUserCalibrationMode(), 0);
    EXPECT_EQ(readBack(0xFC), 5);
    // Shares register 0xFC with the user calibration mode; the 5 read back above is overwritten by
    // the block number 12.
    ASSERT_EQ(Kest_VEDU_SetEraseFlashblock(12), 0);
    std::uint32_t block = 0;
    ASSERT_EQ(Kest_VEDU_GetEraseFlashblock(&block), 0);
    EXPECT_EQ(block, 12u);
}

// Event_Algorithm_Error first asks the monitor to leave control mode, then to cancel, repeating
// each request until the state follows. The write counts show the limits: a monitor that ignores
// three cancels takes four, and one that never reacts gets ten before the call returns -5. Failing
// to leave control mode doesn't skip the cancel phase, as the last case expects ten writes of both
// kinds.
TEST_F(MonitorStateOnTheLab, RecoveryHandshakeSucceedsOnlyAgainstAMonitorThatCancels) {
    struct Case {
        const char* monitorKind;
        std::function<void(lab::MonitorFaults&)> fault;
        std::int32_t result;
        std::uint32_t state;
        int controlModeOffWrites;
        int cancelWrites;
    };
    const Case cases[] = {
        {"cooperating", [](lab::MonitorFaults&) {}, 0, 8, 1, 1},
        {"cancelling late", [](lab::MonitorFaults& f) { f.ignoreCancel(3); }, 0, 8, 1, 4},
        {"never cancelling", [](lab::MonitorFaults& f) { f.ignoreCancel(); }, -5, 3, 1, 10},
        {"never leaving control mode", [](lab::MonitorFaults& f) {
             f.keepControlMode();
             f.ignoreCancel();
         }, -5, 2, 10, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.monitorKind);
        useScaler(6);
        ASSERT_EQ(Kest_VEDU_SetControlModeOn(), 0);
        // Drops the write that switched control mode on, leaving the handshake alone in the log.
        monitor().clearLogs();
        c.fault(monitor().faults());

        EXPECT_EQ(Event_Algorithm_Error(), c.result);

        int controlModeOff = 0, cancel = 0;
        // Each comparison adds 1 or 0. Values other than 3 and 8 are not counted, and the order of
        // the two kinds is not checked.
        for (const auto& [opcode, value] : takenWrites()) {
            controlModeOff += opcode == 0xE4 && value == 3;
            cancel += opcode == 0xE4 && value == 8;
        }
        EXPECT_EQ(controlModeOff, c.controlModeOffWrites);
        EXPECT_EQ(cancel, c.cancelWrites);
        monitor().faults().clear();
        // Shows how far the handshake got: 8 for cancelled, 3 for out of control mode but not
        // cancelled, 2 for still in control mode.
        EXPECT_EQ(cancelState(), c.state);
    }
}

}  // namespace
