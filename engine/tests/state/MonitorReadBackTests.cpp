/*
 * Reads tables and values back from the fake monitor in blocks, and checks two calls that send
 * byte blocks, for peak brightness and the 1D LUT register. The fake records the arguments of each
 * request and fills LUT replies with running numbers, so a block stored at the wrong offset shows
 * up as a wrong value. Failures are injected by block call number, counted from zero: setting
 * failingBlockCalls to the current blockCalls makes the very next call fail.
 */
#include <array>

#include "StateFixture.h"
#include "monitor/LutRegister.h"
#include "monitor/MonitorReadBacks.h"
#include "monitor/PictureMode.h"

namespace {

using namespace tintor;

TEST_F(StateTest, OneDLutIsReadInBlocksOfSixty) {
    struct Case {
        std::int32_t entries;
        std::vector<std::array<int, 2>> blocks;  // start, count
    };
    // A table that is not a multiple of 60 ends in a short block: 256 entries are four blocks of
    // 60 and one of 16. An exact multiple such as 120 must not add an empty request, and 0 entries
    // send none.
    const Case cases[] = {
        {256, {{0, 60}, {60, 60}, {120, 60}, {180, 60}, {240, 16}}},
        {120, {{0, 60}, {60, 60}}},
        {59, {{0, 59}}},
        {0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        monitor.lut1DRequests.clear();
        // The extra element keeps 0xFFFF as a marker against writing past the table, and keeps the
        // buffer non-empty when there are 0 entries.
        std::vector<std::uint16_t> buffer(static_cast<std::size_t>(c.entries) + 1, 0xFFFF);
        EXPECT_EQ(Kest_VEDU_Get1DLUTforTargetPictureMode(buffer.data(), c.entries, 52, 2, 3), 0);
        ASSERT_EQ(monitor.lut1DRequests.size(), c.blocks.size());
        for (std::size_t i = 0; i < c.blocks.size(); ++i) {
            const auto& request = monitor.lut1DRequests[i];
            const int start = c.blocks[i][0];
            const int count = c.blocks[i][1];
            // The last two arguments of the call, 2 and 3, appear in the request in reverse order.
            // The final field is the size in bytes, two per entry, so the block of 16 asks for 32.
            EXPECT_EQ(request, (std::array<int, 6>{start, count, 52, 3, 2, 2 * count}));
        }
        for (int i = 0; i < c.entries; ++i) ASSERT_EQ(buffer[static_cast<std::size_t>(i)], i) << "entry " << i;
        EXPECT_EQ(buffer.back(), 0xFFFF) << "nothing past the table";
    }
}

TEST_F(StateTest, ThreeDLutIsReadInBlocksOfTwentyTriples) {
    // Three words per triple. 4913 triples make 245 blocks of 20 and a last one of 13, 246 in all;
    // at six bytes per triple they ask for 120 and 78 bytes.
    std::vector<std::uint16_t> buffer(3 * 4913);
    EXPECT_EQ(Kest_VEDU_Get3DLUTforTargetPictureMode(buffer.data(), 4913, 51), 0);
    ASSERT_EQ(monitor.lut3DRequests.size(), 246u);
    EXPECT_EQ(monitor.lut3DRequests.front(), (std::array<int, 6>{0, 20, 51, 0, 0, 120}));
    EXPECT_EQ(monitor.lut3DRequests.back(), (std::array<int, 6>{4900, 13, 51, 0, 0, 78}));
    for (std::size_t i = 0; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], i) << "value " << i;
}

TEST_F(StateTest, AFailedBlockFailsTheWholeRead) {
    std::vector<std::uint16_t> buffer(256);
    // Fails the second of five blocks. The later ones succeed, yet the result must remain -2.
    monitor.failingBlockCalls = {1};
    EXPECT_EQ(Kest_VEDU_Get1DLUTforTargetPictureMode(buffer.data(), 256, 27, 1, 3), -2);
    EXPECT_EQ(monitor.lut1DRequests.size(), 5u) << "every block is still requested";

    std::vector<std::uint16_t> lut(3 * 100);
    // 100 triples take five blocks, so an offset of 4 hits the last one.
    monitor.failingBlockCalls = {monitor.blockCalls + 4};
    EXPECT_EQ(Kest_VEDU_Get3DLUTforTargetPictureMode(lut.data(), 100, 27), -2) << "the last block";

    // A null buffer and a negative count are rejected with the same -2 as a failed transfer.
    EXPECT_EQ(Kest_VEDU_Get1DLUTforTargetPictureMode(nullptr, 10, 27, 1, 3), -2);
    EXPECT_EQ(Kest_VEDU_Get1DLUTforTargetPictureMode(buffer.data(), -1, 27, 1, 3), -2);
}

TEST_F(StateTest, MatrixToneMappingAndSerialNumber) {
    std::array<std::uint16_t, 9> matrix{};
    EXPECT_EQ(Kest_VEDU_GetMatrixforTargetPictureMode(matrix.data(), 9, 56), 0);
    EXPECT_EQ(monitor.matrixRequests, (std::vector<std::array<int, 2>>{{56, 18}}));
    EXPECT_EQ(matrix[8], 108);

    std::array<std::uint16_t, 24> table{};
    EXPECT_EQ(Kest_VEDU_GetToneMappingTableforTargetPictureMode(table.data(), 12, 1000, 51), 0);
    // Twelve entries fill 24 words, two per entry, hence the 48 bytes in the request.
    EXPECT_EQ(monitor.toneMappingRequests, (std::vector<std::array<int, 4>>{{51, 4, 1000, 48}}));
    EXPECT_EQ(table[23], 23);

    // Thirteen characters for a buffer of twelve: the X must be dropped, leaving 9 as the last
    // byte. The length is passed by pointer and is still 12 afterwards.
    monitor.serialNumber = {'S', 'N', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'X'};
    std::array<unsigned char, 12> serial{};
    unsigned char length = 12;
    EXPECT_EQ(Kest_VEDU_GetMonitorSerialNumber(serial.data(), &length), 0);
    EXPECT_EQ(length, 12);
    EXPECT_EQ(serial.back(), '9');

    monitor.failingBlockCalls = {monitor.blockCalls};
    EXPECT_EQ(Kest_VEDU_GetMatrixforTargetPictureMode(matrix.data(), 9, 56), -2);
}

TEST_F(StateTest, PixelCheckerFillsSixOutputsOnlyOnSuccess) {
    monitor.pixel = {1, 2, 3, 4, 5, 6};
    std::array<std::uint16_t, 6> out{};
    EXPECT_EQ(Kest_VEDU_GetPixelChecker(10, 20, &out[0], &out[1], &out[2], &out[3], &out[4], &out[5]), 0);
    EXPECT_EQ(out, (std::array<std::uint16_t, 6>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(monitor.pixelRequests, (std::vector<std::array<unsigned long, 4>>{{10, 20, 6, 12}}));

    // The marker 77 would reveal an output written before the failure was noticed.
    out.fill(77);
    monitor.failingBlockCalls = {monitor.blockCalls};
    EXPECT_EQ(Kest_VEDU_GetPixelChecker(10, 20, &out[0], &out[1], &out[2], &out[3], &out[4], &out[5]), -2);
    EXPECT_EQ(out, (std::array<std::uint16_t, 6>{77, 77, 77, 77, 77, 77}));
}

TEST_F(StateTest, PeakBrightnessBlocks) {
    struct Case {
        std::uint32_t peak;
        std::uint32_t pictureMode;
        Bytes block;
    };
    // Picture mode and peak are sent as 16-bit values, high byte first, followed by two zero
    // bytes: 51 is 00 33 and 400 is 01 90. Wrapping 70000 would have sent 4464 (11 70) instead of
    // FF FF.
    const Case cases[] = {
        {400, 51, {0x00, 0x33, 0x01, 0x90, 0x00, 0x00}},
        {1000, 52, {0x00, 0x34, 0x03, 0xE8, 0x00, 0x00}},
        {70000, 27, {0x00, 0x1B, 0xFF, 0xFF, 0x00, 0x00}},  // beyond 16 bits: clamped, not wrapped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.peak);
        clearRecords();
        EXPECT_EQ(Kest_VEDU_SetPeakBrightnessForTargetPictureMode(c.peak, c.pictureMode), 0);
        EXPECT_EQ(monitor.peakBrightnessBlocks.back(), c.block);
        EXPECT_EQ(monitor.blockWidths.back(), 1);
        EXPECT_EQ(monitor.steps, (Steps{"SetPeakBrightness", "100ms"}));
    }
    std::uint32_t peak = 0;
    EXPECT_EQ(Kest_VEDU_GetPeakBrightnessForTargetPictureMode(&peak, 52), 0);
    // This matches the 1000 the second case wrote for mode 52, not the clamped value sent last for
    // mode 27.
    EXPECT_EQ(peak, 1000u);

    // A failed read must leave the caller's value alone, so 5 has to survive.
    peak = 5;
    monitor.failingBlockCalls = {monitor.blockCalls};
    EXPECT_EQ(Kest_VEDU_GetPeakBrightnessForTargetPictureMode(&peak, 52), -2);
    EXPECT_EQ(peak, 5u);
}

TEST_F(StateTest, OneDLutRegisterBlocks) {
    struct Case {
        std::uint16_t index, red, green, blue;
        std::uint8_t phase;
        Bytes block;
    };
    // The block holds a fixed 03, the phase, then index, red, green and blue, each high byte
    // first. Index 0x0102 becomes 01 02 and blue 256 becomes 01 00; the phase is passed on
    // unchanged for 0, 1 and 2.
    const Case cases[] = {
        {0, 0, 0, 0, 0, {0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {0x0102, 0x0304, 0xA0B0, 0xFFFF, 1, {0x03, 0x01, 0x01, 0x02, 0x03, 0x04, 0xA0, 0xB0, 0xFF, 0xFF}},
        {1023, 65535, 0, 256, 1, {0x03, 0x01, 0x03, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}},
        {0, 0, 0, 0, 2, {0x03, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        clearRecords();
        EXPECT_EQ(Kest_VEDU_Set1DLUTRegister(c.index, c.red, c.green, c.blue, c.phase), 0);
        EXPECT_EQ(monitor.lutRegisterBlocks.back(), c.block);
        EXPECT_EQ(monitor.blockWidths.back(), 1);
        EXPECT_EQ(monitor.steps, (Steps{"Set1DLUTRegister", "100ms"}));
    }
    monitor.failingBlockCalls = {monitor.blockCalls};
    EXPECT_EQ(Kest_VEDU_Set1DLUTRegister(1, 2, 3, 4, 1), -2);
}

}  // namespace
