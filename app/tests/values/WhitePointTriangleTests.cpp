/*
 * Checks whether a white point lies in the triangle of three primaries, given as x, y pairs one
 * corner after another. The cases show that the border counts as inside, that the corners may run
 * in either direction, and that a collapsed triangle still gives an answer.
 */
#include "engine/values/WhitePointTriangle.h"

#include <gtest/gtest.h>

namespace {

using app::values::isWhitePointInRGBTriangle;

const ClrSpaceTraiangleCoords kSrgb = {0.64, 0.33, 0.30, 0.60, 0.15, 0.06};

TEST(WhitePointTriangle, FindsPointsInsideOnTheBorderAndOutside) {
    struct Case {
        const char* name;
        double x, y;
        bool inside;
    };
    const Case cases[] = {
        {"D65", 0.3127, 0.329, true},
        {"D50", 0.3457, 0.3585, true},
        {"red corner", 0.64, 0.33, true},
        {"blue corner", 0.15, 0.06, true},
        {"beyond green", 0.1, 0.8, false},
        {"beyond red", 0.70, 0.30, false},
        {"below the red-blue edge", 0.40, 0.15, false},
    };
    for (const Case& c : cases) EXPECT_EQ(isWhitePointInRGBTriangle(kSrgb, c.x, c.y), c.inside) << c.name;
}

TEST(WhitePointTriangle, CountsPointsOnAnEdgeAsInside) {
    // Coordinates exact in binary, so the point lies on the edge in single precision too.
    const ClrSpaceTraiangleCoords primaries = {0.75, 0.25, 0.25, 0.75, 0.125, 0.125};
    // (0.5, 0.5) halves the edge where x + y = 1, the next point halves the edge from (0.75, 0.25)
    // to (0.125, 0.125), and the last has x + y = 1.0625, just outside.
    EXPECT_TRUE(isWhitePointInRGBTriangle(primaries, 0.5, 0.5));
    EXPECT_TRUE(isWhitePointInRGBTriangle(primaries, 0.4375, 0.1875));
    EXPECT_FALSE(isWhitePointInRGBTriangle(primaries, 0.5, 0.5625));
}

TEST(WhitePointTriangle, OrderOfThePrimariesDoesNotMatter) {
    const ClrSpaceTraiangleCoords reversed = {0.15, 0.06, 0.30, 0.60, 0.64, 0.33};
    EXPECT_TRUE(isWhitePointInRGBTriangle(reversed, 0.3127, 0.329));
    EXPECT_FALSE(isWhitePointInRGBTriangle(reversed, 0.1, 0.8));
}

TEST(WhitePointTriangle, DegeneratePrimariesHaveOnlyTheirLineInside) {
    // Three equal corners leave no edge to separate inside from outside, so even D65 counts as
    // inside.
    const ClrSpaceTraiangleCoords unset = {};
    EXPECT_TRUE(isWhitePointInRGBTriangle(unset, 0.3127, 0.329));
    const ClrSpaceTraiangleCoords line = {0.1, 0.1, 0.2, 0.2, 0.4, 0.4};
    // The corners all have x = y, so a point with x = y between 0.1 and 0.4 is in and one off that
    // line is out.
    EXPECT_TRUE(isWhitePointInRGBTriangle(line, 0.3, 0.3));
    EXPECT_FALSE(isWhitePointInRGBTriangle(line, 0.3127, 0.329));
}

}  // namespace
