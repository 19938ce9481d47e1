/*
 * Drives the transfers into refusals, rejected checksums and polls that never see completion, and
 * checks the return code together with what reached the monitor. Codes differ by layer: a gamma
 * block writer answers -13 to a rejected checksum, the packers report -12, and the calls for LUT
 * files answer 7 or 413. Status reads are counted exactly, because the number of polls is part of
 * the behaviour under test. connect() starts a fresh record, so the counts begin again after it,
 * and settings such as corruptNextBlock or forcedStatus come after connect() and before the
 * transfer.
 */
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

#include "TransferMonitor.h"
#include "monitor/LutFileCalibrationState.h"
#include "tone/LutFileTransfers.h"
#include "monitor/LutTransfer.h"
#include "tone/GammaTablePacking.h"

// Refused transfers, the monitor's error answers and the status polls.
namespace {

using namespace std::chrono_literals;
using namespace tintor;

// The highest entry is 255 x step: 1020 for the step of 4 used here, which still fits a 10-bit
// LUT.
Table linearTable(std::uint16_t step) {
    Table table{};
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<std::uint16_t>(i * step);
    return table;
}

// Zero hits for a channel's header word is how the tests show that the channel was never started.
std::size_t writesOf(const TransferMonitor& monitor, std::int32_t opcode, std::uint16_t value) {
    return static_cast<std::size_t>(
        std::count(monitor.writes.begin(), monitor.writes.end(), std::make_pair(opcode, value)));
}

// A data block damaged in transit: the monitor answers the checksum with an
// error, the writer ends with -13 and the packer reports -12.
TEST_F(TransferTest, DamagedBlockEndsTheTransferWithTheChecksumError) {
    struct Case {
        std::int32_t scaler;
        std::int32_t (*packer)(std::uint16_t*, std::uint16_t*, std::uint16_t*);
    };
    const Case cases[] = {{kScalerMStar, Kest_VEDU_WriteLUTData_MStar},
                          {kScalerMStar20, Kest_VEDU_WriteUnCompressedLUTData_MStar},
                          {kScalerQuarnet, Kest_VEDU_WriteUnCompressedLUTData_MStar_Quarnet},
                          {kScalerNovatekUSB, Kest_VEDU_WriteLUTData_Novatek}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scaler);
        connect(c.scaler);
        Table red = linearTable(4), green = linearTable(4), blue = linearTable(4);
        // Set right before the packer runs, so it hits the first block, which is red's.
        monitor().corruptNextBlock = true;

        EXPECT_EQ(c.packer(red.data(), green.data(), blue.data()), -12);

        EXPECT_TRUE(decoded().gammaTables().tables().empty());
        ASSERT_FALSE(decoded().faults().empty());
        EXPECT_NE(decoded().faults().front().find("checksum"), std::string::npos);
        // Where red's header is 68, green's would be 68 + 8 = 76.
        EXPECT_EQ(writesOf(monitor(), 0xE6, 76), 0u) << "green must not follow a rejected red";
    }
}

TEST_F(TransferTest, BlockWriterAnswersMinus13WhenTheMonitorRejectsTheChecksum) {
    connect(kScalerMStar);
    std::vector<std::uint16_t> frame(131, 0);
    // Layout of the 131 words: header, count 128, 128 data words and the checksum at index 130.
    frame[0] = 68;
    frame[1] = 128;
    frame[130] = 0x1234;  // not the XOR of the zero data
    // One frame serves as all three channels. The rejected red ends the call, so three command
    // words were written; the data goes as a block and adds no status reads.
    EXPECT_EQ(Kest_VEDU_Write_Gamma_LUT_MStar_USB(frame.data(), frame.data(), frame.data(), 131), -13);
    EXPECT_EQ(monitor().statusReads, 3 * 2);  // header, length, checksum: a read-back and a status read each
}

