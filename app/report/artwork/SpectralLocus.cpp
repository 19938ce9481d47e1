/*
 * Asks the CIE library for the outline of its chromaticity diagram and converts the pixels back to
 * x and y. Any failure gives an empty list.
 */
#include "report/artwork/SpectralLocus.h"

#include "tristim/Tristim.h"

namespace app::report::artwork {
namespace {

// The library answers in whole pixels of a square diagram: a large one keeps five decimals.
constexpr int kDiagramSize = 100000;
// The outline points carry no wavelength here; it is assigned by position, so point 0 is 420 nm
// and point 20 is 520 nm.
constexpr int kFirstOutlineWavelength = 420;
constexpr int kWavelengthStep = 5;

}  // namespace

std::vector<LocusPoint> spectralLocus() {
    ITristim* handler = nullptr;
    GetTristim(&handler, eCIEType1931);
    if (handler == nullptr) return {};
    std::vector<OutLineCIECoords> outline;
    const bool isDrawn =
        handler->InitCIEParameters(2.2F, eColorSystemDefault, eStandardObserverDefault, eColorSpaceSRGB, kDiagramSize) ==
            TRISTIM_SUCCESS &&
        handler->CalculateOutLineCoordinates(outline) == TRISTIM_SUCCESS;
    // Released before the result is tested, so a failed call gives the handler back too.
    ReleaseTristim(handler, eCIEType1931);
    if (!isDrawn) return {};

    std::vector<LocusPoint> locus;
    locus.reserve(outline.size());
    int wavelength = kFirstOutlineWavelength;
    for (const OutLineCIECoords& point : outline) {
        const double x = static_cast<double>(point.nPixelX) / kDiagramSize;
        // Pixel rows count downwards, so y is flipped: row 30000 of 100000 is 0.7.
        const double y = 1.0 - static_cast<double>(point.nPixelY) / kDiagramSize;
        locus.push_back({wavelength, QPointF(x, y)});
        wavelength += kWavelengthStep;
    }
    return locus;
}

}  // namespace app::report::artwork
