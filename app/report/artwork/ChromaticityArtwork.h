#pragma once

#include <vector>

#include <QImage>
#include <QSize>

#include "report/artwork/SpectralLocus.h"

namespace app::report::artwork {

// Where a chart puts chromaticity (0, 0) and how many y-up pixels one unit of x and y takes.
struct ChartPlacement {
    QSize size;
    double originX = 0.0;
    double originY = 0.0;
    double pixelsPerUnitX = 1.0;
    double pixelsPerUnitY = 1.0;
    double labelPoints = 12.0;
    double gridStep = 0.1;
    double labelStep = 0.1;
    bool hasWavelengthLabels = true;
};

// The CIE 1931 xy diagram for chromaticities 0 to 0.8 across and 0 to 0.9 up:
// the area inside the spectral locus in its colours, grid, axes and labels.
QImage chromaticityArtwork(const ChartPlacement& placement, const std::vector<LocusPoint>& locus);

}  // namespace app::report::artwork
