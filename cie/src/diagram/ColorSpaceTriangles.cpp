/*
 * Turns a colour space into the pixel triangle of its primaries. The colour space selects a set of
 * chromaticities, or none, and the shared pixel helpers scale them to the diagram size.
 */
#include "diagram/ColorSpaceTriangles.h"

#include <optional>

#include "diagram/DiagramPixels.h"

namespace tristim::diagram {
namespace {

struct Chromaticity {
    double x;
    double y;
};

struct Primaries {
    Chromaticity red;
    Chromaticity green;
    Chromaticity blue;
};

constexpr Primaries kSRGBPrimaries{{0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}};
constexpr Primaries kAdobeRGBPrimaries{{0.64, 0.33}, {0.21, 0.71}, {0.15, 0.06}};
constexpr Primaries kNTSC72Primaries{{0.635, 0.349}, {0.314, 0.632}, {0.153, 0.064}};

// An empty result means that no triangle is drawn. Values outside the enumeration, negative ones
// included, fall to the sRGB primaries.
std::optional<Primaries> primariesOf(_T_E_COLORSPACE colorSpace) {
    switch (colorSpace) {
        case eColorSpaceAdobeRGB:
            return kAdobeRGBPrimaries;
        case eColorSpaceNTSC72:
            return kNTSC72Primaries;
        case eColorSpaceWithoutTriangle3:
        case eColorSpaceWithoutTriangle4:
            return std::nullopt;
        case eColorSpaceSRGB:
        default:
            return kSRGBPrimaries;
    }
}

}  // namespace

void fillColorSpaceTriangle(_T_E_COLORSPACE colorSpace, int diagramSize,
                            std::vector<ClrSpaceTraiangleCoords>& triangles) {
    triangles.clear();
    const std::optional<Primaries> primaries = primariesOf(colorSpace);
    // The list is already empty here, so no earlier triangle survives.
    if (!primaries) {
        return;
    }
    // For a diagram size of 1000, sRGB red (0.64, 0.33) lands at about (640, 670).
    triangles.push_back({pixelXOf(primaries->red.x, diagramSize), pixelYOf(primaries->red.y, diagramSize),
                         pixelXOf(primaries->green.x, diagramSize), pixelYOf(primaries->green.y, diagramSize),
                         pixelXOf(primaries->blue.x, diagramSize), pixelYOf(primaries->blue.y, diagramSize)});
}

}  // namespace tristim::diagram
