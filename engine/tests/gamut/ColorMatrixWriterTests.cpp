/*
 * Checks the routines that send a 3x3 colour matrix to the monitor one register write at a time: a
 * start word, the value count, the values and their checksum, followed by status reads until the
 * monitor reports 2. The fixture queues the statuses the scripted monitor will answer, a test
 * calls a writer, and the logged writes and reads show how far the transfer got. Plain, Realtek
 * and flash writers share that sequence but differ in value count, waits or register.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "GamutTest.h"
#include "lut3d/ColorMatrixWriter.h"
#include "lut3d/GamutMatrixEncoding.h"
#include "lut3d/GamutRecords.h"
#include "monitor/Registers.h"

namespace {

using namespace tintor;

constexpr std::int32_t kFlashRegister = 0xEC;
// 973 is 0.95 in steps of 1/1024, and 7936 is -0.25 as a 13-bit two's complement (8192 - 256). The
// 12 occurs once and differs from the count 9 and from the checksum 973 ^ 12 ^ 7936 = 7361, so a
// test can refuse exactly one word of the transfer by its value.
const MatrixWords kMatrix{973, 12, 0, 0, 973, 0, 7936, 0, 973};

class ColorMatrixWriter : public GamutTest {
protected:
    void SetUp() override {
        GamutTest::SetUp();
        detectScaler(kScalerMStar);
    }
    // Filters the write log by register and keeps the order of sending, so traffic to other
    // registers does not disturb the comparison.
    std::vector<std::uint16_t> wordsWritten(std::int32_t opcode) const {
        std::vector<std::uint16_t> words;
        for (const auto& [written, value] : monitor.writes) {
            if (written == opcode) words.push_back(value);
        }
        return words;
    }
    int statusReads(std::int32_t opcode) const {
        return static_cast<int>(std::count(monitor.reads.begin(), monitor.reads.end(), opcode));
    }
    void answerStatuses(std::int32_t opcode, std::deque<std::uint16_t> statuses) {
        monitor.readSequences[opcode] = std::move(statuses);
    }
};

// Twelve words are expected: 0 to start, 9 as the count, nine coefficients and the checksum. The
// first status 0 lets the writer go on to polling, which takes three more reads to meet the 2.
TEST_F(ColorMatrixWriter, SendsStartCountValuesAndChecksumThenWaitsForTheMatrixApplied) {
    answerStatuses(kMatrixRegister, {0, 0, 0, 2});
    EXPECT_EQ(WriteColorMatrix(kMatrix.data()), 0);
    std::vector<std::uint16_t> expected{0, 9};
    expected.insert(expected.end(), kMatrix.begin(), kMatrix.end());
    expected.push_back(matrixChecksum(kMatrix));
    EXPECT_EQ(wordsWritten(kMatrixRegister), expected);
    EXPECT_EQ(statusReads(kMatrixRegister), 4) << "the first status, then polling until 2";
}

TEST_F(ColorMatrixWriter, EachFailureOfTheTransferIsReported) {
    struct Case {
        const char* what;
        std::deque<std::uint16_t> statuses;
        int failingReads;
        std::uint16_t refusedValue;  // a value write that does not reach the monitor; 0xFFFF none
        std::int32_t expected;
        int reads;
    };
    const std::uint16_t checksum = matrixChecksum(kMatrix);
    // A lost count or value word still lets the writer read the status once before it reports the
    // rejection, while a refused checksum ends the call with no status read. Status 0 throughout
    // gives up after 102 reads: the first one and 101 polls.
    const Case cases[] = {
        {"rejected", {1}, 0, 0xFFFF, kGamutMatrixRejected, 1},
        {"never applied", {0}, 0, 0xFFFF, kGamutMappingFailed, 102},
        {"a lost value word", {2}, 0, 12, kGamutMatrixRejected, 1},
        {"a lost count word", {2}, 0, 9, kGamutMatrixRejected, 1},
        {"the checksum not taken", {2}, 0, checksum, kGamutMatrixRejected, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        monitor.reads.clear();
        // Refusals left from an earlier case would drop words in the next one, which uses the same
        // matrix.
        monitor.refusedWrites.clear();
        if (c.refusedValue != 0xFFFF) monitor.refusedWrites.insert({kMatrixRegister, c.refusedValue});
        answerStatuses(kMatrixRegister, c.statuses);
        EXPECT_EQ(WriteColorMatrix(kMatrix.data()), c.expected);
        EXPECT_EQ(statusReads(kMatrixRegister), c.reads);
    }
}

TEST_F(ColorMatrixWriter, AFailedStatusReadEndsTheTransfer) {
    struct Case {
        int firstFailingRead;
        std::int32_t expected;
    };
    // The first status read hands on its own failure; a failed read while polling is -42.
    const Case cases[] = {{1, kRegisterCommandFailed}, {2, kGamutMappingFailed}, {50, kGamutMappingFailed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstFailingRead);
        monitor.reads.clear();
        // Status 0 keeps the writer polling up to its limit of 102 reads, so read 50 is still
        // inside the transfer when it fails.
        answerStatuses(kMatrixRegister, {0});
        failReadsOf(kMatrixRegister, c.firstFailingRead);
        EXPECT_EQ(WriteColorMatrix(kMatrix.data()), c.expected);
        EXPECT_LE(statusReads(kMatrixRegister), c.firstFailingRead + 3) << "no read after the failed one";
    }
}

// The write log is checked before the null call, so for a null pointer the result alone is pinned.
TEST_F(ColorMatrixWriter, NineZerosAreNotSent) {
    const MatrixWords zeros{};
    EXPECT_EQ(WriteColorMatrix(zeros.data()), kGamutMappingFailed);
    EXPECT_TRUE(monitor.writes.empty());
    EXPECT_EQ(WriteColorMatrix(nullptr), kGamutMappingFailed);
}

TEST_F(ColorMatrixWriter, RealtekSendsEighteenBytesWithItsLongerWaits) {
    RealtekMatrixWords bytes{};
    bytes[0] = 65;
    bytes[1] = 243;
    answerStatuses(kMatrixRegister, {0, 2});
    EXPECT_EQ(WriteColorMatrix_Realtek(bytes.data()), 0);
    const auto words = wordsWritten(kMatrixRegister);
    // 21 words are the start, the count 18, eighteen bytes and the checksum. The sixteen zero
    // bytes leave the XOR alone, so the checksum is 65 ^ 243 = 178.
    ASSERT_EQ(words.size(), 21u);
    EXPECT_EQ(words[1], 18);
    EXPECT_EQ(words[20], 65 ^ 243);
    // 100 ms after every register operation, 500 ms after each byte and before
    // the first status, 3 s before polling.
    EXPECT_EQ(totalWait(), std::chrono::milliseconds(21 * 100 + 18 * 500 + 500 + 100 + 3000 + 100));

    monitor.writes.clear();
    answerStatuses(kMatrixRegister, {0, 2});
    EXPECT_EQ(WriteColorMatrix_Realtek(kRealtekUnitMatrix.data()), 0) << "zero deltas are the unit matrix";
    EXPECT_EQ(wordsWritten(kMatrixRegister).size(), 21u);
}

// Unlike the plain writer, zeros go out here in full: start, count, nine values and checksum make
// 12 words.
TEST_F(ColorMatrixWriter, TheFlashWriterUsesTheFlashRegisterAndSendsZeros) {
    const MatrixWords zeros{};
    answerStatuses(kFlashRegister, {0, 2});
    EXPECT_EQ(WriteColorMatrixToFlash_NVT(zeros.data()), 0);
    EXPECT_EQ(wordsWritten(kFlashRegister).size(), 12u);
    EXPECT_TRUE(wordsWritten(kMatrixRegister).empty());
    answerStatuses(kFlashRegister, {1});
    EXPECT_EQ(WriteColorMatrixToFlash_NVT(kMatrix.data()), kGamutMatrixRejected);
}

}  // namespace