// Word by word: status only after words 0, 1 and n - 1; a rejected green
// checksum stops the transfer before blue.
TEST_F(TransferTest, RealtekWordByWordReadsStatusOnlyAtHeaderLengthAndChecksum) {
    connect(kScalerRealtek);
    std::array<std::vector<std::uint16_t>, 3> frames;
    const std::uint16_t headers[] = {12, 20, 36};
    for (int channel = 0; channel < 3; ++channel) {
        // 260 words in the end: header, the count 257, 256 entries, the closing 1023, and the
        // checksum over words 2 to 258.
        frames[channel] = {headers[channel], 257};
        for (int i = 0; i < 256; ++i) frames[channel].push_back(static_cast<std::uint16_t>(i * 256));
        frames[channel].push_back(1023);
        std::uint16_t checksum = 0;
        for (std::size_t i = 2; i < 259; ++i) checksum ^= frames[channel][i];
        frames[channel].push_back(checksum);
    }
    // One flipped bit makes green's checksum fail while red, sent before it, is intact.
    frames[1].back() ^= 1;

    EXPECT_EQ(Kest_VEDU_Write_Gamma_LUT_RealTek(frames[0].data(), frames[1].data(), frames[2].data(), 260), -13);

    // Every word is read back; the status is read after three of them, for red and green.
    EXPECT_EQ(monitor().statusReads, 2 * (260 + 3));
    EXPECT_EQ(writesOf(monitor(), 0xE6, 36), 0u);
    // Red was accepted before green failed and stays decoded; a failed transfer is not rolled
    // back.
    ASSERT_NE(decoded().gammaTables().find(lab::transfers::GammaFrameFamily::RealtekWords, 12), nullptr);
}

// STM: a refused stream leaves the monitor busy; the poll reads it once and
// 100 more times, 50 ms apart after a 2 s wait, then gives -12.
TEST_F(TransferTest, StmPollGivesUpAfterTheFirstReadAndHundredMore) {
    connect(kScalerSTM);
    std::vector<std::uint8_t> bytes(1024, 0);
    std::vector<std::uint16_t> extra;
    monitor().corruptNextBlock = true;

    // The extra stream is empty, so its count and span arguments are 0. The last argument, 1,
    // picks the second channel, whose header is 1 + 8 = 9.
    EXPECT_EQ(Kest_VEDU_Write_Gamma_LUT_STM(bytes.data(), 1024, extra.data(), 0, 0, 0, 0, 0, 0, 1), -12);

    // Header and length were acknowledged with one read each; the checksum poll read 101 times.
    EXPECT_EQ(monitor().statusReads, 1 + 1 + 101);
    // A single header write shows that the stream is not sent again after the refusal.
    EXPECT_EQ(writesOf(monitor(), 0xE6, 9), 1u);
    // The last 101 recorded waits belong to the poll: one of 2 s and 100 of 50 ms, 7 s in all.
    const auto pollStart = monitor().waits.end() - 101;
    EXPECT_EQ(*pollStart, std::chrono::nanoseconds(2s));
    EXPECT_TRUE(std::all_of(pollStart + 1, monitor().waits.end(), [](auto wait) { return wait == 50ms; }));
}

TEST_F(TransferTest, StmHeaderWordsFollowChannelAndExtraStream) {
    connect(kScalerSTM);
    std::vector<std::uint8_t> bytes(1024, 0);
    std::vector<std::uint16_t> extra(64, 0);

    ASSERT_EQ(Kest_VEDU_Write_Gamma_LUT_STM(bytes.data(), 1024, extra.data(), 0, 0, 0, 0, 0, 0, 1), 0);
    EXPECT_EQ(monitor().writes.front(), std::make_pair(0xE6, std::uint16_t{9}));

    // Cleared so that the indices below count from the second transfer's first word.
    monitor().writes.clear();
    // The decoder refuses these parameters (no span), which the engine does not check.
    Kest_VEDU_Write_Gamma_LUT_STM(bytes.data(), 1024, extra.data(), 64, 8, 15, 3, 8, 0, 1);
    ASSERT_GE(monitor().writes.size(), 5u);
    // 41 is 9 + 32, the header of a main stream that has an extra one. 169 is 41 + 128, the header
    // of the extra stream itself. 69 is its 64 words plus 5, as many as the span parameters 8, 15,
    // 3, 8 and 0 in the call.
    EXPECT_EQ(monitor().writes[0].second, 41);
    EXPECT_EQ(monitor().writes[3].second, 169);
    EXPECT_EQ(monitor().writes[4].second, 69);
}

