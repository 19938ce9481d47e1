#pragma once

#include <vector>

#include "tristim/ITristim.h"

namespace tristim::diagram {

// The triangle of a colour space in diagram pixels: none for colour spaces 3
// and 4, the sRGB triangle for values above 4. Empties the list first.
void fillColorSpaceTriangle(_T_E_COLORSPACE colorSpace, int diagramSize,
                            std::vector<ClrSpaceTraiangleCoords>& triangles);

}  // namespace tristim::diagram
