#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Building blocks of the scaler channel frames: header word, length word, data
// words, and the XOR of the data words as the checksum word.
namespace tintor::tone {

constexpr std::size_t kGammaTableEntries = 256;
using GammaTable = std::span<const std::uint16_t, kGammaTableEntries>;
using GammaFrame = std::vector<std::uint16_t>;

// 16-bit exclusive or of the words.
std::uint16_t xorOfWords(std::span<const std::uint16_t> words);

// Header, length word (the data count), the data and its XOR.
GammaFrame makeGammaFrame(std::uint16_t header, std::span<const std::uint16_t> data);

// The table with every entry above `top` brought down to it, so that no value
// leaves the scaler's LUT range.
std::array<std::uint16_t, kGammaTableEntries> clampGammaTable(const std::uint16_t* table, std::uint16_t top);

// Four entries per table step, linearly interpolated and truncated; the tail from
// entry 1020 on repeats the last table entry. `entries` is 1024 or 1025.
std::vector<std::uint16_t> expandGammaTable(GammaTable table, std::size_t entries);

// Every eighth entry from entry 7 on: the first absolute, the others as
// differences to the previous sample, modulo 65536.
std::vector<std::uint16_t> sampleDeltas(std::span<const std::uint16_t> entries, std::size_t samples);

// The MStar smoothing of negative differences in frame words 3 to 128; each
// pair keeps its sum, and a negative last difference (word 129) stays as it is.
void smoothMStarDeltas(GammaFrame& frame);

}  // namespace tintor::tone