// HDR: the completion poll reads on through the error answer and gives up
// after the first read and 100 more.
TEST_F(TransferTest, HdrPollReadsOnThroughTheErrorAnswerAndGivesUpAfterHundredAndOneReads) {
    connect(kScalerQuarnet);
    std::vector<std::uint8_t> wrongSize(80, 0);
    // Curve 0 goes with a block of 90 bytes, so the monitor refuses these 80. The refusal comes
    // after the block went out, which is why the whole poll runs.
    EXPECT_EQ(Kest_VEDU_Write_HDR_Data_MStar_USB_Quarnet(wrongSize.data(), 0, 80), -12);
    EXPECT_EQ(monitor().statusReads, 2 + 101);  // the header's read-back and status, then the whole poll

    connect(kScalerQuarnet);
    std::vector<std::uint8_t> block(46, 0);
    // Status 0 is neither an error nor completion: the header step still passes, but the poll runs
    // out although the block has the right size.
    monitor().forcedStatus = 0;
    EXPECT_EQ(Kest_VEDU_Write_HDR_Data_MStar_USB_Quarnet(block.data(), 2, 46), -12);
    EXPECT_EQ(monitor().statusReads, 2 + 101);

    connect(kScalerQuarnet);
    // Curve 3 is turned down before the first write, unlike the two cases above.
    EXPECT_EQ(Kest_VEDU_Write_HDR_Data_MStar_USB_Quarnet(block.data(), 3, 46), -12);
    EXPECT_TRUE(monitor().writes.empty());
}

TEST_F(TransferTest, Full3DLutRefusesAShortBufferWithoutTraffic) {
    connect(kScalerQuarnet);
    std::vector<std::uint16_t> shortLut(100, 7);
    EXPECT_EQ(Send3DLUTFullData(shortLut.data(), 100), 413);
    // One value short of the full LUT. The buffer really holds only 100 values, so the count has
    // to be refused before any data is read.
    EXPECT_EQ(Kest_VEDU_Write_Full_3DLUT_Gamma_LUT_MStar_USB_Quarnet(shortLut.data(), 14738), -12);
    EXPECT_TRUE(monitor().writes.empty());

    std::vector<std::uint16_t> zeros(kFull3DLutValues, 0);
    // The count is right this time, so the failure comes from the monitor and the code is -13
    // instead of -12.
    monitor().corruptNextBlock = true;
    EXPECT_EQ(Kest_VEDU_Write_Full_3DLUT_Gamma_LUT_MStar_USB_Quarnet(zeros.data(), kFull3DLutValues), -13);
    EXPECT_EQ(monitor().writes.back(), std::make_pair(0xEC, std::uint16_t{0}));  // checksum of zeros
}

// A difference that a byte cannot carry is refused, not cut to its low byte.
TEST_F(TransferTest, NovatekUsbRefusesDifferencesAboveAByte) {
    struct Case {
        const char* name;
        Table table;
    };
    Table falling = linearTable(4);
    // Reversed, the samples fall from 992 in steps of 32. The low byte of -32 is 224, which would
    // arrive as a rise; in the same way 972 would turn into 204.
    std::reverse(falling.begin(), falling.end());
    Table steep = linearTable(4);
    steep[15] = 1000;  // 1000 - t[7] = 972 between two samples
    for (const Case& c : {Case{"falling", falling}, Case{"steep", steep}}) {
        SCOPED_TRACE(c.name);
        connect(kScalerNovatekUSB);
        // Only red is out of range; green and blue rise by 32 per sample, which fits a byte.
        Table red = c.table, green = linearTable(4), blue = linearTable(4);
        EXPECT_EQ(Kest_VEDU_WriteLUTData_Novatek(red.data(), green.data(), blue.data()), -12);
        EXPECT_TRUE(monitor().writes.empty());
    }
}

class LutFileTransferTest : public TransferTest {
protected:
    // The entry lives outside the fixture, so the one it replaces is kept and put back in
    // TearDown, even after a test has set it to null. With an entry that answers 0, transfers go
    // ahead.
    void SetUp() override { previous = monitor::setCalibrationStateEntry([] { return 0; }); }
    void TearDown() override {
        monitor::setCalibrationStateEntry(previous);
        TransferTest::TearDown();
    }
    monitor::CalibrationStateEntry previous = nullptr;
};

