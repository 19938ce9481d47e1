/*
 * Tests the calculation that turns panel readings and target primaries into a mapping matrix.
 * Synthetic readings are built from known primaries with black light added, passed through the
 * engine's function, and compared with a matrix computed by Eigen or with published coefficients.
 * The expected matrix also follows the row-sum rule, which limits the largest row sum to 0.95 and
 * can spare the diagonal. Input that gives no matrix must return the failure code and leave the
 * output alone.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "GamutPanels.h"
#include "lut3d/GamutStandardAlgorithm.h"

namespace {

using namespace tintor;
using namespace gamut_testing;

// Fills the output before a call, so that an element the function did not write can be recognised
// afterwards.
constexpr double kUntouched = -99.0;

std::array<double, 9> run(const PanelReadings& panel, const Primaries& target, bool keepDiagonal,
                          std::int32_t expected = 0) {
    // Checks the return code here and hands back the array even when a failure is expected, so the
    // caller can verify that it was left alone.
    std::array<double, 9> matrix;
    matrix.fill(kUntouched);
    EXPECT_EQ(Kest_Standard_Algorithm_GamutMapping_Kest_Zeltra(matrix.data(), keepDiagonal, panel.measurement(),
                                                               targetOf(target)),
              expected);
    return matrix;
}

// The row-sum rule applied to an independently computed matrix.
Eigen::Matrix3d scaledLikeTheMonitorNeeds(Eigen::Matrix3d m, bool keepDiagonal) {
    // The factor comes from the sums before scaling, diagonal included, even when the diagonal is
    // then kept. With 0.8 and 0.2 in the largest row the factor is 0.95; keeping the diagonal
    // gives 0.8 + 0.19 = 0.99, so the sum may then stay above 0.95.
    const Eigen::Vector3d sums = m.rowwise().sum();
    const double largest = sums.maxCoeff();
    const double k = largest >= 0.95 ? 0.95 / largest : 1.0;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            if (!keepDiagonal || r != c) m(r, c) *= k;
        }
    }
    return m;
}

TEST(GamutStandardAlgorithm, MatchesAnIndependentMatrixOfPublishedPrimaries) {
    struct Case {
        Primaries panel, target;
        bool keepDiagonal;
    };
    const Case cases[] = {{kDisplayP3, kSrgb, false}, {kWidePanel, kSrgb, false}, {kWidePanel, kDisplayP3, false},
                          {kWidePanel, kSrgb, true},  {kSrgb, kDisplayP3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.panel.redX << " -> " << c.target.redX << " keep " << c.keepDiagonal);
        // The 0.3 cd/m² of black is part of every reading but not of the expected matrix.
        // Agreement to 1e-9 therefore requires the black to be subtracted and the 350 cd/m² peak
        // to cancel out.
        const auto matrix = run(PanelReadings(c.panel, 350.0, 0.3), c.target, c.keepDiagonal);
        const Eigen::Matrix3d expected = scaledLikeTheMonitorNeeds(mappingMatrix(c.panel, c.target), c.keepDiagonal);
        for (int i = 0; i < 9; ++i) EXPECT_NEAR(matrix[i], expected(i / 3, i % 3), 1e-9) << "element " << i;
    }
}

TEST(GamutStandardAlgorithm, SrgbOnADisplayP3PanelIsThePublishedConversionScaledToRowSum095) {
    // Linear sRGB to linear Display P3 as published (CSS Color 4 sample code), seven decimals.
    const double published[9] = {0.8224621, 0.1775380, 0.0000000, 0.0331941, 0.9668058,
                                 0.0000000, 0.0170827, 0.0723974, 0.9105199};
    const auto matrix = run(PanelReadings(kDisplayP3, 500.0, 0.5), kSrgb, false);
    double largestRowSum = 0.0;
    for (int row = 0; row < 3; ++row) {
        largestRowSum = std::max(largestRowSum, matrix[3 * row] + matrix[3 * row + 1] + matrix[3 * row + 2]);
    }
    // The row sum is a product of the engine's own scaling and can be held to 1e-12; the
    // coefficients below are compared with figures rounded to seven decimals and need a wider
    // tolerance.
    EXPECT_NEAR(largestRowSum, 0.95, 1e-12);
    // Both whites are D65, so every row of the exact conversion sums to 1.
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(matrix[i], published[i] * 0.95, 3e-7) << "element " << i;
}

TEST(GamutStandardAlgorithm, APanelThatIsTheTargetGetsTheUnitMatrixScaled) {
    const PanelReadings panel(kSrgb, 120.0, 0.2);
    const std::array<double, 9> scaled{0.95, 0, 0, 0, 0.95, 0, 0, 0, 0.95};
    const std::array<double, 9> unit{1, 0, 0, 0, 1, 0, 0, 0, 1};
    const auto without = run(panel, kSrgb, false);
    // Keeping the diagonal leaves the unit matrix unscaled, because its off-diagonal elements are
    // zero and the factor has nothing to change.
    const auto with = run(panel, kSrgb, true);
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(without[i], scaled[i], 1e-9);
        EXPECT_NEAR(with[i], unit[i], 1e-9);
    }
}

TEST(GamutStandardAlgorithm, ReadingsOrTargetsWithoutAMatrixFailAndWriteNothing) {
    PanelReadings collinear(kWidePanel, 300.0, 0.2);
    // Identical red and green light leaves the panel matrix without an inverse.
    collinear.green[0] = collinear.red[0];
    PanelReadings dark(kWidePanel, 300.0, 0.2);
    // Index 1 is the black reading, so blue minus black is zero in X, Y and Z.
    dark.blue[0] = dark.blue[1];
    PanelReadings notANumber(kWidePanel, 300.0, 0.2);
    notANumber.white[0].dY = std::numeric_limits<double>::quiet_NaN();
    // Black is 0 here so that the sum of the red and green readings is exactly the white. Blue
    // then has no share in the white, its scale becomes 0 and the panel matrix cannot be inverted.
    PanelReadings whiteOnAnEdge(kSrgb, 300.0, 0.0);
    whiteOnAnEdge.white[0] = whiteOnAnEdge.red[0];
    whiteOnAnEdge.white[0].dX += whiteOnAnEdge.green[0].dX;
    whiteOnAnEdge.white[0].dY += whiteOnAnEdge.green[0].dY;
    whiteOnAnEdge.white[0].dZ += whiteOnAnEdge.green[0].dZ;
    Primaries flatTarget = kSrgb;
    // The midpoint of sRGB red (0.64, 0.33) and green (0.30, 0.60) is (0.47, 0.465), so the three
    // target primaries enclose no area.
    flatTarget.blueX = 0.47;  // on the line from red to green
    flatTarget.blueY = 0.465;
    Primaries noWhite = kSrgb;
    // Chromaticity is converted to XYZ by dividing by y, which a white with y = 0 does not allow.
    noWhite.whiteY = 0.0;

    const PanelReadings good(kWidePanel, 300.0, 0.2);
    struct Case {
        const char* what;
        const PanelReadings& panel;
        Primaries target;
    };
    const Case cases[] = {{"panel primaries on a line", collinear, kSrgb},
                          {"a primary without light", dark, kSrgb},
                          {"a reading that is not a number", notANumber, kSrgb},
                          {"the panel white on the red-green edge", whiteOnAnEdge, kSrgb},
                          {"target primaries on a line", good, flatTarget},
                          {"a target white with y = 0", good, noWhite}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto matrix = run(c.panel, c.target, false, kGamutMappingFailed);
        EXPECT_TRUE(std::all_of(matrix.begin(), matrix.end(), [](double e) { return e == kUntouched; }));
    }
    S_GAMUT_MEASUREMENT missing = good.measurement();
    // One level leaves the peak readings without the black at index 1 that has to be subtracted
    // from them.
    missing.nLevelCount = 1;
    double out[9] = {};
    EXPECT_EQ(Kest_Standard_Algorithm_GamutMapping_Kest_Zeltra(out, false, missing, targetOf(kSrgb)),
              kGamutMappingFailed);
    EXPECT_EQ(Kest_Standard_Algorithm_GamutMapping_Kest_Zeltra(nullptr, false, good.measurement(), targetOf(kSrgb)),
              kGamutMappingFailed);
}

}  // namespace
