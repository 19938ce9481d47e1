/*
 * Tests a point against a triangle by comparing the signs of three edge values.
 */
#include "engine/values/WhitePointTriangle.h"

namespace app::values {
namespace {

struct Point {
    float x;
    float y;
};

Point narrowed(double x, double y) {
    return {static_cast<float>(x), static_cast<float>(y)};
}

// Which side of the line through a and b the point p lies on.
float edge(Point p, Point a, Point b) {
    return (p.x - b.x) * (a.y - b.y) - (a.x - b.x) * (p.y - b.y);
}

}  // namespace

bool isWhitePointInRGBTriangle(const ClrSpaceTraiangleCoords& primaries, double whiteX, double whiteY) {
    const Point white = narrowed(whiteX, whiteY);
    const Point red = narrowed(primaries.RedX1, primaries.RedY1);
    const Point green = narrowed(primaries.GreenX2, primaries.GreenY2);
    const Point blue = narrowed(primaries.BlueX3, primaries.BlueY3);
    // The edges are walked in a closed loop, so an inside point gets the same sign from all three,
    // whichever way the triangle turns. For corners (0,0), (1,0), (0,1), the point (1,1) gives 1
    // and -1 on the first two edges and is outside.
    const float d1 = edge(white, red, green);
    const float d2 = edge(white, green, blue);
    const float d3 = edge(white, blue, red);
    const bool hasNegative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool hasPositive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(hasNegative && hasPositive);
}

}  // namespace app::values
