#pragma once

#include <optional>

#include "tristim/ITristim.h"

namespace tristim::diagram {

// D65 (y taken as 0.329) for colour spaces 0 to 2; nothing for the others.
std::optional<WhitePoint> colorSpaceWhitePoint(_T_E_COLORSPACE colorSpace, int diagramSize);

// D65 for colour systems 0, 2 and 3; Illuminant C for every other value.
WhitePoint colorSystemWhitePoint(T_E_COLORSYSTEM colorSystem, int diagramSize);

}  // namespace tristim::diagram
