/*
 * Checks colour matrix decoding at two levels: decodeColorMatrix on bare words, and whole
 * transfers written word by word into a TransferDecoder. The transfer tests read the register
 * back, where 0 means in progress, 1 refused and 2 applied, and then look at the stored matrix and
 * the count of matrices taken. Together they pin down that a refused transfer changes neither of
 * these, and that the Novatek scalers accept a matrix on the 3D LUT register too.
 */
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "TransferWords.h"
#include "lab/transfers/ColorMatrixWords.h"
#include "lab/transfers/TransferDecoder.h"

namespace {

using namespace lab::transfers;
using lab::transfers::testing::xorOf;

// The writer's protocol: 0, the count, the values, their XOR; one word per write.
void sendMatrix(TransferDecoder& decoder, std::int32_t opcode, const std::vector<std::uint16_t>& values) {
    // The ASSERT macros return from this helper only; the calling test runs on after a failure
    // here.
    ASSERT_TRUE(decoder.writeRegister(opcode, 0));
    ASSERT_TRUE(decoder.writeRegister(opcode, static_cast<std::uint16_t>(values.size())));
    for (const std::uint16_t value : values) ASSERT_TRUE(decoder.writeRegister(opcode, value));
    ASSERT_TRUE(decoder.writeRegister(opcode, xorOf(values)));
}

std::vector<std::uint16_t> diagonal(std::uint16_t value) { return {value, 0, 0, 0, value, 0, 0, 0, value}; }

// Coefficients from the examples the matrix formats are published with: the unit
// matrix scaled by 0.95 is 973 in Q10 and 243 in Q8; in the Realtek format a
// diagonal 0.95 (delta -0.05) is the bytes 65, 243 and an off-diagonal 0.1 the
// bytes 160, 25; -0.25 is 7936 in 13-bit two's complement.
TEST(ColorMatrixWords, EachScalerFormatGivesTheCoefficientsItsWordsStandFor) {
    struct Case {
        const char* name;
        std::int32_t scaler;
        bool isSigned;
        std::vector<std::uint16_t> words;
        std::array<double, 9> expected;
        // Half a step of the word format where the coefficient had to be rounded, and 0 where the
        // words represent it exactly.
        double tolerance;
    };
    // Two's complement by hand: 7936 - 8192 = -256, and -256 / 1024 = -0.25, while the same word
    // read unsigned is 7.75. With 14 bits, 15360 - 16384 = -1024, which is -1.0. The Realtek words
    // hold 12-bit deltas from the unit matrix in steps of 1/2048: -0.05 rounds to -102, or 0xF9A.
    // Its bits 3 to 10 are the byte 243; the byte 65 carries the low three bits at its top and bit
    // 11 in its bit 0.
    const Case cases[] = {
        {"MStar unit x 0.95", 5, false, diagonal(973), {0.95, 0, 0, 0, 0.95, 0, 0, 0, 0.95}, 0.5 / 1024},
        {"MStar signed -0.25", 6, true, {1024, 7936, 0, 0, 1024, 0, 0, 0, 1024}, {1, -0.25, 0, 0, 1, 0, 0, 0, 1}, 0},
        {"MStar unsigned takes no negatives", 6, false, {1024, 7936, 0, 0, 1024, 0, 0, 0, 1024},
         {1, 7.75, 0, 0, 1, 0, 0, 0, 1}, 0},
        {"ST unit x 0.95", 13, false, diagonal(973), {0.95, 0, 0, 0, 0.95, 0, 0, 0, 0.95}, 0.5 / 1024},
        {"ST -1.0 of the scaler-independent writer", 13, false, {15360, 0, 0, 0, 1024, 0, 0, 0, 1024},
         {-1, 0, 0, 0, 1, 0, 0, 0, 1}, 0},
        {"Novatek unit x 0.95", 19, false, diagonal(243), {0.95, 0, 0, 0, 0.95, 0, 0, 0, 0.95}, 0.5 / 256},
        {"Realtek unit x 0.95 and 0.1", 9, false, {65, 243, 160, 25, 0, 0, 0, 0, 65, 243, 0, 0, 0, 0, 0, 0, 65, 243},
         {0.95, 0.1, 0, 0, 0.95, 0, 0, 0, 0.95}, 0.5 / 2048},
        {"Realtek zero deltas are the unit matrix", 9, false, std::vector<std::uint16_t>(18, 0),
         {1, 0, 0, 0, 1, 0, 0, 0, 1}, 0},
        {"Realtek -1.0 (0x800) on the diagonal", 9, false, {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0},
         {0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = decodeColorMatrix(colorMatrixFormatFor(c.scaler, c.isSigned), c.words);
        ASSERT_TRUE(decoded.coefficients.has_value()) << decoded.error;
        for (std::size_t i = 0; i < 9; ++i) EXPECT_NEAR((*decoded.coefficients)[i], c.expected[i], c.tolerance) << i;
    }
}

TEST(ColorMatrixTransfer, AWholeTransferIsAppliedAndAnswersStatus2) {
    for (const std::int32_t scaler : {5, 6, 9, 13, 18, 19, 20, 21}) {
        SCOPED_TRACE(scaler);
        TransferDecoder decoder(scaler);
        EXPECT_FALSE(decoder.readRegister(kColorMatrixRegister).has_value()) << "no transfer yet";
        // Each format gets words that are exact in binary, so the coefficient can be compared with
        // ==: 128 / 256 and 512 / 1024 are both 0.5, and eighteen zero bytes are Realtek's unit
        // matrix.
        const std::vector<std::uint16_t> words =
            scaler == 9 ? std::vector<std::uint16_t>(18, 0) : diagonal(scaler == 18 || scaler == 19 ? 128 : 512);
        sendMatrix(decoder, kColorMatrixRegister, words);
        EXPECT_EQ(decoder.readRegister(kColorMatrixRegister), 2);
        ASSERT_TRUE(decoder.colorMatrix().has_value());
        EXPECT_EQ(decoder.colorMatrix()->words, words);
        EXPECT_EQ(decoder.colorMatrix()->coefficients[4], scaler == 9 ? 1.0 : 0.5);
        EXPECT_EQ(decoder.colorMatricesTaken(), 1u);
    }
}

TEST(ColorMatrixTransfer, MalformedOrIncompleteMatricesAnswerStatus1AndKeepThePreviousMatrix) {
    struct Case {
        const char* name;
        std::int32_t scaler;
        std::vector<std::uint16_t> writes;
    };
    const auto unit = diagonal(1024);
    // Builds a complete write sequence. A nonzero checksumFlip spoils only the checksum; with the
    // default the checksum is right, so a refusal must come from the count or the values.
    auto transfer = [](std::vector<std::uint16_t> values, std::uint16_t checksumFlip = 0) {
        std::vector<std::uint16_t> writes{0, static_cast<std::uint16_t>(values.size())};
        writes.insert(writes.end(), values.begin(), values.end());
        writes.push_back(static_cast<std::uint16_t>(xorOf(values) ^ checksumFlip));
        return writes;
    };
    auto realtekBytes = std::vector<std::uint16_t>(18, 0);
    // 0x100 is the smallest value that does not fit a byte.
    realtekBytes[5] = 0x100;
    auto realtekBits = std::vector<std::uint16_t>(18, 0);
    // Index 2 is the first byte of the second coefficient, and bit 1 is one of the bits its 12-bit
    // value does not use.
    realtekBits[2] = 0x02;
    // 8192 is 2^13 and 16384 is 2^14, each the first value too large for its format. In the last
    // case nothing written is wrong: reading the status before the remaining values and the
    // checksum is what makes the transfer fail.
    const Case cases[] = {
        {"checksum mismatch", 5, transfer(unit, 0x40)},
        {"count of 8", 5, {0, 8, 1024, 0, 0, 0, 1024, 0, 0, 0, 2048}},
        {"nine values on Realtek", 9, transfer(unit)},
        {"word above 13 bits", 6, transfer({8192, 0, 0, 0, 1024, 0, 0, 0, 1024})},
        {"word above 14 bits on ST", 13, transfer({16384, 0, 0, 0, 1024, 0, 0, 0, 1024})},
        {"Realtek value of more than a byte", 9, transfer(realtekBytes)},
        {"Realtek first byte with bits the value lacks", 9, transfer(realtekBits)},
        {"a word outside a transfer", 5, {1024}},
        {"incomplete: the status is read after five values", 5, {0, 9, 1024, 0, 0, 0, 1024}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TransferDecoder decoder(c.scaler, MonitorFormats{true, false});
        // Differs from every matrix in the refused transfers, so an overwrite would show in the
        // comparison of words below.
        const auto good = c.scaler == 9 ? std::vector<std::uint16_t>(18, 0) : diagonal(512);
        sendMatrix(decoder, kColorMatrixRegister, good);
        // Refused words still return true, because the decoder keeps this register to itself; the
        // refusal shows only in the status and the fault log.
        for (const std::uint16_t word : c.writes) EXPECT_TRUE(decoder.writeRegister(kColorMatrixRegister, word));
        EXPECT_EQ(decoder.readRegister(kColorMatrixRegister), 1);
        ASSERT_TRUE(decoder.colorMatrix().has_value());
        EXPECT_EQ(decoder.colorMatrix()->words, good) << "the previous matrix stays";
        EXPECT_EQ(decoder.colorMatricesTaken(), 1u);
        EXPECT_FALSE(decoder.faults().empty());

        // The receiver must not stay stuck in the error: the leading 0 of the next transfer starts
        // it afresh.
        sendMatrix(decoder, kColorMatrixRegister, good);
        EXPECT_EQ(decoder.readRegister(kColorMatrixRegister), 2) << "the next whole transfer is taken";
    }
}

TEST(ColorMatrixTransfer, NovatekTakesTheFlashMatrixOn0xECBesideThe3DLut) {
    TransferDecoder novatek(19);
    // The 3D LUT receiver does not take the opening 0, so the flash matrix receiver gets it and
    // then every word up to the checksum.
    sendMatrix(novatek, k3DLutRegister, diagonal(243));
    EXPECT_EQ(novatek.readRegister(k3DLutRegister), 2);
    ASSERT_TRUE(novatek.colorMatrix().has_value());
    EXPECT_EQ(novatek.colorMatrix()->words, diagonal(243));
    EXPECT_FALSE(novatek.readRegister(kColorMatrixRegister).has_value()) << "0xE7 saw nothing";

    // A 3D LUT header begins a 3D LUT transfer, whose status 0xEC answers from then on.
    EXPECT_TRUE(novatek.writeRegister(k3DLutRegister, 0xC001));
    EXPECT_EQ(novatek.readRegister(k3DLutRegister), 0);
    // A length of 1 is not the length of a 3D LUT, so the transfer is refused at once and the
    // status goes from 0 to 1.
    EXPECT_TRUE(novatek.writeRegister(k3DLutRegister, 1));
    EXPECT_EQ(novatek.readRegister(k3DLutRegister), 1);

    // On the other scalers a 0 on 0xEC is no transfer; the monitor keeps it.
    TransferDecoder mstar(6);
    EXPECT_FALSE(mstar.writeRegister(k3DLutRegister, 0));
    EXPECT_FALSE(mstar.colorMatrix().has_value());
}

}  // namespace
