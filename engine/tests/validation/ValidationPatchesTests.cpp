/*
 * Pins down the contents and order of the constant patch lists that a validation walks through.
 * The tests compare the shared grey ramp entry by entry, spot-check the colours after it, and then
 * prove that those colours form a complete grid without repeats. The order matters because results
 * are stored by list index, with full white at entry 20.
 */
#include <algorithm>
#include <set>
#include <tuple>

#include <gtest/gtest.h>

#include "tintor/ValidationPatches.h"

namespace {

using namespace tintor;

// Gives the codes an ordering, which std::set needs to find repeats.
std::tuple<int, int, int> asTuple(const ValidationPatchCode& code) { return {code.iRed, code.iGreen, code.iBlue}; }

TEST(ValidationPatches, BothListsStartWithTheGreyRampAndEndItOnWhite) {
    // Each grey is k * 12.75 cut to a whole number: k = 1 gives 12, k = 10 gives 127, k = 20 gives
    // 255.
    const std::array<std::int32_t, 21> greys = {0,   12,  25,  38,  51,  63,  76,  89,  102, 114, 127,
                                                140, 153, 165, 178, 191, 204, 216, 229, 242, 255};
    EXPECT_EQ(kValidationGreyRamp, greys);
    for (std::size_t i = 0; i < greys.size(); ++i) {
        EXPECT_EQ(kBasicValidationPatches[i], (ValidationPatchCode{greys[i], greys[i], greys[i]}));
        EXPECT_EQ(kIsoValidationPatches[i], kBasicValidationPatches[i]);
    }
}

TEST(ValidationPatches, ColoursFollowTheGreysRedSlowestBlueFastest) {
    // The grid's own black is left out, so entry 21 is already one blue step up. White is left out
    // too, so the basic list ends on {255, 255, 127} at entry 44.
    const struct {
        const char* list;
        const ValidationPatchCode* codes;
        std::size_t index;
        ValidationPatchCode expected;
    } cases[] = {
        {"basic", kBasicValidationPatches.data(), 21, {0, 0, 127}},
        {"basic", kBasicValidationPatches.data(), 22, {0, 0, 255}},
        {"basic", kBasicValidationPatches.data(), 23, {0, 127, 0}},
        {"basic", kBasicValidationPatches.data(), 43, {255, 255, 0}},
        {"basic", kBasicValidationPatches.data(), 44, {255, 255, 127}},
        {"ISO 12646", kIsoValidationPatches.data(), 21, {0, 0, 63}},
        {"ISO 12646", kIsoValidationPatches.data(), 24, {0, 0, 255}},
        {"ISO 12646", kIsoValidationPatches.data(), 25, {0, 63, 0}},
        {"ISO 12646", kIsoValidationPatches.data(), 140, {255, 255, 191}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.list << " entry " << c.index);
        EXPECT_EQ(c.codes[c.index], c.expected);
    }
}

TEST(ValidationPatches, TheColoursAreTheWholeGridBesideItsGreys) {
    const struct {
        const ValidationPatchCode* first;
        const ValidationPatchCode* last;
        // Starting at 21 skips the grey ramp, whose entries would fail the check for equal
        // channels.
        std::set<int> levels;
    } lists[] = {{kBasicValidationPatches.begin() + 21, kBasicValidationPatches.end(), {0, 127, 255}},
                 {kIsoValidationPatches.begin() + 21, kIsoValidationPatches.end(), {0, 63, 127, 191, 255}}};
    for (const auto& list : lists) {
        std::set<std::tuple<int, int, int>> seen;
        for (auto code = list.first; code != list.last; ++code) {
            EXPECT_FALSE(code->iRed == code->iGreen && code->iGreen == code->iBlue);
            EXPECT_TRUE(list.levels.count(code->iRed) && list.levels.count(code->iGreen) &&
                        list.levels.count(code->iBlue));
            seen.insert(asTuple(*code));
        }
        const std::size_t n = list.levels.size();
        // Of n³ grid points n are grey: 27 - 3 = 24 for the basic list, 125 - 5 = 120 for the ISO
        // list. A repeated colour would leave the set smaller.
        EXPECT_EQ(seen.size(), n * n * n - n) << "no repeats, nothing missing";
    }
}

TEST(ValidationPatches, DicomLevelsStepByFifteenToWhite) {
    EXPECT_EQ(kDicomValidationGreys.front(), 0);
    // Steps of 15 reach 255 after 17 steps, which gives the 18 levels.
    EXPECT_EQ(kDicomValidationGreys[1], 15);
    EXPECT_EQ(kDicomValidationGreys.back(), 255);
    EXPECT_TRUE(std::is_sorted(kDicomValidationGreys.begin(), kDicomValidationGreys.end()));
}

}  // namespace
