#include "tone/GammaTablePackingPcmTable.h"

#include <cmath>

#include "platform/NumericConversion.h"

namespace tintor::tone {
namespace {

constexpr std::size_t kStartPositions = 79;
constexpr std::size_t kStartCodes = 3;
constexpr std::size_t kExpandedEntries = 1024;
constexpr double kShareOfDefault = 0.8;

struct Anchor {
    int position;
    int value;
};

// The anchor rows of the table; every other position lies on the straight line
// between its two neighbouring anchors.
constexpr Anchor kAnchors[] = {
    {0, 0},       {1, 30},      {2, 41},      {3, 50},      {4, 56},       {5, 77},       {6, 93},
    {7, 106},     {8, 145},     {15, 288},    {22, 374},    {23, 413},     {50, 961},     {51, 1014},
    {74, 1805},   {75, 1905},   {76, 1998},   {100, 3485},  {200, 6500},   {400, 9845},   {600, 12186},
    {800, 14082}, {1000, 15712}, {1023, 15887}, {1087, 16361}, {1090, 16383},
};

std::array<double, kPcmPostTableEntries> interpolateAnchors() {
    std::array<double, kPcmPostTableEntries> table{};
    for (std::size_t a = 0; a + 1 < std::size(kAnchors); ++a) {
        const Anchor low = kAnchors[a];
        const Anchor high = kAnchors[a + 1];
        const int span = high.position - low.position;
        for (int position = low.position; position <= high.position; ++position) {
            const int rise = (high.value - low.value) * (position - low.position);
            table[static_cast<std::size_t>(position)] = low.value + (2 * rise + span) / (2 * span);
        }
    }
    return table;
}

// Position p of the start lies at input code 3p/79, between two table entries.
double startValue(const std::array<std::uint16_t, kGammaTableEntries>& table, std::size_t position) {
    const double code = static_cast<double>(kStartCodes * position) / static_cast<double>(kStartPositions);
    const auto below = static_cast<std::size_t>(code);
    const double fraction = code - static_cast<double>(below);
    return std::trunc((1.0 - fraction) * table[below] + fraction * table[below + 1]);
}

}  // namespace

const std::array<double, kPcmPostTableEntries>& defaultPcmPostTable() {
    static const std::array<double, kPcmPostTableEntries> table = interpolateAnchors();
    return table;
}

std::vector<std::uint16_t> blendedPcmPostTable(GammaTable table) {
    const auto clamped = clampGammaTable(table.data(), kPcmPostTop);
    const auto expanded = expandGammaTable(clamped, kExpandedEntries);
    const auto& reference = defaultPcmPostTable();
    std::vector<std::uint16_t> blended(kPcmPostTableEntries);
    for (std::size_t position = 0; position < kPcmPostTableEntries; ++position) {
        // From the start's end on, position 79 + j holds expanded entry 12 + j (code 3 + j/4).
        const double own = position < kStartPositions
                               ? startValue(clamped, position)
                               : expanded[position - kStartPositions + 4 * kStartCodes];
        const double moved = own + std::floor(kShareOfDefault * (reference[position] - own));
        blended[position] = platform::truncateClamped<std::uint16_t>(moved).value_or(0);
    }
    return blended;
}

}  // namespace tintor::tone
