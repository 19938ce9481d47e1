/*
 * Places white points in diagram pixels from fixed factors, chosen either by colour space or by
 * colour system.
 */
#include "diagram/DiagramWhitePoints.h"

namespace tristim::diagram {
namespace {

// Factors of the diagram size: x and 1 - y.
struct PixelFactors {
    double x;
    double oneMinusY;
};

// The two D65 entries differ in y, 0.329 against 0.3291, so at size 1000 they lie 0.1 pixel apart.
// Merging them would move one of the reported points.
constexpr PixelFactors kColorSpaceD65{0.3127, 0.671};
constexpr PixelFactors kColorSystemD65{0.3127, 0.6709};
constexpr PixelFactors kIlluminantC{0.3101, 0.6838};

WhitePoint whitePointOf(PixelFactors factors, int diagramSize) {
    const double size = static_cast<double>(diagramSize);
    // The product is formed in double and narrowed to float only at the end.
    return {static_cast<float>(factors.x * size), static_cast<float>(factors.oneMinusY * size)};
}

}  // namespace

std::optional<WhitePoint> colorSpaceWhitePoint(_T_E_COLORSPACE colorSpace, int diagramSize) {
    if (colorSpace < eColorSpaceSRGB || colorSpace > eColorSpaceNTSC72) {
        return std::nullopt;
    }
    return whitePointOf(kColorSpaceD65, diagramSize);
}

WhitePoint colorSystemWhitePoint(T_E_COLORSYSTEM colorSystem, int diagramSize) {
    const bool isD65 = colorSystem == 0 || colorSystem == 2 || colorSystem == 3;
    return whitePointOf(isD65 ? kColorSystemD65 : kIlluminantC, diagramSize);
}

}  // namespace tristim::diagram
