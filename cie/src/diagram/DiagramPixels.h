#pragma once

#include <cstdint>

#include "platform/NumericConversion.h"

namespace tristim::diagram {

// Diagram pixels of a chromaticity in an S x S square, origin top left:
// x lands on x * S, y on (1 - y) * S.
inline double pixelXOf(double chromaticityX, int diagramSize) {
    return chromaticityX * static_cast<double>(diagramSize);
}

inline double pixelYOf(double chromaticityY, int diagramSize) {
    return (1.0 - chromaticityY) * static_cast<double>(diagramSize);
}

// Integer pixel records keep the product truncated toward zero.
inline std::int64_t truncatedPixel(double pixel) {
    return platform::truncateClamped<std::int64_t>(pixel).value_or(0);
}

}  // namespace tristim::diagram
