/*
 * Sends picture-mode data through the engine's commands and checks that the virtual monitor files
 * them under the right picture mode. A calibration target comes first where tables are involved,
 * because it selects the mode that the following writes go to. The results are then read back by
 * mode number, through the engine or directly from the virtual monitor. Modes that were not
 * written are read too, to show that they keep their LUT, answer a start level or refuse the read.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ScalerLab.h"
#include "frame/RunGlobals.h"
#include "lab/monitor/VirtualMonitor.h"
#include "monitor/ColorEngine.h"
#include "monitor/ColorMatrixWords.h"
#include "monitor/LutRegister.h"
#include "monitor/LutTransfer.h"
#include "monitor/MonitorInterface.h"
#include "monitor/MonitorReadBacks.h"
#include "monitor/PatchDisplay.h"
#include "monitor/PictureMode.h"
#include "monitor/Registers.h"
#include "monitor/TargetInformation.h"

// Picture-mode targets, peak brightness, the 1D-LUT register and the table
// read-backs, through the engine's commands on the virtual monitor.
namespace {

using namespace tintor;

class PictureModeOnTheLab : public ScalerLabTest {
protected:
    std::uint16_t pictureModeRegister() {
        std::uint16_t current = 0, maximum = 0;
        EXPECT_EQ(Kest_VEDU_GetOpcodeVal(0x15, &current, &maximum), 0);
        return current;
    }

    // A target whose values reveal the conversions on the way to the monitor. The fraction in
    // 6500.7 tells cutting from rounding, as 6500 is expected and not 6501; the brightness arrives
    // times ten, and gamma 2.2 arrives as 22.
    static _SCalibrationTargetInformation calibrationTarget(std::int32_t pictureMode, std::int32_t colorSpace) {
        _SCalibrationTargetInformation targets;
        targets.uPictureModeCode = pictureMode;
        targets.iTargetPurpose = 0;
        targets.eColorSpace = colorSpace;
        targets.stPrimaries = {0.7, 0.3, 0.2, 0.7, 0.15, 0.05};
        targets.dTargetColorTemp = 6500.7;
        targets.dTargetBrightness = 1000.0;
        targets.dTargetGamma = 2.2;
        return targets;
    }

    std::vector<std::uint16_t> read1DLut(std::uint32_t pictureMode, std::uint32_t channel, int entries) {
        // Filled with 0xFFFF, which is above the expected top of 16383, so an entry the read
        // leaves out stands out.
        std::vector<std::uint16_t> table(static_cast<std::size_t>(entries), 0xFFFF);
        EXPECT_EQ(Kest_VEDU_Get1DLUTforTargetPictureMode(table.data(), entries, pictureMode, channel, 3), 0);
        return table;
    }
};

TEST_F(PictureModeOnTheLab, TargetBlocksSelectTheirPictureModeAndKeepTheTargets) {
    useScaler(6);
    struct Case {
        std::int32_t colorSpace;
        std::uint16_t code;
        std::array<double, 6> primaries;
    };
    // Each case passes the same primaries in. Colour space 3 keeps them, while 1 and 8 replace
    // them with the Rec. 709 and Rec. 2020 primaries.
    const Case cases[] = {
        {3, 0, {0.7, 0.3, 0.2, 0.7, 0.15, 0.05}},
        {1, 6, {0.64, 0.33, 0.30, 0.60, 0.15, 0.06}},
        {8, 2, {0.708, 0.292, 0.17, 0.797, 0.131, 0.046}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colorSpace);
        ASSERT_EQ(Kest_VEDU_SetCalibrationTargetInformation(calibrationTarget(27, c.colorSpace)), 0);
        EXPECT_EQ(pictureModeRegister(), 27);
        const auto mode = application->monitor().pictureMode(27);
        // Stops here if the monitor doesn't know the mode or holds no target for it, since the
        // lines below dereference both.
        ASSERT_TRUE(mode && mode->target);
        EXPECT_EQ(mode->target->purpose, 0);
        EXPECT_EQ(mode->target->colorSpaceCode, c.code);
        for (std::size_t i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(mode->target->primaries[i], c.primaries[i]) << i;
        EXPECT_EQ(mode->target->colorTemperature, 6500);
        EXPECT_EQ(mode->target->luminance, 10000) << "1000 cd/m2 goes as 10000";
        EXPECT_EQ(mode->target->gammaCode, 22);
    }

    _SCalibrationTargetInformation validation;
    validation.uPictureModeCode = 23;
    validation.iTargetPurpose = 1;
    ASSERT_EQ(Kest_VEDU_SetCalibrationTargetInformation(validation), 0);
    EXPECT_EQ(pictureModeRegister(), 23);
    const auto mode = application->monitor().pictureMode(23);
    ASSERT_TRUE(mode && mode->target);
    EXPECT_EQ(mode->target->purpose, 1);
    // Must hold before back() is called, which is undefined on an empty log.
    ASSERT_FALSE(application->monitor().transferLog().empty());
    EXPECT_EQ(application->monitor().transferLog().back().bytes.size(), 7u);
}

TEST_F(PictureModeOnTheLab, PeakBrightnessIsKeptPerPictureMode) {
    useScaler(21);
    ASSERT_EQ(Kest_VEDU_SetPeakBrightnessForTargetPictureMode(480, 51), 0);
    // Both modes are set before either is read; a single value shared by all modes would answer
    // 1000 for mode 51 and fail.
    ASSERT_EQ(Kest_VEDU_SetPeakBrightnessForTargetPictureMode(1000, 52), 0);
    std::uint32_t peak = 0;
    ASSERT_EQ(Kest_VEDU_GetPeakBrightnessForTargetPictureMode(&peak, 51), 0);
    EXPECT_EQ(peak, 480u);
    ASSERT_EQ(Kest_VEDU_GetPeakBrightnessForTargetPictureMode(&peak, 52), 0);
    EXPECT_EQ(peak, 1000u);
    ASSERT_EQ(Kest_VEDU_GetPeakBrightnessForTargetPictureMode(&peak, 53), 0);
    EXPECT_EQ(peak, static_cast<std::uint32_t>(application->description().panel.startPeakLevel))
        << "a mode never set answers the lab's start level (normal unless the lab says otherwise)";
}

// The low-grey correction's scalers: read the picture mode's LUT, open an
// update, write entries, complete it, and read the entries back.
TEST_F(PictureModeOnTheLab, LutRegisterEntriesReadBackInThePictureModesLut) {
    struct Case {
        int scaler;
        int entries;
        std::uint16_t top;
    };
    // The table length follows the scaler, 256 or 1024 entries, while the highest value is 16383
    // on both.
    for (const Case c : {Case{6, 256, 16383}, Case{21, 1024, 16383}}) {
        SCOPED_TRACE(c.scaler);
        useScaler(c.scaler);
        ASSERT_EQ(Kest_VEDU_SetCalibrationTargetInformation(calibrationTarget(27, 1)), 0);
        // Read from channel 1 but used below as the starting point for all three channels, and for
        // mode 23 too, so these must begin with equal tables.
        const auto before = read1DLut(27, 1, c.entries);
        EXPECT_EQ(before.front(), 0);
        EXPECT_EQ(before.back(), c.top);
        EXPECT_TRUE(std::is_sorted(before.begin(), before.end()));

        // The last argument chooses the step: 0 opens an update, 1 writes one entry for the three
        // channels, 2 completes it. An entry sent before the opening must be refused.
        EXPECT_NE(Kest_VEDU_Set1DLUTRegister(5, 1, 2, 3, 1), 0) << "an entry outside an open update";
        ASSERT_EQ(Kest_VEDU_Set1DLUTRegister(0, 0, 0, 0, 0), 0);
        ASSERT_EQ(Kest_VEDU_Set1DLUTRegister(5, 100, 200, 300, 1), 0);
        ASSERT_EQ(Kest_VEDU_Set1DLUTRegister(55, 1100, 1200, 1300, 1), 0);
        // The first index past the end, 256 for a table of 0 to 255. The refusal doesn't end the
        // update: it can still be completed, and the two entries before it are kept.
        EXPECT_NE(Kest_VEDU_Set1DLUTRegister(static_cast<std::uint16_t>(c.entries), 1, 1, 1, 1), 0)
            << "an index past the table";
        ASSERT_EQ(Kest_VEDU_Set1DLUTRegister(0, 0, 0, 0, 2), 0);

        const std::array<std::uint16_t, 3> at5{100, 200, 300}, at55{1100, 1200, 1300};
        for (std::uint32_t channel = 1; channel <= 3; ++channel) {
            // For channel 2, entry 5 becomes 200 and entry 55 becomes 1200; the rest has to equal
            // the table read before.
            auto expected = before;
            expected[5] = at5[channel - 1];
            expected[55] = at55[channel - 1];
            EXPECT_EQ(read1DLut(27, channel, c.entries), expected) << "channel " << channel;
        }
        EXPECT_EQ(read1DLut(23, 1, c.entries), before) << "other picture modes keep their LUT";
    }
}

TEST_F(PictureModeOnTheLab, ReadBacksAnswerWhatThePictureModeHolds) {
    useScaler(6);
    ASSERT_EQ(Kest_VEDU_SetCalibrationTargetInformation(calibrationTarget(52, 8)), 0);

    // A delta LUT the monitor takes, with words that differ from their neighbours: each output
    // moves 1 to 3 codes towards mid-grey (twice the codes in bits 8..0, bit 9 for down).
    std::vector<std::uint16_t> lut3D(kFull3DLutValues);
    // Three words per node, with the first grid index running fastest. Word 4 is node 1, output 1,
    // at index 0 on its axis, giving 2 * 2 = 4. Word 24 is node 8, output 0, at index 8, which
    // counts as the upper half and gives 2 | 0x200 = 0x202.
    for (std::size_t i = 0; i < lut3D.size(); ++i) {
        const std::size_t node = i / 3;
        const std::size_t gridIndex[3] = {node % 17, node / 17 % 17, node / 289};
        const bool isUpperHalf = gridIndex[i % 3] >= 8;
        lut3D[i] = static_cast<std::uint16_t>(2 * (1 + i % 3) | (isUpperHalf ? 0x200 : 0));
    }
    ASSERT_EQ(Kest_VEDU_Write_Full_3DLUT_Gamma_LUT_MStar_USB_Quarnet(lut3D.data(), kFull3DLutValues), 0);
    std::vector<std::uint16_t> read3D(kFull3DLutValues);
    ASSERT_EQ(Kest_VEDU_Get3DLUTforTargetPictureMode(read3D.data(), 17 * 17 * 17, 52), 0);
    EXPECT_EQ(read3D, lut3D);
    EXPECT_NE(Kest_VEDU_Get3DLUTforTargetPictureMode(read3D.data(), 17 * 17 * 17, 27), 0)
        << "a mode that never received a 3D LUT";

    std::array<std::uint8_t, 90> pq{};
    // Twelve pairs of four bytes from offset 42 fill the block to its end at 90, high byte first.
    // The last pair, 1200 and 1080, lies at bytes 86 to 89 as 04 B0 04 38; the 42 bytes in front
    // stay zero.
    for (std::size_t k = 0; k < 12; ++k) {
        const auto source = static_cast<std::uint16_t>(100 * (k + 1)), target = static_cast<std::uint16_t>(90 * (k + 1));
        pq[42 + 4 * k] = static_cast<std::uint8_t>(source >> 8);
        pq[43 + 4 * k] = static_cast<std::uint8_t>(source);
        pq[44 + 4 * k] = static_cast<std::uint8_t>(target >> 8);
        pq[45 + 4 * k] = static_cast<std::uint8_t>(target);
    }
    ASSERT_EQ(Kest_VEDU_Write_HDR_Data_MStar_USB_Quarnet(pq.data(), 0, 90), 0);
    // Source and target alternate, so pair k is at 2k and 2k + 1, and the last one at 22 and 23.
    std::array<std::uint16_t, 24> pairs{};
    ASSERT_EQ(Kest_VEDU_GetToneMappingTableforTargetPictureMode(pairs.data(), 12, 1000, 52), 0);
    EXPECT_EQ(pairs[0], 100);
    EXPECT_EQ(pairs[1], 90);
    EXPECT_EQ(pairs[22], 1200);
    EXPECT_EQ(pairs[23], 1080);

    // A matrix transfer: 0, the count, the nine words, their XOR.
    const std::array<std::uint16_t, 9> words{0x100, 0x200, 0x300, 0x400, 0x500, 0x600, 0x700, 0x800, 0x900};
    std::uint16_t checksum = 0;
    ASSERT_EQ(Kest_VEDU_SetColorMatrix(0), 0);
    ASSERT_EQ(Kest_VEDU_SetColorMatrix(9), 0);
    for (const std::uint16_t word : words) {
        ASSERT_EQ(Kest_VEDU_SetColorMatrix(word), 0);
        // The XOR of the nine words comes to 0x100.
        checksum ^= word;
    }
    ASSERT_EQ(Kest_VEDU_SetColorMatrix(checksum), 0);
    std::uint32_t matrixStatus = 0;
    ASSERT_EQ(Kest_VEDU_GetColorMatrix(&matrixStatus), 0);
    EXPECT_EQ(matrixStatus, 2u) << "applied";
    std::array<std::uint16_t, 9> matrix{};
    ASSERT_EQ(Kest_VEDU_GetMatrixforTargetPictureMode(matrix.data(), 9, 52), 0);
    EXPECT_EQ(matrix, words);
    ASSERT_EQ(Kest_VEDU_ColorMatrixDisable(), 0) << "the pixel below passes no matrix";

    unsigned char serial[32] = {};
    // Passes the buffer size in and gets the length of the number back. The string is built from
    // that length and needs no terminating zero.
    unsigned char length = sizeof(serial);
    ASSERT_EQ(Kest_VEDU_GetMonitorSerialNumber(serial, &length), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(serial), length), application->description().serialNumber);

    stAPIColorPatchType hostPatch;
    ASSERT_EQ(Kest_VEDU_DrawPatch(255, 0, 51, hostPatch), 0);
    std::array<std::uint16_t, 6> pixel{};
    ASSERT_EQ(Kest_VEDU_GetPixelChecker(10, 20, &pixel[0], &pixel[1], &pixel[2], &pixel[3], &pixel[4], &pixel[5]), 0);
    // The 8-bit patch is reported in 10 bits: 255 becomes 1023, and 51 becomes 51 * 1023 / 255 =
    // 204.6, rounded to 205.
    EXPECT_EQ(pixel, (std::array<std::uint16_t, 6>{1023, 0, 205, 1023, 0, 205})) << "input, then processed";
}

}  // namespace
