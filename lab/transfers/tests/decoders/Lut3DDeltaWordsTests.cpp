/*
 * Checks how 3D LUT words become node outputs, and when a decoder refuses them. A word is a signed
 * offset in half codes from the node's own input level, with bit 9 as the sign and the magnitude
 * below it. The first test reads decoded nodes directly, while the others send whole transfers
 * through send3DLut. A decoder set to check the words refuses a table with an offset out of range;
 * a default one tests only the transport and keeps it.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "TransferWords.h"
#include "lab/transfers/Lut3DDeltaWords.h"
#include "lab/transfers/TransferDecoder.h"

namespace {

using namespace lab::transfers;
using lab::transfers::testing::xorOf;

void send3DLut(TransferDecoder& decoder, const std::vector<std::uint16_t>& words, std::uint16_t checksum) {
    decoder.writeRegister(k3DLutRegister, 0xC001);
    // 14739 is 3 * 17 * 17 * 17, three words for each node of the grid.
    decoder.writeRegister(k3DLutRegister, 14739);
    decoder.receive3DLutBlock(words);
    decoder.writeRegister(k3DLutRegister, checksum);
}

// The published packing: +3 is 0x0006, -3 is 0x0206; words 3..5 belong to the
// node with input (16, 0, 0), the grid's last level is 255.
TEST(Lut3DDeltaWords, WordsAreHalfCodeDeltasOfNodesWithRedFastest) {
    // All words start at 0, which leaves every node at its own input level, so only the three
    // words changed below move an output.
    std::vector<std::uint16_t> words(k3DLutValues, 0);
    words[3] = 0x0006;
    // 0x0206 is the sign bit 0x200 plus 6 half codes, or -3, which takes blue from 255 to 252.
    words[3 * lut3DTransferIndex(16, 16, 16) + 2] = 0x0206;
    words[3 * lut3DTransferIndex(0, 1, 0) + 1] = 0x0001;  // half a code
    const auto decoded = decode3DLutDeltas(words);
    ASSERT_TRUE(decoded.outputs.has_value()) << decoded.error;
    const auto& nodes = *decoded.outputs;
    EXPECT_EQ(nodes[1][0], 19.0) << "node (16, 0, 0), red";
    EXPECT_EQ(nodes[1][1], 0.0);
    EXPECT_EQ(nodes[17][1], 16.5) << "node (0, 16, 0), green";
    EXPECT_EQ(nodes[17 * 17 * 17 - 1][2], 252.0) << "node (255, 255, 255), blue";
    EXPECT_EQ(nodes[17 * 17 * 17 - 1][0], 255.0);
    EXPECT_EQ(nodes[289][2], 16.0) << "node (0, 0, 16), blue";
}

TEST(Lut3DDeltaWords, AMonitorThatChecksRefusesWordsThatAreNoDeltas) {
    struct Case {
        const char* name;
        std::size_t word;
        std::uint16_t value;
    };
    // The offsets here are -1 from 0, +1 from 255, and 0x01FE = 510 half codes, or +255, from 16,
    // which would give 271.
    const Case cases[] = {
        {"bit 10 set", 5, 0x0402},
        {"red of node 0 below code 0", 0, 0x0202},
        {"blue of node (255, 255, 255) above 255", 3 * lut3DTransferIndex(16, 16, 16) + 2, 0x0002},
        {"red of node (16, 0, 0) above 255", 3, 0x01FE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint16_t> words(k3DLutValues, 0);
        words[c.word] = c.value;
        EXPECT_FALSE(decode3DLutDeltas(words).outputs.has_value());

        TransferDecoder checking(6, MonitorFormats{false, true});
        // The checksum is correct, so the status of 1 comes from the words themselves.
        send3DLut(checking, words, xorOf(words));
        EXPECT_EQ(checking.readRegister(k3DLutRegister), 1);
        EXPECT_FALSE(checking.lut3D().has_value());
        EXPECT_EQ(checking.lut3DsTaken(), 0u);

        TransferDecoder transportOnly(6);
        send3DLut(transportOnly, words, xorOf(words));
        EXPECT_EQ(transportOnly.readRegister(k3DLutRegister), 2) << "without checks the values are kept";
        EXPECT_EQ(transportOnly.lut3DsTaken(), 1u);
    }
    // The largest negative delta that stays in range: node (16, 0, 0) red back to 0.
    std::vector<std::uint16_t> words(k3DLutValues, 0);
    // 0x20 is 32 half codes, so the offset is -16 and the output is exactly 0, which is still
    // allowed.
    words[3] = 0x0220;
    EXPECT_TRUE(decode3DLutDeltas(words).outputs.has_value());
}

TEST(Lut3DDeltaWords, TheSameTableSentAgainIsTakenAgain) {
    TransferDecoder decoder(6, MonitorFormats{false, true});
    const std::vector<std::uint16_t> words(k3DLutValues, 0);
    // The XOR of a table of zeros is 0. The table looks the same after both transfers, so only the
    // counter can show that the second was taken.
    send3DLut(decoder, words, 0);
    send3DLut(decoder, words, 0);
    EXPECT_EQ(decoder.lut3DsTaken(), 2u);
}

}  // namespace
