/*
 * Checks the menu lock and validation messages as exact lists of register reads, writes and waits
 * for each scaler. expectCommands() sets up the scaler, clears the records, runs the command and
 * compares the steps and the result, so a row does not depend on the one before it. A second test
 * covers a lock after the scaler has changed and one whose write is refused.
 */
#include "StateFixture.h"
#include "monitor/OsdAndValidation.h"

namespace {

using namespace tintor;

TEST_F(StateTest, OsdAndValidationMessagesPerScaler) {
    // "C8?" is a read of register 0xC8, "EB=n" a write of n to 0xEB, and "ms" a wait. Scaler 9
    // waits 2000 ms before its write. Scaler 18 gets a write only for the data read message, yet
    // it keeps the closing 10000 ms of the SDR and HDR started messages.
    expectCommands({
        {"lock", Kest_VEDU_EnableLockOSDMenu, 5, {"C8?", "600ms", "EB=0"}},
        {"lock", Kest_VEDU_EnableLockOSDMenu, 9, {"C8?", "600ms", "2000ms", "EB=0"}},
        {"lock", Kest_VEDU_EnableLockOSDMenu, 18, {"C8?", "600ms"}},
        {"lock", Kest_VEDU_EnableLockOSDMenu, 0, {"C8?", "600ms", "EB=0"}},
        {"unlock", Kest_VEDU_DisableLockOSDMenu, 13, {"EB=1"}},
        {"unlock", Kest_VEDU_DisableLockOSDMenu, 9, {"2000ms", "EB=1"}},
        {"unlock", Kest_VEDU_DisableLockOSDMenu, 18, {}},
        {"start validation", Kest_VEDU_SetStartValidation, 20, {"EB=2", "3000ms"}},
        {"start validation", Kest_VEDU_SetStartValidation, 9, {"2000ms", "EB=2"}},
        {"start validation", Kest_VEDU_SetStartValidation, 19, {"EB=2"}},
        {"start validation", Kest_VEDU_SetStartValidation, 18, {}},
        {"start validation", Kest_VEDU_SetStartValidation, 0, {"EB=2"}},
        {"stop validation", Kest_VEDU_SetStopValidation, 6, {"EB=3", "3000ms"}},
        {"data read started", Kest_VEDU_GetCalibrationDataStarted, 18, {"EB=4"}},
        {"data read started", Kest_VEDU_GetCalibrationDataStarted, 9, {"2000ms", "EB=4"}},
        {"data read completed", Kest_VEDU_GetCalibrationDataCompleted, 5, {"EB=5"}},
        {"SDR started", Kest_VEDU_SDRValidationStarted, 5, {"EB=6", "3000ms", "10000ms"}},
        {"SDR started", Kest_VEDU_SDRValidationStarted, 9, {"2000ms", "EB=6", "2000ms", "10000ms"}},
        {"SDR started", Kest_VEDU_SDRValidationStarted, 13, {"EB=6", "10000ms"}},
        {"SDR started", Kest_VEDU_SDRValidationStarted, 18, {"10000ms"}},
        {"SDR started", Kest_VEDU_SDRValidationStarted, 0, {"EB=6", "3000ms", "10000ms"}},
        {"SDR completed", Kest_VEDU_SDRValidationCompleted, 21, {"EB=7", "3000ms", "10000ms"}},
        {"HDR started", Kest_VEDU_HDRValidationStarted, 5, {"3000ms", "EB=8", "3000ms", "10000ms"}},
        {"HDR started", Kest_VEDU_HDRValidationStarted, 18, {"10000ms"}},
        {"HDR completed", Kest_VEDU_HDRValidationCompleted, 6, {"3000ms", "EB=9", "3000ms", "10000ms"}},
        {"HDR completed", Kest_VEDU_HDRValidationCompleted, 19, {"EB=9", "10000ms"}},
        {"HDR completed", Kest_VEDU_HDRValidationCompleted, 9, {"2000ms", "EB=9", "2000ms", "10000ms"}},
    });
}

TEST_F(StateTest, LockingTheMenuDetectsTheScalerAgain) {
    useScaler(kScalerNovatek);
    // The register changes but the engine's record still holds the earlier scaler, so the record
    // can match below only if the lock call reads 0xC8 again.
    monitor.registers[0xC8] = kScalerSTM;  // the monitor was swapped
    EXPECT_EQ(Kest_VEDU_EnableLockOSDMenu(), 0);
    EXPECT_EQ(monitor.steps, (Steps{"C8?", "600ms", "EB=0"}));
    EXPECT_EQ(m_stMonitorInterface.nScalerType, kScalerSTM);

    // The pair is register and value, so it is the lock message itself that is refused.
    monitor.refusedWrites = {{0xEB, 0}};
    EXPECT_EQ(Kest_VEDU_EnableLockOSDMenu(), -2);
}

}  // namespace
