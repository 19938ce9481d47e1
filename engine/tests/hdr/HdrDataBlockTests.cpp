/*
 * Checks how a measured HDR record is packed into the bytes of a data block and sent with the
 * header for its transfer kind. Most tests fill a record, write it through the scripted monitor
 * and compare words at fixed offsets; the clamping and gamma tests call the conversion functions
 * directly and need no monitor. Numbers are 16-bit, high byte first, and fractional values are
 * split into a whole word and a word of ten-thousandths.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "HdrPanel.h"
#include "tone/HdrDataBlock.h"

namespace {

using namespace tintor;

std::unique_ptr<sHDRData> measuredRecord(std::int32_t mode) {
    auto record = std::make_unique<sHDRData>();
    record->nHDRMode = mode;
    record->fMinLuminance = 0.05F;
    // A float holds 400.25 exactly, so the fraction comes out as 2500 without rounding trouble.
    record->fPeakLuminance = 400.25F;
    record->fWhiteX = 0.3127F;
    record->fWhiteY = 0.329F;
    record->fRedX = 0.708F;
    record->fRedY = 0.292F;
    record->fGreenX = 0.17F;
    record->fGreenY = 0.797F;
    record->fBlueX = 0.131F;
    record->fBlueY = 0.046F;
    record->fSystemGamma = 1.2F;
    for (int k = 0; k < kToneMappingPoints; ++k) {
        record->stSourceTable[k].nNit = kStandardNitList[k];
        // Each point gets its own target value, so a shifted or repeated table entry shows up.
        record->stTargetTable[k].nNit = 100 + k;
    }
    return record;
}

// Does no range check; the callers assert the block's length first.
std::vector<std::uint8_t> bytes(const std::vector<std::uint8_t>& block, std::size_t offset, std::size_t count) {
    return {block.begin() + static_cast<long>(offset), block.begin() + static_cast<long>(offset + count)};
}

using HdrDataBlockTransfer = HdrPanelTest;

TEST_F(HdrDataBlockTransfer, PqBlockCarriesTheMeasuredPanelAndTheTable) {
    const auto record = measuredRecord(1);
    ASSERT_EQ(Kest_VEDU_WriteHDRData_MStar_Quarnet(record.get(), 1000, kHdrTransferPqClipping), 0);
    ASSERT_EQ(monitor.hdrBlocks.size(), 1u);
    const auto& block = monitor.hdrBlocks[0];
    ASSERT_EQ(block.size(), 90u);
    EXPECT_FALSE(monitor.hdrBlockIsHlg[0]);
    EXPECT_EQ(hdrHeaders(), (std::vector<int>{6}));
    // 0x03E8 is 1000, the MaxCLL argument and not a value of the record.
    EXPECT_EQ(bytes(block, 0, 2), (std::vector<std::uint8_t>{0x03, 0xE8}));
    EXPECT_EQ(bytes(block, 2, 4), (std::vector<std::uint8_t>{0x00, 0x00, 0x01, 0xF4})) << "0.05 cd/m²";
    // 0x0190 is 400 and 0x09C4 is 2500, the fraction 0.25 in ten-thousandths.
    EXPECT_EQ(bytes(block, 6, 4), (std::vector<std::uint8_t>{0x01, 0x90, 0x09, 0xC4})) << "400.25 cd/m²";
    EXPECT_EQ(bytes(block, 10, 4), (std::vector<std::uint8_t>{0x00, 0x00, 0x0C, 0x37})) << "white x 0.3127";
    // The + 2 skips the whole part, which is 0 for a chromaticity, and reads the ten-thousandths.
    EXPECT_EQ(word(0, 14 + 2), 3290);
    EXPECT_EQ(word(0, 18 + 2), 7080);
    EXPECT_EQ(word(0, 22 + 2), 2920);
    EXPECT_EQ(word(0, 26 + 2), 1700);
    EXPECT_EQ(word(0, 30 + 2), 7970);
    EXPECT_EQ(word(0, 34 + 2), 1310);
    EXPECT_EQ(word(0, 38 + 2), 460);
    for (int k = 0; k < kToneMappingPoints; ++k) {
        SCOPED_TRACE(k);
        // A table point takes four bytes, source then target. Starting at byte 42, a block of 90
        // bytes holds (90 - 42) / 4 = 12 points.
        EXPECT_EQ(word(0, 42 + 4 * k), kStandardNitList[k]);
        EXPECT_EQ(word(0, 44 + 4 * k), 100 + k);
    }
}

TEST_F(HdrDataBlockTransfer, HlgBlockCarriesTheSystemGammaCode) {
    const auto record = measuredRecord(2);
    ASSERT_EQ(Kest_VEDU_WriteHDRData_MStar_Quarnet(record.get(), 1000, kHdrTransferHlg), 0);
    ASSERT_EQ(monitor.hdrBlocks.size(), 1u);
    const auto& block = monitor.hdrBlocks[0];
    // The first 42 bytes are laid out as for PQ; one gamma word and one zero word replace the
    // table, which makes 46.
    ASSERT_EQ(block.size(), 46u);
    EXPECT_TRUE(monitor.hdrBlockIsHlg[0]);
    EXPECT_EQ(hdrHeaders(), (std::vector<int>{22}));
    EXPECT_EQ(bytes(block, 0, 2), (std::vector<std::uint8_t>{0, 0})) << "HLG sends no MaxCLL";
    EXPECT_EQ(bytes(block, 42, 4), (std::vector<std::uint8_t>{0, 152, 0, 0})) << "γ 1.2";
    EXPECT_EQ(bytes(block, 2, 4), (std::vector<std::uint8_t>{0x00, 0x00, 0x01, 0xF4}));
}

TEST_F(HdrDataBlockTransfer, SignalRecordsGoWithHeader14) {
    const auto record = measuredRecord(3);
    ASSERT_EQ(Kest_VEDU_WriteHDRData_MStar_Quarnet(record.get(), 4000, kHdrTransferPqSignal), 0);
    EXPECT_EQ(hdrHeaders(), (std::vector<int>{14}));
    EXPECT_EQ(word(0, 0), 4000);
}

TEST_F(HdrDataBlockTransfer, RecordWithoutABlockSendsNothing) {
    struct Case {
        const char* name;
        std::int32_t kind;
        float peak;
    };
    // The first two cases have a valid record and the third a valid kind, so each refusal has a
    // single cause.
    const Case cases[] = {
        {"unknown transfer kind", 3, 400.0F},
        {"negative transfer kind", -1, 400.0F},
        {"peak not a number", kHdrTransferPqClipping, std::numeric_limits<float>::quiet_NaN()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto record = measuredRecord(1);
        record->fPeakLuminance = c.peak;
        EXPECT_EQ(Kest_VEDU_WriteHDRData_MStar_Quarnet(record.get(), 1000, c.kind), -12);
        EXPECT_TRUE(monitor.hdrBlocks.empty());
        // The record is checked before the transfer starts, so not even a register write goes out.
        EXPECT_TRUE(monitor.writes.empty());
    }
    EXPECT_EQ(Kest_VEDU_WriteHDRData_MStar_Quarnet(nullptr, 1000, kHdrTransferPqClipping), -12);
}

TEST(HdrDataBlockFields, OutOfRangeValuesAreClampedNotWrapped) {
    auto record = std::make_unique<sHDRData>();
    record->fPeakLuminance = 70000.0F;
    record->fMinLuminance = -3.0F;
    record->stSourceTable[0].nNit = 70000;
    record->stTargetTable[0].nNit = -5;
    // Wrapped to 16 bits, 70000 would become 4464 and -5 would become 65531. Clamping gives 65535
    // and 0.
    const auto block = buildHdrDataBlock(*record, 70000, kHdrTransferPqClipping);
    ASSERT_TRUE(block.has_value());
    const auto at = [&](std::size_t offset) { return block->bytes[offset] << 8 | block->bytes[offset + 1]; };
    EXPECT_EQ(at(0), 0xFFFF);
    EXPECT_EQ(at(6), 0xFFFF);
    EXPECT_EQ(at(2), 0);
    EXPECT_EQ(at(42), 0xFFFF);
    EXPECT_EQ(at(44), 0);
}

TEST(HdrSystemGammaCode, StepsOf0_00787) {
    EXPECT_EQ(convert2MTKsystemGamma(1.2), 152);
    EXPECT_EQ(convert2MTKsystemGamma(1.0), 127);   // 127.06
    // The code is rounded to the nearest step; cutting off the fraction would give 190.
    EXPECT_EQ(convert2MTKsystemGamma(1.5), 191);   // 190.60
    // A NaN has no nearest step and gets code 0.
    EXPECT_EQ(convert2MTKsystemGamma(std::nan("")), 0);
}

}  // namespace
