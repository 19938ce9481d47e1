/*
 * Checks how 256-entry gamma tables become the words that each scaler takes. The first tests call
 * the packing helpers directly and compare frames, differences and STM groups with numbers worked
 * out by hand, with no monitor involved. The later ones connect a simulated monitor as a given
 * scaler, call the exported packers, and look at the recorded writes or at the table the lab side
 * decoded. A frame is a header word, a data count, the data and an XOR checksum, which explains
 * offsets such as begin() + 3 and end() - 1.
 */
#include <array>
#include <cstdint>
#include <vector>

#include "TransferMonitor.h"
#include "tone/GammaTablePacking.h"
#include "tone/GammaTablePackingFrames.h"

namespace {

using namespace tintor;

// Takes a plain function pointer, so a lambda passed in must not capture anything.
Table filled(std::uint16_t (*entry)(std::size_t)) {
    Table table{};
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = entry(i);
    return table;
}

TEST(GammaTablePacking, NovatekDifferencesOfLinearAndConstantTables) {
    const Table linear = filled([](std::size_t i) { return static_cast<std::uint16_t>(4 * i); });
    // The 32 samples are entries 7, 15, ..., 255. Word 2 is therefore entry 7 itself (4 x 7 = 28),
    // and the other 31 words are rises over eight entries (8 x 4 = 32).
    const auto frame = tone::makeGammaFrame(68, tone::sampleDeltas(linear, 32));
    ASSERT_EQ(frame.size(), 35u);
    EXPECT_EQ(frame[1], 32);
    EXPECT_EQ(frame[2], 28);
    EXPECT_TRUE(std::all_of(frame.begin() + 3, frame.end() - 1, [](std::uint16_t w) { return w == 32; }));
    // XOR of the data: 31 copies of 32 leave a single 32, and 28 ^ 32 = 60.
    EXPECT_EQ(frame.back(), 60);

    const Table constant = filled([](std::size_t) { return std::uint16_t{500}; });
    const auto flat = tone::makeGammaFrame(68, tone::sampleDeltas(constant, 32));
    EXPECT_TRUE(std::all_of(flat.begin() + 3, flat.end() - 1, [](std::uint16_t w) { return w == 0; }));
    // The first sample, 500, is the one non-zero data word, so the checksum equals it.
    EXPECT_EQ(flat.back(), 500);
}

TEST(GammaTablePacking, ExpansionInterpolatesFourEntriesPerStep) {
    Table table{};
    table[1] = 10;
    table[255] = 77;
    // The rise of 10 between entries 0 and 1 is spread over four steps: 2.5, 5 and 7.5 are cut to
    // 2, 5 and 7.
    const auto expanded = tone::expandGammaTable(table, 1025);
    EXPECT_EQ((std::vector<std::uint16_t>(expanded.begin(), expanded.begin() + 5)),
              (std::vector<std::uint16_t>{0, 2, 5, 7, 10}));
    // Entry 255 has no successor to interpolate toward, so positions 4 x 255 = 1020 to 1024 repeat
    // it.
    EXPECT_TRUE(std::all_of(expanded.begin() + 1020, expanded.end(), [](std::uint16_t e) { return e == 77; }));
}

TEST(GammaTablePacking, MStarSmoothingKeepsEachPairsSum) {
    struct Case {
        std::vector<std::int16_t> before;
        std::vector<std::int16_t> after;
    };
    // In the first case -4 and 10 share their sum 6 as 3 and 3, and the 5 before them stays. In
    // the second, -7 and 2 become -1 and -4, still -5 together.
    const Case cases[] = {{{5, -4, 10}, {5, 3, 3}}, {{-7, 2, 0}, {-1, -4, 0}}};
    for (const Case& c : cases) {
        tone::GammaFrame frame(131, 0);
        // Differences are stored as unsigned words, -4 as 65532, so they must be cast back to
        // signed before they are compared or added.
        for (std::size_t i = 0; i < c.before.size(); ++i) frame[3 + i] = static_cast<std::uint16_t>(c.before[i]);
        tone::smoothMStarDeltas(frame);
        // The -4 left behind by the second case is smoothed with the word after it.
        const std::size_t checked = c.before[0] == -7 ? 1 : c.after.size();
        for (std::size_t i = 0; i < checked; ++i) {
            EXPECT_EQ(static_cast<std::int16_t>(frame[3 + i]), c.after[i]) << i;
        }
        int sum = 0;
        // The sum runs to the end of the frame, because a negative remainder can be passed on
        // beyond the words that the case lists.
        for (std::size_t w = 3; w < 131; ++w) sum += static_cast<std::int16_t>(frame[w]);
        int expectedSum = 0;
        for (const auto d : c.before) expectedSum += d;
        EXPECT_EQ(sum, expectedSum);
    }
}

// Receives what the STM compression writes through its pointers. Eight entries become one group of
// eight bytes, so 1024 entries fill all 1024 bytes.
struct Compressed {
    std::array<std::uint8_t, 1024> bytes{};
    std::array<std::uint16_t, 1024> extra{};
    std::uint32_t byteCount = 0, extraCount = 0;
    std::uint16_t spanStart = 0, spanEnd = 0, mode = 0, spanEntries = 0, endValue = 0;
};

Compressed compress(const std::vector<std::uint16_t>& input) {
    Compressed c;
    // No length goes with the input pointer; both callers hand over 1024 entries.
    Kest_deltaCompression_Kest_Zeltra(input.data(), c.bytes.data(), &c.byteCount, c.extra.data(), &c.extraCount,
                                      &c.spanStart, &c.spanEnd, &c.mode, &c.spanEntries, &c.endValue);
    return c;
}

// Each group is V = a x 2^50 + the sum of its seven differences (mod 65536)
// times 2^43, 2^36, ..., 2^1 in 64-bit arithmetic, little-endian; a difference
// that does not fit its 7 bits runs into the fields above it.
TEST(GammaTablePacking, StmGroupPacksAbsoluteValueAndSevenDifferencesBitForBit) {
    struct Case {
        const char* name;
        std::array<std::uint16_t, 8> entries;  // 14-bit
        std::uint64_t packed;
        bool wide;
    };
    // 200 needs eight bits: it is 128 + 72, so 1 carries into the absolute value, which then reads
    // 1001, and 72 stays in the difference field. The fall of 1 counts as 65535 = 511 x 128 + 127,
    // which lifts the absolute field from 1000 to 1511 and leaves 127 below it.
    const Case cases[] = {
        {"seven differences of 1", {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007},
         (1000ull << 50) + (1ull << 43) + (1ull << 36) + (1ull << 29) + (1ull << 22) + (1ull << 15) + (1ull << 8) +
             (1ull << 1),
         false},
        {"a rise of 200", {1000, 1200, 1201, 1201, 1201, 1201, 1201, 1201},
         (1000ull << 50) + (200ull << 43) + (1ull << 36), true},
        {"a fall of 1", {1000, 999, 999, 999, 999, 999, 999, 1000},
         (1000ull << 50) + (65535ull << 43) + (1ull << 1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The input is 16-bit, hence the shift by 2. Repeating the last entry keeps the other 127
        // groups flat, so the extra stream depends on the first group alone.
        std::vector<std::uint16_t> input(1024, static_cast<std::uint16_t>(c.entries[7] << 2));
        for (std::size_t i = 0; i < 8; ++i) input[i] = static_cast<std::uint16_t>(c.entries[i] << 2);
        const Compressed compressed = compress(input);
        for (std::size_t b = 0; b < 8; ++b) {
            EXPECT_EQ(compressed.bytes[b], static_cast<std::uint8_t>(c.packed >> (8 * b))) << b;
        }
        EXPECT_EQ(compressed.byteCount, 1024u);
        EXPECT_EQ(compressed.extraCount > 0, c.wide);
    }
}

TEST(GammaTablePacking, StmModeFollowsTheNumberOfWideGroups) {
    struct Case {
        std::size_t wideGroups;
        std::uint16_t mode;
        std::uint32_t extraCount;
    };
    // The extra words per span entry go down as the span grows: 64 / 8 = 8 in mode 3, 128 / 32 = 4
    // in mode 2, 72 / 72 = 1 in mode 0. Mode 0 also comes with no span at all, and extraCount 0
    // tells the two apart.
    for (const Case c : {Case{0, 0, 0}, Case{1, 3, 64}, Case{4, 2, 128}, Case{9, 0, 72}}) {
        SCOPED_TRACE(c.wideGroups);
        std::vector<std::uint16_t> input(1024, 0);
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 1024; ++i) {
            // The steep step sits at the fifth entry of its group, so the large difference stays
            // clear of the group borders. In 14-bit units it is 200, against 1 elsewhere.
            const bool steep = i / 8 >= 10 && i / 8 < 10 + c.wideGroups && i % 8 == 4;
            value += steep ? 200 * 4 : 4;
            input[i] = static_cast<std::uint16_t>(value);
        }
        const Compressed compressed = compress(input);
        EXPECT_EQ(compressed.mode, c.mode);
        EXPECT_EQ(compressed.extraCount, c.extraCount);
        if (c.wideGroups > 0) {
            EXPECT_EQ(compressed.spanStart, 80);
            EXPECT_EQ(compressed.spanEntries, 8 * c.wideGroups);
        }
    }
}

TEST_F(TransferTest, PackersRefuseOtherScalersWithoutTraffic) {
    Table table{};
    struct Case {
        std::int32_t scaler;
        std::int32_t (*packer)(std::uint16_t*, std::uint16_t*, std::uint16_t*);
    };
    const Case cases[] = {{kScalerQuarnet, Kest_VEDU_WriteLUTData_MStar},
                          {kScalerQuarnet, Kest_VEDU_WriteUnCompressedLUTData_MStar},
                          {kScalerMStar, Kest_VEDU_WriteLUTData_MStar_Quarnet},
                          {kScalerMStar, Kest_VEDU_WriteUnCompressedLUTData_MStar_Quarnet},
                          {kScalerMStar, Kest_VEDU_WriteLUTData_Novatek},
                          {kScalerMStar, Kest_VEDU_WriteUnCompressedZeroPreLUTData_Realtek}};
    for (const Case& c : cases) {
        connect(c.scaler);
        EXPECT_EQ(c.packer(table.data(), table.data(), table.data()), -12);
        EXPECT_TRUE(monitor().writes.empty());
    }
    // Counter-check: a function refused above for the wrong scaler accepts this one.
    connect(kScalerMStar20);
    EXPECT_EQ(Kest_VEDU_WriteUnCompressedLUTData_MStar(table.data(), table.data(), table.data()), 0);
}

// Entries above the scaler's LUT range arrive clamped to its top, never wrapped.
TEST_F(TransferTest, EntriesAboveTheScalersRangeAreClamped) {
    connect(kScalerNovatek);
    Table table = filled([](std::size_t i) { return static_cast<std::uint16_t>(4 * i); });
    // Entry 255 is the last of the 32 samples. Cut to ten bits, 1100 would come back as 76.
    table[255] = 1100;
    table[254] = 1090;
    ASSERT_EQ(Kest_VEDU_WriteLUTData_Novatek(table.data(), table.data(), table.data()), 0);
    const auto* decodedTable = decoded().gammaTables().find(lab::transfers::GammaFrameFamily::NovatekDeltas, 68);
    ASSERT_NE(decodedTable, nullptr);
    EXPECT_EQ(decodedTable->channels[0][31], 1023);
}

// With a zero table, the blend leaves 80 % or 20 % of the reference: at the
// last sample 0.8 x 65535 and 0.2 x 65535, rounded down.
TEST_F(TransferTest, RealtekPreBlendMovesTowardTheReferenceCurve) {
    using Packer = std::int32_t (*)(std::uint16_t*, std::uint16_t*, std::uint16_t*, std::uint32_t, bool);
    struct Case {
        Packer packer;
        std::uint16_t lastSample;
    };
    for (const Case c : {Case{Kest_VEDU_WriteUnCompressedPreLUTData_Realtek, 52428},
                         Case{Kest_VEDU_WriteUnCompressedPreLUTData_forColorSpaceConversion_Realtek, 13107}}) {
        connect(kScalerRealtek);
        Table zeros{};
        // The final true asks for the blend; the RealtekPre round trip passes false and gets its
        // table back unblended.
        ASSERT_EQ(c.packer(zeros.data(), zeros.data(), zeros.data(), 22, true), 0);
        const auto* table = decoded().gammaTables().find(lab::transfers::GammaFrameFamily::RealtekPre, 25);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->channels[0][0], 0);
        EXPECT_EQ(table->channels[0][128], c.lastSample);
    }
}

}  // namespace
