#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "screens/validation_graphs/ValidationGrayscale.h"

using app::validation::jndIndexToLuminance;
using app::validation::luminanceToJNDIndex;
using app::validation::validationPatchRGBTable;

namespace {

// DICOM PS3.14 Table B-1 (JND index, luminance in cd/m2).
struct GsdfRow {
    double jnd;
    double luminance;
};
constexpr GsdfRow kTableB1[] = {{1, 0.0500}, {2, 0.0547}, {512, 130.0653}, {1022, 3967.5470}, {1023, 3993.4040}};

}  // namespace

// The index of a luminance follows the published table; the luminance of an
// index comes from the coefficients rounded to eight places, which stay within
// 0.4 % of the table and give their own values at its top.
TEST(Validation, CurvesGsdfFollowsThePublishedTable) {
    for (const GsdfRow& row : kTableB1) {
        SCOPED_TRACE(row.jnd);
        EXPECT_NEAR(luminanceToJNDIndex(row.luminance), row.jnd, 0.1);
        EXPECT_NEAR(jndIndexToLuminance(row.jnd), row.luminance, 4e-3 * row.luminance);
    }
    // The inverse's first coefficient is the index of 1 cd/m2.
    EXPECT_NEAR(luminanceToJNDIndex(1.0), 71.498068, 1e-9);
    EXPECT_NEAR(jndIndexToLuminance(1.0), 0.04998, 5e-6);
    EXPECT_NEAR(jndIndexToLuminance(1023.0), 3979.61, 5e-3);
    EXPECT_NEAR(jndIndexToLuminance(1024.0), 4005.52, 5e-3);
}

TEST(Validation, CurvesGsdfRoundTripReturnsTheLuminance) {
    for (const double luminance : {0.05, 0.3, 1.0, 12.0, 120.0, 500.0, 1000.0, 3900.0}) {
        SCOPED_TRACE(luminance);
        EXPECT_NEAR(jndIndexToLuminance(luminanceToJNDIndex(luminance)), luminance, 4e-3 * luminance);
    }
}

TEST(Validation, CurvesGsdfEdgeRules) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // No luminance, or a negative one, is index 1.
    EXPECT_EQ(luminanceToJNDIndex(0.0), 1.0);
    EXPECT_EQ(luminanceToJNDIndex(-1.0), 1.0);
    EXPECT_EQ(luminanceToJNDIndex(nan), 1.0);
    // Below about 0.0455 cd/m2 the polynomial is negative: index 1.
    EXPECT_EQ(luminanceToJNDIndex(0.04), 1.0);
    // Between there and 0.05 cd/m2 the index lies in (0, 1) and is kept.
    EXPECT_NEAR(luminanceToJNDIndex(0.0486), 0.714, 0.01);
    // 4000 cd/m2 is above index 1023 but not above 1024: returned as computed.
    EXPECT_NEAR(luminanceToJNDIndex(4000.0), 1023.16, 0.05);
    EXPECT_GT(luminanceToJNDIndex(4000.0), 1023.0);
    // Above index 1024 the answer is 1023.
    EXPECT_EQ(luminanceToJNDIndex(5000.0), 1023.0);
    EXPECT_EQ(luminanceToJNDIndex(20000.0), 1023.0);
    // An index between 0 and 1 is computed as it stands: below the luminance of index 1.
    EXPECT_NEAR(jndIndexToLuminance(0.714), 0.048172, 1e-6);
    EXPECT_NEAR(jndIndexToLuminance(0.5), 0.045848, 1e-6);
    EXPECT_LT(jndIndexToLuminance(0.5), jndIndexToLuminance(1.0));
    // No index has no luminance.
    for (const double index : {0.0, -3.0, nan}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(jndIndexToLuminance(index), 0.0);
    }
}

TEST(Validation, CurvesPatchTableGreysThenTheNonGreyGrid) {
    ASSERT_EQ(validationPatchRGBTable.size(), 45U);
    constexpr std::array<int, 21> kGreys = {0,   12,  25,  38,  51,  63,  76,  89,  102, 114, 127,
                                            140, 153, 165, 178, 191, 204, 216, 229, 242, 255};
    for (std::size_t row = 0; row < kGreys.size(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(validationPatchRGBTable[row], (ValidationPatchCode{kGreys[row], kGreys[row], kGreys[row]}));
        EXPECT_EQ(app::validation::validationGreyLevel(row), kGreys[row]);
    }
    constexpr std::array<std::array<int, 3>, 24> kColours = {{
        {0, 0, 127},     {0, 0, 255},     {0, 127, 0},     {0, 127, 127},   {0, 127, 255},   {0, 255, 0},
        {0, 255, 127},   {0, 255, 255},   {127, 0, 0},     {127, 0, 127},   {127, 0, 255},   {127, 127, 0},
        {127, 127, 255}, {127, 255, 0},   {127, 255, 127}, {127, 255, 255}, {255, 0, 0},     {255, 0, 127},
        {255, 0, 255},   {255, 127, 0},   {255, 127, 127}, {255, 127, 255}, {255, 255, 0},   {255, 255, 127},
    }};
    for (std::size_t i = 0; i < kColours.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& [red, green, blue] = kColours[i];
        EXPECT_EQ(validationPatchRGBTable[21 + i], (ValidationPatchCode{red, green, blue}));
    }
}
