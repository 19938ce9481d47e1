#pragma once

#include <vector>

#include "tristim/ITristim.h"

namespace tristim::diagram {

// The whole unit square on a 0.002 grid (500 x 500 points, rows of ascending y,
// x ascending within a row), each point with its display colour. A colour
// system above 6 leaves the list empty. Empties the list first.
void FillCIECordinates(float gamma, T_E_COLORSYSTEM colorSystem, int diagramSize, std::vector<CIECoords>& diagram);

}  // namespace tristim::diagram
