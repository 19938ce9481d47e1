/*
 * Pins down how the small LUT records take and hold their numbers. Compile-time assertions fix the
 * enumerators, and the run-time tests build records from chosen values and compare the members:
 * float codes lose their fraction and stay within the 32-bit range, XYZ values are narrowed to
 * float, and default construction leaves zeros. The tests share no state, so their order does not
 * matter.
 */
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "lut3d/Lut3DRecords.h"

namespace {

using namespace tintor;

// The enumerators' values are fixed: stored LUT options and grid choices use them.
static_assert(INTERPOLATE_TRILINEAR == 0 && INTERPOLATE_PRISM == 1 && INTERPOLATE_TRICUBIC_SPLINE == 2);
static_assert(T_E_INITIAL_CUBE_5X5X5 == 0 && T_E_INITIAL_CUBE_9X9X9 == 1);
static_assert(T_E_CHANNEL_RED == 0 && T_E_CHANNEL_GREEN == 1 && T_E_CHANNEL_BLUE == 2);

TEST(Lut3DRecords, RgbFromFloatsTruncatesTowardZero) {
    struct Case {
        float value;
        std::int32_t expected;
    };
    // NaN and values outside the 32-bit range need expectations of their own, since a bare cast
    // from float to int is undefined for them in C++: NaN gives 0 and 3e10 stops at the largest
    // integer.
    const Case cases[] = {
        {2.9F, 2},
        {-2.9F, -2},
        {255.99F, 255},
        {-0.5F, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {3e10F, std::numeric_limits<std::int32_t>::max()},
        {-std::numeric_limits<float>::infinity(), std::numeric_limits<std::int32_t>::min()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Green and blue stay fixed, so only red follows the table.
        const S_RGB rgb(c.value, 1.5F, -7.25F);
        EXPECT_EQ(rgb.nR, c.expected);
        EXPECT_EQ(rgb.nG, 1);
        EXPECT_EQ(rgb.nB, -7);
    }
}

TEST(Lut3DRecords, PatchesKeepTheirValuesAtFloatPrecision) {
    const S_PATCHES patch(16, 32, 255, 95.0456, 0.1, 1.0 + 1e-9);
    EXPECT_EQ(patch.stRGB.nR, 16);
    EXPECT_EQ(patch.stRGB.nG, 32);
    EXPECT_EQ(patch.stRGB.nB, 255);
    EXPECT_EQ(patch.stXYZ.fX, 95.0456F);
    EXPECT_NE(static_cast<double>(patch.stXYZ.fX), 95.0456) << "narrowed, not kept as a double";
    EXPECT_EQ(patch.stXYZ.fY, 0.1F);
    EXPECT_EQ(patch.stXYZ.fZ, 1.0F) << "1 + 1e-9 is 1 in single precision";
}

TEST(Lut3DRecords, DefaultConstructionIsZero) {
    const S_CUBE_VERTEX vertex;
    EXPECT_EQ(vertex.stLow.nR + vertex.stLow.nG + vertex.stLow.nB, 0);
    EXPECT_EQ(vertex.stHigh.nR + vertex.stHigh.nG + vertex.stHigh.nB, 0);
    const S_PATCHES patch;
    EXPECT_EQ(patch.stXYZ.fX + patch.stXYZ.fY + patch.stXYZ.fZ, 0.0F);
    const C_XYZ_DELTA_E difference;
    EXPECT_EQ(difference.dDeltaE, 0.0);
    const _SMCPanelCharacteristic outcome;
    EXPECT_EQ(outcome.nIterationCount, 0);
    EXPECT_EQ(outcome.dInitialDeltaE + outcome.dFinalDeltaE + outcome.dExpectedDeltaE, 0.0);
}

}  // namespace
