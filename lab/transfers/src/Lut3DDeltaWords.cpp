/*
 * Decodes a 3D LUT whose words are differences from the identity, and returns the absolute output
 * codes of each node. Each node has three words in a row, for red, green and blue, and each is
 * added to the input code of its own channel. The first word that breaks a rule refuses the whole
 * table, with an error that names the word, the node's input codes and the channel.
 */
#include "lab/transfers/Lut3DDeltaWords.h"

namespace lab::transfers {

namespace {

constexpr std::uint16_t kMagnitudeBits = 0x1FF;
// Sign and magnitude, not two's complement: 0x201 is the negative of 0x001, and 0x200 is a zero
// difference.
constexpr std::uint16_t kNegative = 0x200;
constexpr std::uint16_t kUnusedBits = 0xFC00;
constexpr double kTopCode = 255.0;

const char* const kChannelNames[3] = {"red", "green", "blue"};

}  // namespace

Lut3DDecoding decode3DLutDeltas(std::span<const std::uint16_t> words) {
    if (words.size() != k3DLutValues) {
        return {std::nullopt, std::to_string(words.size()) + " words where a 3D LUT has " + std::to_string(k3DLutValues)};
    }
    Lut3DOutputs outputs(k3DLutNodes);
    for (int blue = 0; blue < k3DLutLevels; ++blue) {
        for (int green = 0; green < k3DLutLevels; ++green) {
            for (int red = 0; red < k3DLutLevels; ++red) {
                // The index function alone sets the order of nodes in the transfer, so the loops
                // may run in any order without changing the result.
                const std::size_t node = lut3DTransferIndex(red, green, blue);
                const int inputs[3] = {lut3DGridCode(red), lut3DGridCode(green), lut3DGridCode(blue)};
                for (std::size_t channel = 0; channel < 3; ++channel) {
                    const std::uint16_t word = words[3 * node + channel];
                    const auto refused = [&](const char* problem) {
                        return Lut3DDecoding{std::nullopt, "word " + std::to_string(3 * node + channel) + " (node " +
                                                               std::to_string(inputs[0]) + ", " +
                                                               std::to_string(inputs[1]) + ", " +
                                                               std::to_string(inputs[2]) + ", " +
                                                               kChannelNames[channel] + ") " + problem};
                    };
                    if ((word & kUnusedBits) != 0) return refused("sets bits 15..10");
                    // The magnitude counts half codes. Word 0x203 has magnitude 3, a difference of
                    // -1.5, so an input of 100 becomes 98.5.
                    const double delta = (word & kMagnitudeBits) / 2.0;
                    const double output = inputs[channel] + ((word & kNegative) != 0 ? -delta : delta);
                    // Both ends are allowed. At an input of 0 every negative difference except
                    // zero is refused, as is every positive one at 255.
                    if (output < 0.0 || output > kTopCode) return refused("leaves the codes 0..255");
                    outputs[node][channel] = output;
                }
            }
        }
    }
    return {std::move(outputs), {}};
}

}  // namespace lab::transfers
