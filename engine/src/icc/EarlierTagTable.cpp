/*
 * Fills a caller's entries from one fixed list of signatures and sizes, working out each offset
 * from the sizes before it, so order and sizes are set only in that list.
 */
#include "icc/EarlierTagTable.h"

#include <algorithm>
#include <string_view>

#include "icc/IccTagDirectory.h"

namespace tintor {
namespace {

struct TagSize {
    std::string_view signature;
    std::uint32_t size;
};

constexpr TagSize kEarlierLayout[kEarlierLayoutTagCount] = {
    {"cprt", 52},  {"desc", 100}, {"wtpt", 20}, {"rTRC", 524}, {"gTRC", 524},  {"bTRC", 524},
    {"rXYZ", 20},  {"gXYZ", 20},  {"bXYZ", 20}, {"chad", 44},  {"A2B0", 7498}, {"B2A0", 30538},
};

}  // namespace

std::int32_t Kest_VEDU_InitializeTED_Table(IccTagTableEntry* entries, std::uint32_t count) {
    if (entries == nullptr || count < kEarlierLayoutTagCount) return kTagTableTooSmall;
    std::size_t offset = icc::kTagDirectoryOffset + icc::kTagEntrySize * kEarlierLayoutTagCount;
    for (std::uint32_t i = 0; i < kEarlierLayoutTagCount; ++i) {
        IccTagTableEntry& entry = entries[i];
        std::copy(kEarlierLayout[i].signature.begin(), kEarlierLayout[i].signature.end(), entry.signature.begin());
        entry.size = kEarlierLayout[i].size;
        entry.offset = static_cast<std::uint32_t>(offset);
        entry.data.assign(entry.size, 0);
        entry.index = i;
        // The padding moves only the offset, not the recorded size: A2B0 keeps its 7498 bytes, and
        // B2A0 starts 7500 bytes after A2B0 does.
        offset = icc::alignedTagOffset(offset + entry.size);
    }
    return 0;
}

}  // namespace tintor
