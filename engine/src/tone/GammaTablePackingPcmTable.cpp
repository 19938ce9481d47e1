#include "tone/GammaTablePackingPcmTable.h"

namespace tintor::tone {
namespace {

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

}  // namespace

const std::array<double, kPcmPostTableEntries>& defaultPcmPostTable() {
    static const std::array<double, kPcmPostTableEntries> table = interpolateAnchors();
    return table;
}

}  // namespace tintor::tone
