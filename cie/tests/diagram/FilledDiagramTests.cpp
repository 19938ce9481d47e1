/*
 * Checks the colours that fill the diagram, first through CalculateCIECoordinates and then in the
 * functions xyz_to_rgb and gamma_correct_rgb. filledDiagram runs a new handler for each call and
 * gridPoint picks one point out of the resulting list, which is stored row by row from y = 0
 * upwards. The grid stays 500 x 500; the diagram size only scales the pixel positions.
 */
#include <vector>

#include <gtest/gtest.h>

#include "diagram/DiagramColor.h"
#include "handler/CCIE1931Handler.h"

namespace {

using namespace tristim::diagram;

std::vector<CIECoords> filledDiagram(float gamma, int colorSystem, int diagramSize) {
    tristim::CCIE1931Handler handler;
    handler.InitCIEParameters(gamma, static_cast<T_E_COLORSYSTEM>(colorSystem), eStandardObserverDefault,
                              eColorSpaceSRGB, diagramSize);
    // The marker must be replaced: had it stayed, the list would hold 250001 points.
    std::vector<CIECoords> diagram{{-1, -1, -1.0, -1.0, -1.0}};
    EXPECT_EQ(handler.CalculateCIECoordinates(diagram), TRISTIM_SUCCESS);
    return diagram;
}

// Grid point (column, row) of the 500 x 500 grid: x = 0.002 * column, y = 0.002 * row.
const CIECoords& gridPoint(const std::vector<CIECoords>& diagram, std::size_t column, std::size_t row) {
    // Row 1, column 0 is index 500; at() throws when the list is too short, which fails the test.
    return diagram.at(row * 500 + column);
}

TEST(FilledDiagram, CoversTheUnitSquareRowByRowForEveryColorSystemUpTo6) {
    for (const int colorSystem : {0, 3, 6}) {
        SCOPED_TRACE(colorSystem);
        const std::vector<CIECoords> diagram = filledDiagram(2.2F, colorSystem, 500);
        ASSERT_EQ(diagram.size(), 250000U);
        EXPECT_EQ(diagram.front().nPixelX, 0);
        EXPECT_EQ(diagram.front().nPixelY, 500);
        EXPECT_NEAR(diagram.front().dRedLevel, 0.0, 0.05);
        EXPECT_NEAR(diagram.front().dGreenLevel, 80.5, 0.05);
        // At x = 0, y = 0 the whole sum lies in z = 1, so blue stands at the full level.
        EXPECT_NEAR(diagram.front().dBlueLevel, 255.0, 1e-9);
        EXPECT_EQ(diagram.back().nPixelX, 499);
        EXPECT_EQ(diagram.back().nPixelY, 0);
        // Second row starts one grid step up.
        EXPECT_EQ(gridPoint(diagram, 0, 1).nPixelY, 499);
    }
}

TEST(FilledDiagram, ColorSystemAbove6LeavesTheListEmpty) {
    EXPECT_TRUE(filledDiagram(2.2F, 7, 500).empty());
}

TEST(FilledDiagram, GammaZeroPaintsEveryPointWhite) {
    for (const CIECoords& point : filledDiagram(0.0F, 1, 100)) {
        // ASSERT ends the test at the first wrong point instead of reporting thousands.
        ASSERT_EQ(point.dRedLevel, 255.0);
        ASSERT_EQ(point.dGreenLevel, 255.0);
        ASSERT_EQ(point.dBlueLevel, 255.0);
    }
}

TEST(FilledDiagram, PositiveGammasCancelToTheSameLevels) {
    for (const float gamma : {1.0F, 2.2F}) {
        SCOPED_TRACE(gamma);
        const std::vector<CIECoords> diagram = filledDiagram(gamma, 1, 500);
        // Index 300 * 500 + 150 = 150150.
        const CIECoords& point = gridPoint(diagram, 150, 300);  // x 0.3, y 0.6
        EXPECT_NEAR(point.dRedLevel, 29.7, 0.05);
        EXPECT_NEAR(point.dGreenLevel, 255.0, 1e-6);
        EXPECT_NEAR(point.dBlueLevel, 0.0, 1e-6);
    }
}

TEST(DiagramColor, WhiteGivesEqualChannelsAndPrimariesGiveOneChannel) {
    const S_COLORSYSTEM& system = kDiagramColorSystem;
    // Chromaticities sum to 1, so z follows from x and y.
    const auto at = [&](double x, double y) { return xyz_to_rgb(system, x, y, 1.0 - x - y); };

    // Takes the library's own y, 0.3291; with 0.3290 the channels would differ by more than the
    // tolerance.
    const LinearRgb white = at(0.3127, 0.3291);
    EXPECT_NEAR(white.red, white.green, 1e-12);
    EXPECT_NEAR(white.green, white.blue, 1e-12);

    const LinearRgb red = at(system.dRedX, system.dRedY);
    EXPECT_NEAR(red.green, 0.0, 1e-12);
    EXPECT_NEAR(red.blue, 0.0, 1e-12);
    // Without this an all-zero result would pass as pure red.
    EXPECT_GT(red.red, 0.0);
    const LinearRgb blue = at(system.dBlueX, system.dBlueY);
    EXPECT_NEAR(blue.red, 0.0, 1e-12);
    EXPECT_NEAR(blue.green, 0.0, 1e-12);
}

TEST(DiagramColor, GammaZeroIsTheRec709Transfer) {
    // ITU-R BT.709 OETF above the linear segment: 1.099 L^0.45 - 0.099.
    EXPECT_NEAR(gamma_correct_rgb(1.0, 0.0), 1.0, 1e-12);
    EXPECT_NEAR(gamma_correct_rgb(0.5, 0.0), 0.705515, 1e-6);
    EXPECT_NEAR(gamma_correct_rgb(0.18, 0.0), 0.409007, 1e-6);
    // The linear segment meets the power segment at 0.018.
    EXPECT_NEAR(gamma_correct_rgb(0.018 - 1e-12, 0.0), gamma_correct_rgb(0.018, 0.0), 1e-6);
    // A positive gamma is applied as the power 1 / gamma: 0.25^(1/2) = 0.5.
    EXPECT_NEAR(gamma_correct_rgb(0.25, 2.0), 0.5, 1e-12);
}

}  // namespace
