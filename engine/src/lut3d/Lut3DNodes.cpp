/*
 * Fills the working LUT with the identity and finds nodes by input code. The lookups and the store
 * share one search, which tries the grid position first and scans the array only when that fails.
 * The input codes serve as keys, so they must stay unique; changing an output code does not affect
 * the search.
 */
#include "lut3d/Lut3DNodes.h"

namespace tintor {

namespace {

bool hasInput(const S_3DLUT_NODE& node, const _SMCColorRGB& input) {
    return sameCode({node.nInR, node.nInG, node.nInB}, input);
}

// The node whose input code is `input`, or null: the node at the code's grid
// position when it holds that code (input codes are unique), else the first
// in index order.
template <class Lut>
auto* nodeOf(_SMCColorRGB input, Lut& lut) {
    // Codes (16, 0, 255) are levels 1, 0 and 16, so the index is 289 + 0 + 16 = 305.
    if (const auto index = lut3d::nodeIndexOfCodes(input.iRed, input.iGreen, input.iBlue)) {
        auto& direct = lut[static_cast<std::size_t>(*index)];
        if (hasInput(direct, input)) return &direct;
    }
    for (auto& node : lut) {
        if (hasInput(node, input)) return &node;
    }
    // The cast gives this return the same pointer type as the others, const or not, which the
    // deduced return type requires.
    return static_cast<decltype(&lut[0])>(nullptr);
}

}  // namespace

void initializeIdentityLut(Lut3DNodeArray& lut) {
    for (std::int32_t r = 0; r < lut3d::kLevels; ++r) {
        for (std::int32_t g = 0; g < lut3d::kLevels; ++g) {
            for (std::int32_t b = 0; b < lut3d::kLevels; ++b) {
                S_3DLUT_NODE& node = lut[static_cast<std::size_t>(lut3d::nodeIndex(r, g, b))];
                // Also clears the expected colour difference left by earlier use.
                node = {};
                node.nInR = lut3d::levelCode(r);
                node.nInG = lut3d::levelCode(g);
                node.nInB = lut3d::levelCode(b);
                node.stOut = {node.nInR, node.nInG, node.nInB};
            }
        }
    }
}

_SMCColorRGB findRGBfrom3DLUT(_SMCColorRGB input, const Lut3DNodeArray& lut) {
    const S_3DLUT_NODE* node = nodeOf(input, lut);
    // A caller cannot tell a missing node from one whose output is black.
    return node != nullptr ? node->stOut : _SMCColorRGB{};
}

double findExpectedDeltaEfrom3DLUT(_SMCColorRGB input, const Lut3DNodeArray& lut) {
    const S_3DLUT_NODE* node = nodeOf(input, lut);
    return node != nullptr ? node->dExpectedDeltaE : 0.0;
}

std::int32_t setNewRGBtoTarget3DLUT(_SMCColorRGB input, _SMCColorRGB output, Lut3DNodeArray& lut) {
    if (S_3DLUT_NODE* node = nodeOf(input, lut)) node->stOut = output;
    return 0;
}

}  // namespace tintor
