#pragma once

#include <vector>

#include <QImage>
#include <QSize>

#include "report/artwork/ArtworkStyle.h"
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

// The side of its locus point a wavelength label takes: the short wavelengths
// label the left flank from outside, unless the label would then reach the y
// axis (`pixelsRightOfAxis` is the point's distance from it), whose own labels
// stand there; those and the long wavelengths are labelled to the right.
LabelAnchor wavelengthLabelSide(int wavelengthNanometres, double pixelsRightOfAxis, double labelWidth);

// The CIE 1931 xy diagram for chromaticities 0 to 0.8 across and 0 to 0.9 up:
// the area inside the spectral locus in its colours, grid, axes and labels.
QImage chromaticityArtwork(const ChartPlacement& placement, const std::vector<LocusPoint>& locus);

}  // namespace app::report::artwork
