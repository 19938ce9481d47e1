#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The 17 x 17 x 17 3D LUT as the scaler receives it: 14,739 delta words, three
// per node (red, green, blue), nodes in transfer order with the red grid index
// fastest: node (r, g, b) starts at word 3 (r + 17 g + 289 b). Grid index i
// stands for the input code min(16 i, 255). A word is the node's output minus
// its input code in half codes: bits 8..0 the magnitude (2 per code), bit 9 set
// for a negative difference, bits 15..10 clear.
namespace lab::transfers {

constexpr int k3DLutLevels = 17;
constexpr std::size_t k3DLutNodes = 17 * 17 * 17;
constexpr std::size_t k3DLutValues = k3DLutNodes * 3;

// The input code of grid index 0..16: 0, 16, ..., 240, 255.
constexpr int lut3DGridCode(int index) { return index * 16 < 255 ? index * 16 : 255; }

constexpr std::size_t lut3DTransferIndex(int red, int green, int blue) {
    return static_cast<std::size_t>(red + k3DLutLevels * green + k3DLutLevels * k3DLutLevels * blue);
}

// The output code of every node, red, green and blue, in transfer order.
using Lut3DOutputs = std::vector<std::array<double, 3>>;

struct Lut3DDecoding {
    std::optional<Lut3DOutputs> outputs;
    std::string error;  // why the words are no delta LUT
};

// Refuses a wrong word count, words with bits 15..10 set and outputs outside 0..255.
Lut3DDecoding decode3DLutDeltas(std::span<const std::uint16_t> words);

}  // namespace lab::transfers
