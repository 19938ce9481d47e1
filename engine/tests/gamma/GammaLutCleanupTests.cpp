/*
 * Checks that holes in gamma tables are closed by straight lines, from a single gap to a whole
 * banded channel. The first tests fill between known entries; the later ones let the cleanup find
 * flat runs in three channels and try the search for a run's span by itself. Tables are edited in
 * place, so inputs needed again for comparison are copied first.
 */
#include <array>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "tone/GammaLutCleanup.h"

namespace {

using namespace tintor;
using Table = std::vector<std::uint16_t>;

TEST(GammaLutCleanup, StraightLineFills) {
    struct Case {
        const char* name;
        Table table;
        int first;
        int last;
        Table expected;
    };
    const Case cases[] = {
        {"even steps", {0, 0, 0, 0, 0, 10}, 0, 5, {0, 2, 4, 6, 8, 10}},
        // 1.4, 2.8, 4.2, 5.6 to the nearest integer.
        {"uneven steps", {0, 0, 0, 0, 0, 7}, 0, 5, {0, 1, 3, 4, 6, 7}},
        {"falling", {9, 0, 0, 0}, 0, 3, {9, 6, 3, 0}},
        {"neighbours", {4, 9}, 0, 1, {4, 9}},
        {"reversed ends", {4, 5, 6, 9}, 3, 0, {4, 5, 6, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table table = c.table;
        EXPECT_EQ(fillBlank_Linear_Interpolation(table.data(), c.first, c.last), 0);
        EXPECT_EQ(table, c.expected);
    }
    // The double variant must overwrite the -1 entries and keep the fraction: one fifth of 7 is
    // 1.4, four fifths are 5.6.
    std::array<double, 6> exact{0, -1, -1, -1, -1, 7};
    fillBlank_Linear_Interpolation_double(exact.data(), 0, 5);
    EXPECT_DOUBLE_EQ(exact[1], 1.4);
    EXPECT_DOUBLE_EQ(exact[4], 5.6);
}

TEST(GammaLutCleanup, RunnerFillsTheHolesOfEverySegment) {
    // The low-grey block: known entries every 5 codes up to 55, holes between.
    Table table(56, 0);
    // Squares give each segment its own slope, so a line drawn across two segments would miss the
    // known entry between them.
    for (int k = 0; k <= 55; k += 5) table[k] = static_cast<std::uint16_t>(k * k);
    EXPECT_EQ(run_Linear_Interpolation(table.data(), 55, 5), 0);
    // Code 55 is checked separately because its b would be 60, past the table. For k = 7 the ends
    // are 5 and 10, and the line gives 25 + 75 * 2 / 5 = 55.
    for (int k = 0; k < 55; ++k) {
        const int a = k / 5 * 5;
        const int b = a + 5;
        const double line = a * a + (b * b - a * a) * (k - a) / 5.0;
        EXPECT_EQ(table[k], static_cast<int>(line + 0.5)) << k;
    }
    EXPECT_EQ(table[55], 55 * 55);
}

TEST(GammaLutCleanup, BandingRepairRedrawsFlatRunsPerChannel) {
    const Table banded{0, 10, 20, 30, 40, 40, 40, 40, 50, 60, 70, 80};
    const Table smooth{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110};
    // A single equal step (no run) before any run ends that channel's scan unchanged.
    const Table singleStep{0, 10, 10, 20, 30, 30, 30, 30, 40, 50, 60, 70};

    Table red = banded;
    Table green = smooth;
    Table blue = singleStep;
    EXPECT_EQ(Kest_VEDU_CleanUp_Gamma_LUT(red.data(), green.data(), blue.data(), 12, 11), 0);
    // The run starts at 5 (span from 1) and its last equal step is 7 (span to 11):
    // entries 2 to 10 lie on the line from 10 to 80.
    EXPECT_EQ(red, (Table{0, 10, 17, 24, 31, 38, 45, 52, 59, 66, 73, 80}));
    EXPECT_EQ(green, smooth);
    EXPECT_EQ(blue, singleStep);

    Table flatGreen = banded;
    Table plainRed = smooth;
    Table plainBlue = smooth;
    Kest_VEDU_CleanUp_Gamma_LUT(plainRed.data(), flatGreen.data(), plainBlue.data(), 12, 11);
    EXPECT_EQ(plainRed, smooth);
    EXPECT_EQ(plainBlue, smooth);
    EXPECT_NE(flatGreen, banded);
}

TEST(GammaLutCleanup, SpanFinderLimitsItsEnds) {
    struct Case {
        const char* name;
        std::vector<double> differences;
        std::int32_t highest;
        std::uint32_t start;
        std::uint32_t end;
    };
    // The expected ends lie four entries outside the run, cut to the table: equal steps 1 and 2
    // give 1 - 4, raised to 0, and 2 + 4, lowered to 5. A zero at index 0 alone does not count.
    const Case cases[] = {
        {"run at the start", {0, 0, 0, 5, 5, 5}, 5, 0, 5},
        {"run to the end", {0, 5, 5, 0, 0, 0}, 5, 0, kNoBandingIndex},
        {"no run", {0, 5, 0, 5, 5, 5}, 5, kNoBandingIndex, 5},
        {"none", {0, 5, 5, 5, 5, 5}, 5, kNoBandingIndex, kNoBandingIndex},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 7 lies outside the six differences, so a result left unwritten cannot pass for an index.
        std::uint32_t start = 7;
        std::uint32_t end = 7;
        Kest_VEDU_FindStartEndIndexOfBandingProblem(c.differences.data(), 1,
                                                    static_cast<std::uint32_t>(c.differences.size()), c.highest,
                                                    &start, &end);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
    }
}

}  // namespace
