/*
 * Checks which picture-mode blocks are accepted and which are refused: target information blocks
 * of 39 and 7 bytes, and the blocks that change single 1D LUT entries in a PictureModeStore. An
 * LUT update is opened with phase 0, filled with phase 1 and completed with phase 2. A block
 * refused in between leaves the update open.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "lab/monitor/PictureModeStore.h"
#include "lab/monitor/TargetInformation.h"

namespace lab {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A valid block that the cases below spoil in one place each. Primaries are big-endian words in
// steps of 1/10000, so 0x1900 is 6400 and decodes to 0.64.
Bytes calibrationBlock() {
    Bytes block(39, 0);
    block[1] = 27;                  // picture mode
    block[8] = 0x19, block[9] = 0;  // red x 6400
    return block;
}

TEST(TargetInformationBlock, MalformedBlocksAreRefused) {
    // If the unspoilt block were refused, the refusals below would prove nothing.
    ASSERT_TRUE(decodeTargetInformation(calibrationBlock()));
    EXPECT_DOUBLE_EQ(decodeTargetInformation(calibrationBlock())->primaries[0], 0.64);
    struct Case {
        const char* name;
        Bytes block;
    };
    Bytes validationPurpose = calibrationBlock();
    // Byte 3 is the purpose, and it has to match the length: 0 goes with 39 bytes, 1 with 7.
    validationPurpose[3] = 1;
    Bytes trailingByte = calibrationBlock();
    trailingByte[38] = 1;
    Bytes primaryAboveOne = calibrationBlock();
    primaryAboveOne[8] = 0x27, primaryAboveOne[9] = 0x11;  // 10001
    Bytes shortValidation = {0, 23, 0, 1, 0, 0};
    Bytes calibrationPurposeIn7 = {0, 23, 0, 0, 0, 0, 0};
    const Case cases[] = {{"calibration length with purpose 1", validationPurpose},
                          {"non-zero trailing byte", trailingByte},
                          {"primary above 1", primaryAboveOne},
                          {"six bytes", shortValidation},
                          {"seven bytes with purpose 0", calibrationPurposeIn7},
                          {"empty", {}}};
    for (const auto& c : cases) EXPECT_FALSE(decodeTargetInformation(c.block)) << c.name;
    // The accepted counterpart of the seven-byte case above: only the purpose differs.
    EXPECT_TRUE(decodeTargetInformation(Bytes{0, 23, 0, 1, 0, 0, 0}));
}

TEST(LutRegisterBlock, EntriesNeedAnOpenUpdateAWellFormedBlockAndRoom) {
    PictureModeStore store(6);
    // Index and value are sent high byte first, and the value is repeated for each of the three
    // channels.
    const auto block = [](std::uint8_t phase, std::uint16_t index, std::uint16_t value, std::uint8_t command = 3) {
        return Bytes{command, phase, static_cast<std::uint8_t>(index >> 8), static_cast<std::uint8_t>(index),
                     static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value),
                     static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value),
                     static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
    };
    // These two have to run before the phase 0 block, while no update is open.
    EXPECT_FALSE(store.receiveLutRegisterBlock(27, block(1, 3, 9))) << "no open update";
    EXPECT_FALSE(store.receiveLutRegisterBlock(27, block(2, 0, 0))) << "nothing to complete";
    EXPECT_TRUE(store.receiveLutRegisterBlock(27, block(0, 0, 0)));
    EXPECT_FALSE(store.receiveLutRegisterBlock(27, block(1, 3, 9, 4))) << "another command byte";
    EXPECT_FALSE(store.receiveLutRegisterBlock(27, block(3, 3, 9))) << "unknown phase";
    EXPECT_FALSE(store.receiveLutRegisterBlock(27, block(1, 256, 9))) << "past the 256 entries";
    // Entries go up to 16383, so this is the first value too large.
    EXPECT_FALSE(store.receiveLutRegisterBlock(27, block(1, 3, 16384))) << "above the table's top";
    EXPECT_FALSE(store.receiveLutRegisterBlock(27, Bytes(9, 0))) << "short block";
    EXPECT_TRUE(store.receiveLutRegisterBlock(27, block(1, 3, 9)));
    EXPECT_TRUE(store.receiveLutRegisterBlock(27, block(2, 0, 0)));
    const auto table = store.gammaTable(27, GammaBlock::C);
    ASSERT_TRUE(table);
    // Channel 2 takes the last of the three copies of the value.
    EXPECT_EQ(table->channels[2][3], 9);
    // Mode 26 was never written, so this also shows that an update stays within its own mode.
    EXPECT_EQ(store.gammaTable(26, GammaBlock::C)->channels[2][3], 193) << "the default identity, round(3 x 16383 / 255)";
}

}  // namespace
}  // namespace lab
