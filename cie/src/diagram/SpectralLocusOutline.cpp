/*
 * Projects the colour matching rows of the outline range onto the diagram, in order of rising
 * wavelength.
 */
#include "diagram/SpectralLocusOutline.h"

#include "diagram/ColorMatchingTable.h"
#include "diagram/DiagramPixels.h"

namespace tristim::diagram {

void fillSpectralLocusOutline(int diagramSize, std::vector<OutLineCIECoords>& outline) {
    outline.clear();
    for (std::size_t row = kFirstOutlineRow; row <= kLastOutlineRow; ++row) {
        const ColorMatchingRow& match = kColorMatchingTable[row];
        // Dividing by the sum turns the row into a chromaticity, so only the ratios of x, y and z
        // matter.
        const double sum = match.x + match.y + match.z;
        outline.push_back({truncatedPixel(pixelXOf(match.x / sum, diagramSize)),
                           truncatedPixel(pixelYOf(match.y / sum, diagramSize))});
    }
}

}  // namespace tristim::diagram
