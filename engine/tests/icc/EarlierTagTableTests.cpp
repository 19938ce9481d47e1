/*
 * Checks the fixed tag directory that the initializer writes into an array owned by the caller:
 * signatures, sizes, offsets, zeroed data and indices, and the refusal of an array with too little
 * room.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "icc/EarlierTagTable.h"

namespace {

using namespace tintor;

// Offsets from 132 + 12 × 12 = 276, each tag at the previous end rounded up to 4.
TEST(EarlierTagTable, LaysOutTheTwelveTags) {
    // One entry more than the twelve tags, marked with size 99, shows whether the initializer
    // writes beyond the twelfth.
    std::vector<IccTagTableEntry> entries(13);
    entries[12].size = 99;
    ASSERT_EQ(Kest_VEDU_InitializeTED_Table(entries.data(), 13), 0);
    struct Expected {
        const char* signature;
        std::uint32_t size, offset;
    };
    // The first tag ends at 276 + 52 = 328, where desc starts. A2B0 ends at 2124 + 7498 = 9622,
    // which is rounded up to 9624 for B2A0.
    const Expected expected[] = {
        {"cprt", 52, 276},    {"desc", 100, 328},   {"wtpt", 20, 428},    {"rTRC", 524, 448},
        {"gTRC", 524, 972},   {"bTRC", 524, 1496},  {"rXYZ", 20, 2020},   {"gXYZ", 20, 2040},
        {"bXYZ", 20, 2060},   {"chad", 44, 2080},   {"A2B0", 7498, 2124}, {"B2A0", 30538, 9624},
    };
    for (std::uint32_t i = 0; i < 12; ++i) {
        SCOPED_TRACE(expected[i].signature);
        EXPECT_EQ(std::string(entries[i].signature.begin(), entries[i].signature.end()), expected[i].signature);
        EXPECT_EQ(entries[i].size, expected[i].size);
        EXPECT_EQ(entries[i].offset, expected[i].offset);
        EXPECT_EQ(entries[i].data, std::vector<std::uint8_t>(expected[i].size, 0));
        EXPECT_EQ(entries[i].index, i);
    }
    EXPECT_EQ(entries[12].size, 99U) << "entries past the twelfth stay as they are";
}

// Eleven entries are one too few, and the sizes must still be 0 afterwards: nothing may be half
// filled. A null array is refused even with a sufficient count.
TEST(EarlierTagTable, RefusesADirectoryTooSmall) {
    std::vector<IccTagTableEntry> entries(11);
    EXPECT_EQ(Kest_VEDU_InitializeTED_Table(entries.data(), 11), kTagTableTooSmall);
    for (const auto& entry : entries) EXPECT_EQ(entry.size, 0U);
    EXPECT_EQ(Kest_VEDU_InitializeTED_Table(nullptr, 12), kTagTableTooSmall);
}

}  // namespace
