/*
 * Checks the bytes that the maker encoders produce for block transfers and table reads, and which
 * replies the decoder accepts. Everything is compared with literal bytes and needs no monitor, so
 * a changed layout shows even if encoder and decoder change together. Numbers wider than a byte go
 * high byte first.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "platform/panelink/MakerTables.h"

namespace {

namespace maker = platform::panelink::maker;
using platform::panelink::BlockTransfer;
using platform::panelink::TableRequest;

TEST(MakerTables, ABlockCarriesItsTransferVariantSelectorAndLengthBeforeItsBytes) {
    const std::uint8_t data[3] = {0xAA, 0xBB, 0xCC};
    const auto bytes = maker::encodeBlock(BlockTransfer::TenBitPattern, data, 0xBEEF, 1);
    ASSERT_TRUE(bytes);
    // The header takes eight bytes: 6 for the transfer, 1 for the variant, two for the selector
    // 0xBEEF and four for the length 3.
    EXPECT_EQ(*bytes, (std::vector<std::uint8_t>{6, 1, 0xBE, 0xEF, 0, 0, 0, 3, 0xAA, 0xBB, 0xCC}));

    // Header and data together exactly fill the largest table, so one byte more must fail.
    const std::vector<std::uint8_t> largest(maker::kLargestTableBytes - maker::kBlockHeaderBytes);
    EXPECT_TRUE(maker::encodeBlock(BlockTransfer::ThreeDLutData, largest, 0, 0));
    const std::vector<std::uint8_t> tooLarge(largest.size() + 1);
    EXPECT_FALSE(maker::encodeBlock(BlockTransfer::ThreeDLutData, tooLarge, 0, 0)) << "past a table's 16-bit offsets";
    // The variant travels in one byte, so 256 and -1 are refused rather than wrapped to 0 and 255.
    EXPECT_FALSE(maker::encodeBlock(BlockTransfer::LutTable, data, 0, 256));
    EXPECT_FALSE(maker::encodeBlock(BlockTransfer::LutTable, data, 0, -1));
}

TEST(MakerTables, ARequestHoldsEveryFieldOfTheRead) {
    // Neighbouring bytes all differ, so a swapped field or byte order changes the result.
    TableRequest request;
    request.start = 0x0102;
    request.count = 0x0304;
    request.pictureModeValue = 0x0506;
    request.kind = 0x0708;
    request.channel = 0x09;
    request.clipPoint = 0x0A0B;
    request.x = 0x0C0D;
    request.y = 0x0E0F;
    EXPECT_EQ(maker::encodeRequest(maker::MakerRead::ToneMapping, request),
              (std::vector<std::uint8_t>{3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F}));
}

TEST(MakerTables, MalformedRepliesHaveNoPayload) {
    const auto read = maker::MakerRead::Matrix;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> reply;
        bool wellFormed;
    };
    // The 16-bit length after the read's number must equal the count of bytes that follow it,
    // neither more nor less.
    const Case cases[] = {
        {"two values", {4, 0, 4, 0x12, 0x34, 0x56, 0x78}, true},
        {"empty payload", {4, 0, 0}, true},
        {"nothing", {}, false},
        {"header cut short", {4, 0}, false},
        {"another read's reply", {5, 0, 2, 0x12, 0x34}, false},
        {"length larger than the reply", {4, 0, 6, 0x12, 0x34}, false},
        {"length smaller than the reply", {4, 0, 1, 0x12, 0x34}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(maker::replyPayload(read, c.reply).has_value(), c.wellFormed) << c.name;
    }
    const std::uint8_t payload[4] = {0x12, 0x34, 0x56, 0x78};
    EXPECT_EQ(*maker::wordsOf(payload), (std::vector<std::uint16_t>{0x1234, 0x5678}));
    EXPECT_FALSE(maker::wordsOf(std::span<const std::uint8_t>(payload, 3)));
}

}  // namespace
