/*
 * Compares the writes and waits by which gamma, the colour matrix, the 3D LUT and gamut mapping
 * are switched through opcode 0xE8 on different scalers. Table rows give a label, a call, a scaler
 * number and the expected steps, plus the return value where a failure is expected. In a step list
 * "E8=5" is a write of 5 and "50ms" a wait, so both order and timing are pinned. The last test
 * works without a table: the fake monitor refuses chosen writes, and the remaining writes and the
 * result are compared.
 */
#include "StateFixture.h"
#include "monitor/ColorEngine.h"

namespace {

using namespace tintor;

class ColorEngineTest : public StateTest {
protected:
    void run(const std::vector<CommandCase>& cases) { expectCommands(cases); }
};

TEST_F(ColorEngineTest, BlockSwitchesPerScaler) {
    // For gamma, 0, 2 and 4 enable and 1, 3 and 5 disable, and the scaler decides which of them
    // are sent. Scaler 9 shows that order matters: GammaEnable sends 4 then 0, GammaEnableAll
    // sends 0 then 4. Writes inside a sequence are 100 ms apart, and the last is followed by 50
    // ms. A scaler without a sequence, such as 0 or 7 in the final rows, gives -3 before anything
    // is written.
    run({
        {"GammaDisable", Kest_VEDU_GammaDisable, 5, {"E8=5", "50ms"}},
        {"GammaDisable", Kest_VEDU_GammaDisable, 9, {"E8=5", "100ms", "E8=1", "50ms"}},
        {"GammaDisable", Kest_VEDU_GammaDisable, 13, {"E8=1", "50ms"}},
        {"GammaDisable", Kest_VEDU_GammaDisable, 18, {"E8=5", "50ms"}},
        {"GammaDisableAll", Kest_VEDU_GammaDisableAll, 20, {"E8=1", "100ms", "E8=3", "100ms", "E8=5", "50ms"}},
        {"GammaDisableAll", Kest_VEDU_GammaDisableAll, 9, {"E8=5", "100ms", "E8=1", "50ms"}},
        {"GammaDisableAll", Kest_VEDU_GammaDisableAll, 19, {"E8=5", "50ms"}},
        {"GammaEnable", Kest_VEDU_GammaEnable, 6, {"E8=4", "50ms"}},
        {"GammaEnable", Kest_VEDU_GammaEnable, 9, {"E8=4", "100ms", "E8=0", "50ms"}},
        {"GammaEnable", Kest_VEDU_GammaEnable, 13, {"E8=0", "50ms"}},
        {"GammaEnable_RTK_DICOM", Kest_VEDU_GammaEnable_RTK_DICOM, 9, {"E8=4", "50ms"}},
        {"GammaEnable_RTK_DICOM", Kest_VEDU_GammaEnable_RTK_DICOM, 13, {"E8=0", "50ms"}},
        {"GammaEnableAll", Kest_VEDU_GammaEnableAll, 21, {"E8=0", "100ms", "E8=2", "100ms", "E8=4", "50ms"}},
        {"GammaEnableAll", Kest_VEDU_GammaEnableAll, 9, {"E8=0", "100ms", "E8=4", "50ms"}},
        {"GammaEnableAll", Kest_VEDU_GammaEnableAll, 13, {"E8=0", "100ms", "E8=4", "50ms"}},
        {"GammaEnableAll", Kest_VEDU_GammaEnableAll, 18, {"E8=4", "50ms"}},
        {"GammaEnableAll", Kest_VEDU_GammaEnableAll, 19, {"E8=0", "100ms", "E8=2", "100ms", "E8=4", "50ms"}},
        {"ColorMatrixDisable", Kest_VEDU_ColorMatrixDisable, 9, {"E8=7", "50ms"}},
        {"ColorMatrixEnable", Kest_VEDU_ColorMatrixEnable, 18, {"E8=6", "50ms"}},
        {"3DLUTDisable", Kest_VEDU_3DLUTDisable, 13, {"E8=9", "50ms"}},
        {"EnableGray", Kest_VEDU_EnableGrayFor1DLUTwith3DLUT, 5, {"E8=11", "50ms"}},
        {"DisableGray", Kest_VEDU_DisableGrayFor1DLUTwith3DLUT, 19, {"E8=12", "50ms"}},
        {"3DLUT_Initialize_Zero", Kest_VEDU_3DLUT_Initialize_Zero, 6, {"E8=10", "50ms"}},
        {"GammaEnableAll", Kest_VEDU_GammaEnableAll, 0, {}, -3},
        {"ColorMatrixEnable", Kest_VEDU_ColorMatrixEnable, 7, {}, -3},
    });
}

TEST_F(ColorEngineTest, ThreeDLutEnableSwitchesGreyByOption) {
    // The inner lambda copies option, because it is called only after enable has returned. Options
    // 1 and 2 follow the 3D LUT switch with 12, the value DisableGray sends; 3 and 4 follow it
    // with 11, the value of EnableGray; 0 sends neither.
    const auto enable = [](std::int32_t option) { return [option] { return Kest_VEDU_3DLUTEnable(option); }; };
    run({
        {"option 0", enable(0), 5, {"E8=8", "50ms"}},
        {"option 1", enable(1), 5, {"E8=8", "50ms", "E8=12", "50ms"}},
        {"option 2", enable(2), 9, {"E8=8", "50ms", "E8=12", "50ms"}},
        {"option 3", enable(3), 13, {"E8=8", "50ms", "E8=11", "50ms"}},
        {"option 4", enable(4), 19, {"E8=8", "50ms", "E8=11", "50ms"}},
        {"unrecognised", enable(3), 0, {}, -3},
    });
}

TEST_F(ColorEngineTest, GamutMappingFramePerScaler) {
    // Only flag 1 adds the matrix step, 7 on prepare and 6 on finish; flag 2 on scaler 19 behaves
    // like 0. Finish sends the enabling partner of each disabling value, so 5, 1, 3 becomes 4, 0,
    // 2. Unlike the GammaDisableAll sequences, the waits between writes are 50 ms.
    const auto prepare = [](std::int32_t m) { return [m] { return Kest_VEDU_PrepareGamutMapping(m); }; };
    const auto finish = [](std::int32_t m) { return [m] { return Kest_VEDU_FinishGamutMapping(m); }; };
    run({
        {"prepare", prepare(0), 13, {"E8=1", "50ms", "E8=5", "50ms"}},
        {"prepare with matrix", prepare(1), 13, {"E8=1", "50ms", "E8=5", "50ms", "E8=7", "50ms"}},
        {"prepare", prepare(0), 5, {"E8=5", "50ms", "E8=1", "50ms", "E8=3", "50ms"}},
        {"prepare with matrix", prepare(1), 9, {"E8=5", "50ms", "E8=1", "50ms", "E8=7", "50ms"}},
        {"prepare", prepare(0), 18, {"E8=5", "50ms", "E8=1", "50ms"}},
        {"prepare, matrix flag 2", prepare(2), 19, {"E8=5", "50ms", "E8=1", "50ms", "E8=3", "50ms"}},
        {"finish with matrix", finish(1), 19, {"E8=4", "50ms", "E8=0", "50ms", "E8=2", "50ms", "E8=6", "50ms"}},
        {"finish", finish(0), 13, {"E8=0", "50ms", "E8=4", "50ms"}},
        {"finish with matrix", finish(1), 9, {"E8=4", "50ms", "E8=0", "50ms", "E8=6", "50ms"}},
        {"finish", finish(0), 21, {"E8=4", "50ms", "E8=0", "50ms", "E8=2", "50ms"}},
        {"prepare", prepare(1), 0, {}, -3},
    });
}

// A failed early write is reported even when later writes of the sequence
// succeed; the sequence itself still runs in full.
TEST_F(ColorEngineTest, AnEarlyFailedWriteFailsTheSequence) {
    useScaler(kScalerNovatekUSB);
    // Each pair is an opcode and a value to refuse, one for the first write of each call below.
    // Refused writes do not enter monitor.writes: enabling all gamma blocks sends 0, 2, 4 and
    // leaves only 2 and 4 on record.
    monitor.refusedWrites = {{0xE8, 0}, {0xE8, 8}, {0xE8, 5}};
    EXPECT_EQ(Kest_VEDU_GammaEnableAll(), -2);
    EXPECT_EQ(monitor.writes, (std::vector<std::pair<std::int32_t, std::uint16_t>>{{0xE8, 2}, {0xE8, 4}}));

    // Only the record is emptied; the refusals stay in force for the next call.
    monitor.writes.clear();
    EXPECT_EQ(Kest_VEDU_3DLUTEnable(2), -2);
    EXPECT_EQ(monitor.writes, (std::vector<std::pair<std::int32_t, std::uint16_t>>{{0xE8, 12}}));

    monitor.writes.clear();
    EXPECT_EQ(Kest_VEDU_PrepareGamutMapping(1), -2);
    EXPECT_EQ(monitor.writes, (std::vector<std::pair<std::int32_t, std::uint16_t>>{{0xE8, 1}, {0xE8, 3}, {0xE8, 7}}));
}

}  // namespace
