#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tintor/TintorExport.h"

// The tag directory of the engine's earlier 12-tag profile layout, kept for
// callers of the exported set-up.
namespace tintor {

// A directory entry with its data buffer.
struct IccTagTableEntry {
    std::array<char, 4> signature{};
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
    std::vector<std::uint8_t> data;  // `size` zero bytes
    std::uint32_t index = 0;          // position in the directory
};

inline constexpr std::uint32_t kEarlierLayoutTagCount = 12;
inline constexpr std::int32_t kTagTableTooSmall = -1;

// Fills the first 12 of `count` entries with cprt 52, desc 100, wtpt 20, rTRC,
// gTRC, bTRC 524 each, rXYZ, gXYZ, bXYZ 20 each, chad 44, A2B0 7498 and B2A0
// 30538 bytes: the first tag after the directory, each further one at the
// previous one's end rounded up to a multiple of 4, each with a zeroed buffer.
// 0, or kTagTableTooSmall with nothing changed when `entries` is null or
// `count` below 12.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_InitializeTED_Table(IccTagTableEntry* entries, std::uint32_t count);

}  // namespace tintor
