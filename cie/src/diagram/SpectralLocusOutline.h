#pragma once

#include <vector>

#include "tristim/ITristim.h"

namespace tristim::diagram {

// The open outline of the spectral locus from 420 nm to 675 nm, one integer
// pixel per 5 nm row. Empties the list first.
void fillSpectralLocusOutline(int diagramSize, std::vector<OutLineCIECoords>& outline);

}  // namespace tristim::diagram
