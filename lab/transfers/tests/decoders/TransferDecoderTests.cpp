/*
 * Drives a TransferDecoder through its public calls for gamma tables, STM streams, HDR blocks and
 * the 3D LUT register. A gamma transfer is a header, a length, the data as words or blocks, and an
 * XOR checksum, in that order; the scaler type given to the constructor decides which headers,
 * lengths and routes are accepted. The tests read the status along the way and then look at the
 * stored tables. For refused transfers they also check that nothing was kept.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "TransferWords.h"
#include "lab/transfers/TransferDecoder.h"

namespace {

using namespace lab::transfers;
using lab::transfers::testing::xorOf;

constexpr std::int32_t kGamma = kGammaLutRegister;

// Writes header, length, the data words and the checksum; answers the status after each.
std::vector<std::uint16_t> writeFrame(TransferDecoder& decoder, std::uint16_t header,
                                      const std::vector<std::uint16_t>& data, std::uint16_t checksum) {
    std::vector<std::uint16_t> statuses;
    const auto write = [&](std::uint16_t word) {
        decoder.writeRegister(kGamma, word);
        // Dereferencing is valid only because the gamma register has a status after every word, a
        // refused one included. Reading it after each word also shows that polling does not
        // disturb a gamma frame.
        statuses.push_back(*decoder.readRegister(kGamma));
    };
    write(header);
    write(static_cast<std::uint16_t>(data.size()));
    for (const std::uint16_t word : data) write(word);
    write(checksum);
    return statuses;
}

TEST(TransferDecoder, NovatekWordFrameSumsSignedDifferences) {
    TransferDecoder decoder(18);
    // The first word is the absolute start and the other 31 are differences. Entry 4 is 100 + 4 *
    // 10 = 140, entry 5 is 140 - 5 = 135, and the last is 100 + 30 * 10 - 5 = 395.
    std::vector<std::uint16_t> data(32, 10);
    data[0] = 100;
    data[5] = 0xFFFB;  // -5
    const auto statuses = writeFrame(decoder, 76, data, xorOf(data));

    EXPECT_TRUE(std::all_of(statuses.begin(), statuses.end() - 1, [](std::uint16_t s) { return s == 0; }));
    EXPECT_EQ(statuses.back(), 2);
    // Header 76 is filed under table 68 as channel 1, which is why channel 0 of the same table
    // stays empty.
    const GammaTable* table = decoder.gammaTables().find(GammaFrameFamily::NovatekDeltas, 68);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->channels[1].size(), 32u);
    EXPECT_EQ(table->channels[1][4], 140);
    EXPECT_EQ(table->channels[1][5], 135);
    EXPECT_EQ(table->channels[1][31], 100 + 30 * 10 - 5);
    EXPECT_TRUE(table->channels[0].empty());
}

TEST(TransferDecoder, RefusedFramesAnswerTheErrorStatusAndKeepNothing) {
    struct Case {
        const char* name;
        std::int32_t scaler;
        std::uint16_t header;
        std::size_t dataWords;
        std::uint16_t checksumFlip;
    };
    // Each case breaks one rule: the checksum, the header, the length of 32 that header 68 takes
    // on this scaler, or the way the data has to arrive.
    const Case cases[] = {
        {"checksum mismatch", 18, 68, 32, 1},
        {"unknown header", 18, 4, 32, 0},
        {"length not of the header's format", 18, 68, 31, 0},
        {"block format sent as words", 5, 68, 128, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TransferDecoder decoder(c.scaler);
        const std::vector<std::uint16_t> data(c.dataWords, 3);
        const auto statuses = writeFrame(decoder, c.header, data, static_cast<std::uint16_t>(xorOf(data) ^ c.checksumFlip));
        // The refusal may come at the header, the length or later, so a 1 anywhere among the
        // statuses counts.
        EXPECT_NE(std::find(statuses.begin(), statuses.end(), 1), statuses.end());
        EXPECT_TRUE(decoder.gammaTables().tables().empty());
        EXPECT_FALSE(decoder.faults().empty());
    }
}

TEST(TransferDecoder, BlocksMustComeThroughTheScalersCallbackWithTheAnnouncedLength) {
    const std::vector<std::uint16_t> data(256, 9);
    struct Case {
        GammaBlockRoute route;
        std::size_t values;
        bool accepted;
    };
    // The first case is the valid one; the others change only the route, or only the number of
    // values, which falls one short of the 256 announced.
    for (const Case c : {Case{GammaBlockRoute::RealtekQuarnet, 256, true}, Case{GammaBlockRoute::Normal, 256, false},
                         Case{GammaBlockRoute::RealtekQuarnet, 255, false}}) {
        TransferDecoder decoder(6);
        decoder.writeRegister(kGamma, 4);
        decoder.writeRegister(kGamma, 256);
        EXPECT_EQ(decoder.receiveGammaBlock(c.route, std::span(data.data(), c.values)), c.accepted);
        // An accepted block reads 0 rather than 2, because the checksum has not been written yet.
        // A refused block reads 1 at once.
        EXPECT_EQ(*decoder.readRegister(kGamma), c.accepted ? 0 : 1);
    }
}

TEST(TransferDecoder, RealtekPreTableTakesOneZeroWordMoreAndServesAllChannels) {
    for (const std::uint16_t last : {std::uint16_t{0}, std::uint16_t{5}}) {
        TransferDecoder decoder(9);
        std::vector<std::uint16_t> data(130, 0);
        // The largest value is 128 * 500 = 64000, which still fits in 16 bits.
        for (std::size_t k = 0; k < 129; ++k) data[k] = static_cast<std::uint16_t>(k * 500);
        data[129] = last;
        decoder.writeRegister(kGamma, 25);
        // The length announces 129 although the block carries 130 words. The extra one must be 0
        // and is not stored, so each channel ends up with 129 entries.
        decoder.writeRegister(kGamma, 129);
        decoder.receiveGammaBlock(GammaBlockRoute::RealtekQuarnet, std::span<const std::uint16_t>(data));
        decoder.writeRegister(kGamma, xorOf(data));
        const GammaTable* table = decoder.gammaTables().find(GammaFrameFamily::RealtekPre, 25);
        if (last != 0) {
            EXPECT_EQ(table, nullptr);
            EXPECT_EQ(*decoder.readRegister(kGamma), 1);
            continue;
        }
        ASSERT_NE(table, nullptr);
        for (const auto& channel : table->channels) EXPECT_EQ(channel.size(), 129u);
        EXPECT_EQ(table->channels[2][128], 128 * 500);
    }
}

// One packed group: absolute 1000 and seven differences of 1, bit 0 unused.
std::vector<std::uint8_t> stmStream() {
    std::vector<std::uint8_t> bytes(1024, 0);
    // The eight fields do not overlap, so adding them is the same as OR. Decoded, this group gives
    // the entries 1000 to 1007.
    const std::uint64_t group = (1000ull << 50) + (1ull << 43) + (1ull << 36) + (1ull << 29) + (1ull << 22) +
                                (1ull << 15) + (1ull << 8) + (1ull << 1);
    // Lowest byte first, the order in which the decoder reassembles the value. The other 127
    // groups stay zero.
    for (std::size_t b = 0; b < 8; ++b) bytes[b] = static_cast<std::uint8_t>(group >> (8 * b));
    return bytes;
}

TEST(TransferDecoder, StmStreamAndExtraStreamDecodeTo14BitEntries) {
    TransferDecoder decoder(13);
    const auto bytes = stmStream();
    std::uint16_t checksum = 0;
    // The checksum runs over the single bytes, not over pairs joined into words.
    for (const auto byte : bytes) checksum ^= byte;
    decoder.writeRegister(kGamma, 9 + 32);
    decoder.writeRegister(kGamma, 1024);
    ASSERT_TRUE(decoder.receiveGammaBlock(GammaBlockRoute::Normal, std::span<const std::uint8_t>(bytes)));
    decoder.writeRegister(kGamma, checksum);
    // The first stream is complete but reads 0, since the channel is not finished until the extra
    // stream has arrived.
    EXPECT_EQ(*decoder.readRegister(kGamma), 0);

    // Span: entries 8 to 15, mode 3: eight values per entry, the first the 12-bit entry.
    const std::vector<std::uint16_t> parameters{8, 15, 3, 8, 0};
    std::vector<std::uint16_t> extra(64, 0);
    // Only every eighth value is filled, because the decoder reads no others.
    for (std::size_t k = 0; k < 8; ++k) extra[8 * k] = static_cast<std::uint16_t>(300 + k);
    decoder.writeRegister(kGamma, 9 + 32 + 128);
    // The length counts the five parameters and the 64 values together. They arrive as two blocks,
    // and one checksum covers both.
    decoder.writeRegister(kGamma, 64 + 5);
    ASSERT_TRUE(decoder.receiveGammaBlock(GammaBlockRoute::Normal, std::span<const std::uint16_t>(parameters)));
    ASSERT_TRUE(decoder.receiveGammaBlock(GammaBlockRoute::Normal, std::span<const std::uint16_t>(extra)));
    decoder.writeRegister(kGamma, static_cast<std::uint16_t>(xorOf(parameters) ^ xorOf(extra)));

    EXPECT_EQ(*decoder.readRegister(kGamma), 2) << "a finished channel reads as applied";
    const GammaTable* table = decoder.gammaTables().find(GammaFrameFamily::Stm, 1);
    ASSERT_NE(table, nullptr);
    const auto& green = table->channels[1];
    // Entries 0 to 7 come from the packed group and 8 to 15 from the extra stream, whose 12-bit
    // values are multiplied by 4 to make 14 bits.
    EXPECT_EQ(green[0], 1000);
    EXPECT_EQ(green[7], 1007);
    EXPECT_EQ(green[8], 300 * 4);
    EXPECT_EQ(green[15], 307 * 4);
}

TEST(TransferDecoder, StmChecksumMismatchLeavesTheMonitorBusy) {
    TransferDecoder decoder(13);
    const auto bytes = stmStream();
    decoder.writeRegister(kGamma, 1);
    decoder.writeRegister(kGamma, 1024);
    decoder.receiveGammaBlock(GammaBlockRoute::Normal, std::span<const std::uint8_t>(bytes));
    // The bytes of the stream XOR to 0x54, so 0x77 is a mismatch.
    decoder.writeRegister(kGamma, 0x77);
    EXPECT_EQ(*decoder.readRegister(kGamma), 1);
    EXPECT_TRUE(decoder.gammaTables().tables().empty());
}

TEST(TransferDecoder, ThreeDLutRegisterLeavesOtherCommandsToTheMonitor) {
    TransferDecoder decoder(6);
    // 0x1234 begins no 3D LUT transfer, so the write is declined and leaves no status behind.
    EXPECT_FALSE(decoder.writeRegister(k3DLutRegister, 0x1234));
    EXPECT_FALSE(decoder.readRegister(k3DLutRegister).has_value());
    EXPECT_FALSE(decoder.writeRegister(0x10, 50));

    EXPECT_TRUE(decoder.writeRegister(k3DLutRegister, 0xC001));
    // One less than the 14739 a 3D LUT needs. The write is still taken, since the header opened a
    // transfer, and the refusal shows in the status.
    EXPECT_TRUE(decoder.writeRegister(k3DLutRegister, 14738));
    EXPECT_EQ(decoder.readRegister(k3DLutRegister), 1);
    EXPECT_FALSE(decoder.lut3D().has_value());
}

TEST(TransferDecoder, HdrBlockMustMatchItsHeadersCurve) {
    TransferDecoder decoder(21);
    const std::vector<std::uint8_t> pq(90, 0);
    decoder.writeRegister(kGamma, 22);
    // Header 22 does not go with the PQ route, so the block is refused; the same 90 bytes are
    // accepted below after header 14.
    EXPECT_FALSE(decoder.receiveHdrBlock(HdrRoute::Pq, pq));
    EXPECT_EQ(decoder.readRegister(kGamma), 1);

    decoder.writeRegister(kGamma, 14);
    EXPECT_TRUE(decoder.receiveHdrBlock(HdrRoute::Pq, pq));
    // An HDR block is complete without a checksum word, so the status is 2 straight after it.
    EXPECT_EQ(decoder.readRegister(kGamma), 2);
    EXPECT_EQ(decoder.hdrBlocks().size(), 1u);

    TransferDecoder other(5);
    // This scaler refuses header 6 itself, before any block is sent.
    other.writeRegister(kGamma, 6);
    EXPECT_EQ(other.readRegister(kGamma), 1);
}

}  // namespace
