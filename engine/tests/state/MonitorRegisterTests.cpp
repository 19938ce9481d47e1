/*
 * Exercises commands that each work on a single register, and readers that split one register word
 * into several fields. A test selects a scaler, presets registers or failures in the fake monitor,
 * and compares the recorded steps with the decoded values. Whether a command depends on the scaler
 * is part of what is checked: some give -3 for scaler 0, others run regardless. The progress-bar
 * flags are globals shared with the code under test, so their state carries over from one call to
 * the next.
 */
#include "StateFixture.h"
#include "monitor/ColorMatrixWords.h"
#include "monitor/PanelInformation.h"
#include "monitor/PictureMode.h"
#include "monitor/ProgressBar.h"
#include "monitor/SavedSettings.h"
#include "monitor/UserModeAndFlash.h"

namespace {

using namespace tintor;

TEST_F(StateTest, ProgressBarHonoursItsFlags) {
    useScaler(0);  // no command depends on the scaler
    EXPECT_EQ(Kest_VEDU_SetCurrentValueOfProgressBar(37), 0);
    // The value is sent on top of 256, the word that shows an empty bar: 256 + 37 = 293. Writing
    // plain 0 hides the bar.
    EXPECT_EQ(monitor.steps, (Steps{"E3=293", "100ms"}));

    clearRecords();
    g_bBlockToChangeProgressBar = true;
    EXPECT_EQ(Kest_VEDU_SetCurrentValueOfProgressBar(40), 0);
    // The block flag is taken back before the hide flag is set, so each is shown to suppress the
    // write by itself. A suppressed update still counts as success.
    g_bBlockToChangeProgressBar = false;
    Kest_VEDU_UpdateHideProgressBar(true);
    EXPECT_EQ(Kest_VEDU_SetCurrentValueOfProgressBar(41), 0);
    EXPECT_TRUE(monitor.steps.empty());

    EXPECT_EQ(Kest_VEDU_ShowProgressBar(), 0);
    EXPECT_FALSE(g_bHideProgressBar);
    EXPECT_EQ(Kest_VEDU_HideProgressBar(), 0);
    EXPECT_TRUE(g_bHideProgressBar);
    EXPECT_EQ(monitor.steps, (Steps{"E3=256", "100ms", "E3=0", "100ms"}));

    monitor.registers[0xE3] = 0x150;
    unsigned int value = 0;
    EXPECT_EQ(Kest_VEDU_GetCurrentValueOfProgressBar(&value), 0);
    // The reader returns the raw word, with the 256 still in it: 0x150 is 256 + 80.
    EXPECT_EQ(value, 0x150u);

    monitor.failingWrites = 5;
    EXPECT_EQ(Kest_VEDU_HideProgressBar(), -2);
}

TEST_F(StateTest, UserModeAndFlashErase) {
    const auto erase = [](std::int32_t block) { return [block] { return Kest_VEDU_SetEraseFlashblock(block); }; };
    const auto confirm = [](std::int32_t kind) { return [kind] { return Kest_VEDU_ConfirmCalibration(kind); }; };
    // Confirm kind 1 sends the same FC=5 as user calibration mode, and kind 2 the FC=4 of user
    // mode, but an unsupported scaler comes back as -5 instead of -3. Erase writes only on scaler
    // 19 in these rows; the 100 ms wait takes place even where nothing is written, including
    // before the -3.
    expectCommands({
        {"user calibration mode", Kest_VEDU_SetUserCalibrationMode, 5, {"FC=5", "50ms"}},
        {"user mode", Kest_VEDU_SetUserMode, 9, {"FC=4", "50ms"}},
        {"user mode", Kest_VEDU_SetUserMode, 0, {}, -3},
        {"confirm 1", confirm(1), 13, {"FC=5", "50ms"}},
        {"confirm 2", confirm(2), 13, {"FC=4", "50ms"}},
        {"confirm", confirm(1), 0, {}, -5},
        {"erase", erase(3), 19, {"FC=3", "100ms"}},
        {"erase", erase(3), 5, {"100ms"}},
        {"erase", erase(3), 0, {"100ms"}, -3},
    });

    useScaler(kScalerNovatekUSB);
    monitor.registers[0xFC] = 2;
    // Presetting 9 shows that the output is overwritten. On the STM scaler the call only waits and
    // reports 0, and for scaler 0 it sets 0 even though it returns -3.
    std::uint32_t value = 9;
    EXPECT_EQ(Kest_VEDU_GetEraseFlashblock(&value), 0);
    EXPECT_EQ(value, 2u);
    useScaler(kScalerSTM);
    value = 9;
    EXPECT_EQ(Kest_VEDU_GetEraseFlashblock(&value), 0);
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(monitor.steps, (Steps{"100ms"}));
    useScaler(0);
    value = 9;
    EXPECT_EQ(Kest_VEDU_GetEraseFlashblock(&value), -3);
    EXPECT_EQ(value, 0u);

    useScaler(kScalerMStar);
    monitor.refusedWrites = {{0xFC, 4}};
    // With FC=4 refused the result is -5, not the -2 other commands give for a failed write.
    EXPECT_EQ(Kest_VEDU_ConfirmCalibration(0), -5);
}

TEST_F(StateTest, SavedSettingsReadBrightnessThenGains) {
    useScaler(kScalerNovatek);
    monitor.registers = {{0x10, 80}, {0x16, 40}, {0x18, 45}, {0x1A, 52}};
    EXPECT_EQ(Kest_VEDU_SaveBeforeSetting(), 0);
    // The order is brightness, red, green, blue.
    EXPECT_EQ(monitor.reads, (std::vector<std::int32_t>{0x10, 0x16, 0x18, 0x1A}));
    EXPECT_EQ(m_stBeforeSetting.brightness, 80u);
    EXPECT_EQ(m_stBeforeSetting.red, 40u);
    EXPECT_EQ(m_stBeforeSetting.green, 45u);
    EXPECT_EQ(m_stBeforeSetting.blue, 52u);

    monitor.reads.clear();
    monitor.failingReads = 3;
    EXPECT_EQ(Kest_VEDU_SaveAfterSetting(), -2);
    // The brightness read is attempted three times before the save gives up.
    EXPECT_EQ(monitor.reads, (std::vector<std::int32_t>{0x10, 0x10, 0x10})) << "the gains are not read";

    useScaler(kScalerRealtek);
    // On this scaler the save succeeds without touching the monitor.
    EXPECT_EQ(Kest_VEDU_SaveAfterSetting(), 0);
    EXPECT_TRUE(monitor.steps.empty());
}

TEST_F(StateTest, PanelInformationFields) {
    struct Case {
        std::uint16_t value;
        std::uint32_t type, sensorType, lutCorrection, matrixType;
    };
    useScaler(kScalerMStar);
    // The panel type is the low four bits, as 0xFFFF giving 15 shows. In the upper byte 0x1505
    // sets bits 8, 10 and 12 while 0x0A0B sets 9 and 11; the three flags read 1 for the first word
    // and 0 for the second.
    for (const Case c : {Case{0x1505, 5, 1, 1, 1}, Case{0x0A0B, 11, 0, 0, 0}, Case{0xFFFF, 15, 1, 1, 1}}) {
        SCOPED_TRACE(c.value);
        monitor.registers[0xE9] = c.value;
        std::uint32_t field = 99;
        EXPECT_EQ(Kest_VEDU_GetPanelType(&field), 0);
        EXPECT_EQ(field, c.type);
        EXPECT_EQ(Kest_VEDU_GetReferenceSensorValueType(&field), 0);
        EXPECT_EQ(field, c.sensorType);
        EXPECT_EQ(Kest_VEDU_Get1DLUTRegisterCorrection(&field), 0);
        EXPECT_EQ(field, c.lutCorrection);
        EXPECT_EQ(Kest_VEDU_GetMatrixType(&field), 0);
        EXPECT_EQ(field, c.matrixType);
    }
    useScaler(kScalerRealtek);
    std::uint32_t type = 0;
    Kest_VEDU_GetPanelType(&type);
    // The Realtek scaler needs a 1000 ms wait ahead of the read.
    EXPECT_EQ(monitor.steps, (Steps{"1000ms", "E9?", "100ms"}));
}

TEST_F(StateTest, GammaInfoCodes) {
    struct Case {
        std::uint16_t value;
        std::int32_t result;
        std::uint32_t bitDepth, entries;
    };
    useScaler(kScalerMStar);
    // The low digit selects the bit depth and the high digit the table size: 0x21 gives 10 bits
    // and 1024 entries, 0x13 gives 14 bits and 512. A low digit of 4 or a high digit of 3 is
    // unknown, returns -3 and leaves both outputs at 0.
    for (const Case c : {Case{0x00, 0, 8, 256}, Case{0x21, 0, 10, 1024}, Case{0x13, 0, 14, 512},
                         Case{0x04, -3, 0, 0}, Case{0x30, -3, 0, 0}}) {
        SCOPED_TRACE(c.value);
        monitor.registers[0xE5] = c.value;
        std::uint32_t bitDepth = 0;
        std::uint32_t entries = 0;
        EXPECT_EQ(Kest_VEDU_GetGammaInfo(&bitDepth, &entries), c.result);
        EXPECT_EQ(bitDepth, c.bitDepth);
        EXPECT_EQ(entries, c.entries);
    }
    useScaler(0);
    std::uint32_t bitDepth = 0;
    EXPECT_EQ(Kest_VEDU_GetGammaInfo(&bitDepth, &bitDepth), -3);
}

TEST_F(StateTest, SingleRegisterCommands) {
    const auto setMatrix = [] { return Kest_VEDU_SetColorMatrix(0x11234); };
    const auto setFlashMatrix = [] { return Kest_VEDU_SetColorMatrixToFlash_NVT(-2); };
    const auto pictureMode = [] { return Kest_VEDU_ChangePictureMode(15); };
    const auto peak = [] { return Kest_VEDU_SetPeakBrightness(600); };
    // Matrix words are cut to 16 bits: 0x11234 is sent as 0x1234, which is 4660, and -2 as 65534.
    // The peak register has no scaler check, so it is written even for scaler 0, where the picture
    // mode is refused.
    expectCommands({
        {"colour matrix word", setMatrix, 5, {"E7=4660", "100ms"}},
        {"flash matrix word", setFlashMatrix, 19, {"EC=65534", "100ms"}},
        {"picture mode", pictureMode, 9, {"15=15", "50ms"}},
        {"picture mode", pictureMode, 0, {}, -3},
        {"peak register", peak, 0, {"E1=600", "100ms"}},
    });

    useScaler(kScalerNovatekUSB);
    // Three different values, so a getter reading the wrong register would be caught.
    monitor.registers[0xE7] = 0x0102;
    monitor.registers[0xEC] = 0x0304;
    monitor.registers[0xE1] = 350;
    std::uint32_t word = 0;
    EXPECT_EQ(Kest_VEDU_GetColorMatrix(&word), 0);
    EXPECT_EQ(word, 0x0102u);
    EXPECT_EQ(Kest_VEDU_GetColorMatrixToFlash_NVT(&word), 0);
    EXPECT_EQ(word, 0x0304u);
    EXPECT_EQ(Kest_VEDU_GetPeakBrightness(&word), 0);
    EXPECT_EQ(word, 350u);
}

}  // namespace
