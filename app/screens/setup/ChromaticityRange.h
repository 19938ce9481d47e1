#pragma once

namespace app::setup {

// Whether (x, y) is a colour at all: inside the CIE 1931 diagram, the area the
// spectral locus and the purple line close. Without the locus from the CIE
// library, the triangle x > 0, y > 0, x + y < 1 that holds it stands in.
bool isOnChromaticityDiagram(double x, double y);

}  // namespace app::setup
