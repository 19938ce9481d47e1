#pragma once

#include "tintor/RunRecords.h"

namespace app::values {

// Whether a white point (CIE 1931 x, y) lies inside the triangle of the
// primaries, computed in single precision. Points on an edge or a corner
// count as inside, and so does every point when the primaries lie on one line.
bool isWhitePointInRGBTriangle(const ClrSpaceTraiangleCoords& primaries, double whiteX, double whiteY);

}  // namespace app::values