TEST_F(LutFileTransferTest, RealtekDicomNeedsMonitorOneAndItsCompletion) {
    struct Case {
        std::uint16_t monitorId;
        std::optional<std::uint16_t> forcedStatus;
        std::int32_t expected;
        int pollReads;
    };
    // The good run completes at the first poll read. Monitor 2 is refused before any transfer. A
    // status held at 0 gives 7 after the full poll, although the table has arrived by then.
    const Case cases[] = {{1, std::nullopt, 0, 1}, {2, std::nullopt, 7, 0}, {1, 0, 7, 101}};
    std::vector<std::uint16_t> unused(1094, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.monitorId);
        connect(kScalerRealtek);
        // The monitor id sits in the register's high byte, so id 1 is stored as 256.
        monitor().registers[0xEF] = static_cast<std::uint16_t>(c.monitorId << 8);
        monitor().forcedStatus = c.forcedStatus;

        // These buffers hold zeros, yet a PCM table is found under header 4 below, so what is sent
        // does not come from them.
        EXPECT_EQ(Send1DLUTFileData(30, 1094, unused.data(), unused.data(), unused.data()), c.expected);

        // Three channels with three command words, and for every word a read-back and a status
        // read.
        const int transferReads = c.monitorId == 1 ? 3 * 6 : 0;
        EXPECT_EQ(monitor().statusReads, transferReads + c.pollReads);
        EXPECT_EQ(decoded().gammaTables().find(lab::transfers::GammaFrameFamily::RealtekPostPcm, 4) != nullptr,
                  c.monitorId == 1);
    }
}

TEST_F(LutFileTransferTest, FramesFromAFileReachTheScalersTable) {
    connect(kScalerQuarnet);
    std::array<std::vector<std::uint16_t>, 3> frames;
    for (int channel = 0; channel < 3; ++channel) {
        // Headers 4, 12 and 20 for red, green and blue.
        frames[channel] = {static_cast<std::uint16_t>(4 + 8 * channel), 256};
        std::uint16_t checksum = 0;
        for (int i = 0; i < 256; ++i) {
            // Adding the channel number makes the three tables distinct, and the highest entry,
            // 255 x 64 + 2 = 16322, still fits 14 bits.
            frames[channel].push_back(static_cast<std::uint16_t>(i * 64 + channel));
            checksum ^= frames[channel].back();
        }
        frames[channel].push_back(checksum);
    }
    // 259 is the 256 entries plus header, count and checksum. The call below with 258 is one word
    // short and is refused before any write.
    ASSERT_EQ(Send1DLUTFileData(22, 259, frames[0].data(), frames[1].data(), frames[2].data()), 0);
    const auto* table = decoded().gammaTables().find(lab::transfers::GammaFrameFamily::QuarnetUncompressed, 4);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->channels[2][255], 255 * 64 + 2);

    connect(kScalerQuarnet);
    EXPECT_EQ(Send1DLUTFileData(22, 258, frames[0].data(), frames[1].data(), frames[2].data()), 7);
    EXPECT_TRUE(monitor().writes.empty());
}

TEST_F(LutFileTransferTest, NoTransferWithoutCalibrationStateOrALut) {
    std::vector<std::uint16_t> frame(1028, 0);
    connect(kScalerMStar20);
    // The state entry from SetUp is in place here, so this 7 is not about the calibration state.
    EXPECT_EQ(Send1DLUTFileData(22, 1028, frame.data(), frame.data(), frame.data()), 7);
    EXPECT_TRUE(monitor().writes.empty());

    connect(kScalerMStar);
    monitor::setCalibrationStateEntry(nullptr);
    EXPECT_EQ(Send1DLUTFileData(22, 1028, frame.data(), frame.data(), frame.data()), 7);
    // The missing entry is reported as status 381, and no other status is sent.
    EXPECT_EQ(monitor().statuses, std::vector<int>{381});
    EXPECT_TRUE(monitor().writes.empty());
}

}  // namespace
