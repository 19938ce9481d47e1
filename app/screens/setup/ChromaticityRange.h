#pragma once

#include <array>

namespace app::setup {

// Whether (x, y) is a colour at all: inside the CIE 1931 diagram, the area the
// spectral locus and the purple line close. Without the locus from the CIE
// library, the triangle x > 0, y > 0, x + y < 1 that holds it stands in.
bool isOnChromaticityDiagram(double x, double y);

// Primaries as the six fields give them: red x, red y, green x, green y, blue x, blue y.
using PrimaryValues = std::array<double, 6>;

// Whether the primaries make a target triangle: each on the diagram and the
// three not on one line (a triangle with area).
bool isTargetTriangle(const PrimaryValues& primaries);
// Whether typed primaries are impossible: a primary whose two coordinates are
// given (not 0) lies off the diagram, or all six are given and the triangle
// has no area. A primary still missing a coordinate is not judged.
bool arePrimariesImpossible(const PrimaryValues& primaries);

}  // namespace app::setup
