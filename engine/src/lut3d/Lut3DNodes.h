#pragma once

#include <array>
#include <cstdint>

#include "color/ColorRecords.h"
#include "lut3d/Lut3DGrid.h"

// The working 3D LUT of a calibration: one node per grid point, its input code
// and the output code the monitor is to show for it.
namespace tintor {

struct S_3DLUT_NODE {
    std::int32_t nInR = 0;
    std::int32_t nInG = 0;
    std::int32_t nInB = 0;
    _SMCColorRGB stOut;            // (0, 0, 0) until set
    double dExpectedDeltaE = 0.0;  // colour difference the panel model predicts
};

// 4,913 nodes by index b + 17·g + 289·r.
using Lut3DNodeArray = std::array<S_3DLUT_NODE, lut3d::kNodeCount>;

inline bool sameCode(const _SMCColorRGB& a, const _SMCColorRGB& b) {
    return a.iRed == b.iRed && a.iGreen == b.iGreen && a.iBlue == b.iBlue;
}

// Sets every node's input code from its grid position and its output code
// equal to it.
void initializeIdentityLut(Lut3DNodeArray& lut);

// The lookups by input code (unique in a working LUT): the node at the code's
// grid position when it holds the code, else the first in index order that
// does; (0, 0, 0), 0.0 or no change when none does.
_SMCColorRGB findRGBfrom3DLUT(_SMCColorRGB input, const Lut3DNodeArray& lut);
double findExpectedDeltaEfrom3DLUT(_SMCColorRGB input, const Lut3DNodeArray& lut);
// Always 0.
std::int32_t setNewRGBtoTarget3DLUT(_SMCColorRGB input, _SMCColorRGB output, Lut3DNodeArray& lut);

}  // namespace tintor
