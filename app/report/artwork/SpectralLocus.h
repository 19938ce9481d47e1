#pragma once

#include <vector>

#include <QPointF>

namespace app::report::artwork {

// One point of the spectral locus: its wavelength and CIE 1931 chromaticity.
struct LocusPoint {
    int wavelengthNanometres = 0;
    QPointF chromaticity;
};

// The spectral locus of the CIE 1931 2 degree observer from the CIE library,
// in 5 nm steps, in order of wavelength; empty when the library gives none.
std::vector<LocusPoint> spectralLocus();

}  // namespace app::report::artwork
