/*
 * Fills the diagram by walking a grid over the unit square and colouring each point through the
 * DiagramColor steps, with the handler's gamma and one fixed colour system.
 */
#include "diagram/FilledDiagram.h"

#include "diagram/DiagramColor.h"
#include "diagram/DiagramPixels.h"

namespace tristim::diagram {
namespace {

constexpr double kGridStep = 0.002;
// Used only to reserve memory; it should follow kGridStep if the step changes.
constexpr std::size_t kGridPointCount = 500 * 500;

CIECoords colouredPoint(double x, double y, double gamma, int diagramSize) {
    const double z = 1.0 - (x + y);
    const LinearRgb linear = xyz_to_rgb(kDiagramColorSystem, x, y, z);
    // The same gamma goes to both steps, since the second applies the power that reverses the
    // first.
    const LinearRgb levels = RGBCalculateInRange(RGBAndGammaCorrect(linear, gamma), gamma);
    return {truncatedPixel(pixelXOf(x, diagramSize)), truncatedPixel(pixelYOf(y, diagramSize)), levels.red,
            levels.green, levels.blue};
}

}  // namespace

void FillCIECordinates(float gamma, T_E_COLORSYSTEM colorSystem, int diagramSize, std::vector<CIECoords>& diagram) {
    diagram.clear();
    // Only the upper end is tested, after the list has been emptied.
    if (colorSystem > eColorSystemLast) {
        return;
    }
    diagram.reserve(kGridPointCount);
    // The grid is an accumulated sum: the 501st step passes 1.0 through rounding.
    for (double y = 0.0; y <= 1.0; y += kGridStep) {
        for (double x = 0.0; x <= 1.0; x += kGridStep) {
            diagram.push_back(colouredPoint(x, y, static_cast<double>(gamma), diagramSize));
        }
    }
}

}  // namespace tristim::diagram
