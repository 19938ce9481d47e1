/*
 * Checks where a handler places the primary triangles and the white points on the diagram. A test
 * initialises a handler with a diagram size, asks for coordinates and compares them with
 * chromaticities scaled by that size: x * size across and (1 - y) * size down, since pixel rows
 * count from the top. Outputs often start with marker values, which tell a cleared or rewritten
 * output from one that was left alone.
 */
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "handler/CCIE1931Handler.h"

namespace {

// An empty expected value means that the call succeeds and leaves the list empty. Worked corner:
// Adobe RGB green (0.21, 0.71) at size 1000 is pixel (210, 290), since (1 - 0.71) * 1000 = 290.
struct TriangleCase {
    int colorSpace;
    std::optional<ClrSpaceTraiangleCoords> expected;  // pixels at size 1000
};

// Published primaries: sRGB / ITU-R BT.709 (0.64, 0.33), (0.30, 0.60),
// (0.15, 0.06); Adobe RGB (1998) (0.64, 0.33), (0.21, 0.71), (0.15, 0.06).
const TriangleCase kTriangleCases[] = {
    {0, ClrSpaceTraiangleCoords{640, 670, 300, 400, 150, 940}},
    {1, ClrSpaceTraiangleCoords{640, 670, 210, 290, 150, 940}},
    {2, ClrSpaceTraiangleCoords{635, 651, 314, 368, 153, 936}},
    {3, std::nullopt},
    {4, std::nullopt},
    {7, ClrSpaceTraiangleCoords{640, 670, 300, 400, 150, 940}},
};

TEST(ColorSpaceTriangles, CornersAreThePrimariesInPixels) {
    tristim::CCIE1931Handler handler;
    // The handler keeps sRGB for the whole loop, so the triangles can differ only through the
    // colour space passed in the call.
    handler.InitCIEParameters(2.2F, eColorSystemDefault, eStandardObserverDefault, eColorSpaceSRGB, 1000);
    for (const TriangleCase& test : kTriangleCases) {
        SCOPED_TRACE(test.colorSpace);
        // The marker entry must be gone afterwards: a call that appended would give two entries,
        // or one where none is expected.
        std::vector<ClrSpaceTraiangleCoords> triangles{{9, 9, 9, 9, 9, 9}};
        ASSERT_EQ(handler.CalColSpaceOutLineCoords(static_cast<_T_E_COLORSPACE>(test.colorSpace), triangles),
                  TRISTIM_SUCCESS);
        if (!test.expected) {
            EXPECT_TRUE(triangles.empty());
            continue;
        }
        // Must be an ASSERT, because the next lines read element 0.
        ASSERT_EQ(triangles.size(), 1U);
        const ClrSpaceTraiangleCoords& got = triangles[0];
        const ClrSpaceTraiangleCoords& want = *test.expected;
        EXPECT_NEAR(got.RedX1, want.RedX1, 1e-9);
        EXPECT_NEAR(got.RedY1, want.RedY1, 1e-9);
        EXPECT_NEAR(got.GreenX2, want.GreenX2, 1e-9);
        EXPECT_NEAR(got.GreenY2, want.GreenY2, 1e-9);
        EXPECT_NEAR(got.BlueX3, want.BlueX3, 1e-9);
        EXPECT_NEAR(got.BlueY3, want.BlueY3, 1e-9);
    }
}

TEST(ColorSpaceTriangles, PrimaryTriangleFollowsTheStoredColorSpace) {
    tristim::CCIE1931Handler handler;
    handler.InitCIEParameters(2.2F, eColorSystemDefault, eStandardObserverDefault, eColorSpaceWithoutTriangle3, 500);
    std::vector<ClrSpaceTraiangleCoords> triangles{{9, 9, 9, 9, 9, 9}};
    EXPECT_EQ(handler.CalPrimaryOutLineCoords(triangles), TRISTIM_SUCCESS);
    EXPECT_TRUE(triangles.empty());

    // Initialising again without UnInitCIE is allowed and replaces the stored colour space.
    handler.InitCIEParameters(2.2F, eColorSystemDefault, eStandardObserverDefault, eColorSpaceAdobeRGB, 500);
    EXPECT_EQ(handler.CalPrimaryOutLineCoords(triangles), TRISTIM_SUCCESS);
    ASSERT_EQ(triangles.size(), 1U);
    // Green x 0.21 * 500 = 105.
    EXPECT_NEAR(triangles[0].GreenX2, 105.0, 1e-9);
}

// Published white points: D65 (0.3127, 0.3290), Illuminant C (0.3101, 0.3162).
struct WhiteCase {
    // Cast to T_E_COLORSYSTEM by the test.
    int selector;
    double x;
    double y;
};

constexpr double kD65X = 0.3127;
constexpr double kD65Y = 0.3290;
constexpr double kIlluminantCX = 0.3101;
constexpr double kIlluminantCY = 0.3162;
// The library keeps D65's y as 0.3291 for colour systems: a tenth of a pixel at size 1000.
constexpr double kWhiteTolerancePixels = 0.15;

TEST(DiagramWhitePoints, ColorSystemSelectsD65OrIlluminantC) {
    // Selector 7 still has a white point, Illuminant C, although CalculateCIECoordinates gives no
    // points for it.
    const WhiteCase cases[] = {{0, kD65X, kD65Y},           {1, kIlluminantCX, kIlluminantCY},
                               {2, kD65X, kD65Y},           {3, kD65X, kD65Y},
                               {4, kIlluminantCX, kIlluminantCY}, {7, kIlluminantCX, kIlluminantCY}};
    for (const WhiteCase& test : cases) {
        SCOPED_TRACE(test.selector);
        tristim::CCIE1931Handler handler;
        handler.InitCIEParameters(2.2F, static_cast<T_E_COLORSYSTEM>(test.selector), eStandardObserverDefault,
                                  eColorSpaceSRGB, 1000);
        WhitePoint white;
        ASSERT_EQ(handler.GetCIEWhitePoint(white), TRISTIM_SUCCESS);
        EXPECT_NEAR(white.fPixelX, test.x * 1000.0, kWhiteTolerancePixels);
        // For D65 the handler gives (1 - 0.3291) * 1000 = 670.9 against 671.0 here, which the
        // tolerance admits.
        EXPECT_NEAR(white.fPixelY, (1.0 - test.y) * 1000.0, kWhiteTolerancePixels);
    }
}

// GetWhitePoint at size 1000; (-1, -1) when it writes nothing.
WhitePoint colorSpaceWhitePoint(int colorSpace) {
    tristim::CCIE1931Handler handler;
    handler.InitCIEParameters(2.2F, eColorSystemDefault, eStandardObserverDefault,
                              static_cast<_T_E_COLORSPACE>(colorSpace), 1000);
    WhitePoint white{-1.0F, -1.0F};
    // An EXPECT, because the ASSERT macros work only in functions that return void.
    EXPECT_EQ(handler.GetWhitePoint(white), TRISTIM_SUCCESS);
    return white;
}

TEST(DiagramWhitePoints, ColorSpacesWithATriangleHaveD65) {
    for (const int colorSpace : {0, 1, 2}) {
        SCOPED_TRACE(colorSpace);
        const WhitePoint white = colorSpaceWhitePoint(colorSpace);
        EXPECT_NEAR(white.fPixelX, kD65X * 1000.0, kWhiteTolerancePixels);
        EXPECT_NEAR(white.fPixelY, (1.0 - kD65Y) * 1000.0, kWhiteTolerancePixels);
    }
    // These colour spaces have no white point: the call reports success and writes nothing, so a
    // caller has to preset its variable to notice.
    for (const int colorSpace : {3, 4, 5}) {
        SCOPED_TRACE(colorSpace);
        const WhitePoint white = colorSpaceWhitePoint(colorSpace);
        EXPECT_EQ(white.fPixelX, -1.0F);
        EXPECT_EQ(white.fPixelY, -1.0F);
    }
}

TEST(DiagramWhitePoints, WorkedValues) {
    tristim::CCIE1931Handler handler;
    handler.InitCIEParameters(2.2F, eColorSystemDefault, eStandardObserverDefault, eColorSpaceNTSC72, 500);
    WhitePoint white;
    handler.GetWhitePoint(white);
    // 0.3127 * 500 = 156.35.
    EXPECT_FLOAT_EQ(white.fPixelX, 156.35F);
    // Colour spaces use y 0.3290: (1 - 0.3290) * 500 = 335.5. The 0.3291 of the colour systems
    // would give 335.45 and fail.
    EXPECT_FLOAT_EQ(white.fPixelY, 335.5F);
}

}  // namespace
