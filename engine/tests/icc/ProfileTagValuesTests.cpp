#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "icc/ChromaticAdaptation.h"
#include "icc/ProfileGrid.h"
#include "icc/ProfileTagValues.h"
#include "tone/TargetToneCurves.h"
#include "color/ToneCurveTables.h"

namespace {

using namespace tintor;

_SProfilingParam request(float gamma, std::int32_t hdrOption = 0) {
    _SProfilingParam param;
    param.fBrightness = 250.9F;
    param.fColorTemperature = 6500.0F;
    param.fGamma = gamma;
    param.eHDROption = hdrOption;
    param.usYear = 2024;
    param.usMonth = 5;
    param.usDay = 7;
    return param;
}

TEST(ProfileTagValues, DescriptionNamesTheToneTarget) {
    struct Case {
        float gamma;
        std::int32_t hdrOption;
        const char* text;
    };
    const Case cases[] = {
        {2.2F, 0, "2024-5-7-22-250-6500"},     {3.0F, 0, "2024-5-7-DICOM-250-6500"},
        {3.3F, 0, "2024-5-7-SRGB-250-6500"},    {3.4F, 0, "2024-5-7-BT1886-250-6500"},
        {100.0F, 1, "2024-5-7-HDR-PQ-250-6500"}, {100.0F, 2, "2024-5-7-HDR-HLG-250-6500"},
        {2.2F, 4, "2024-5-7-22-250-6500"},
        {1.76F, 0, "2024-5-7-17-250-6500"},  // the shared +0.01 rounding (+0.05 would give 18)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatProfileDescription(request(c.gamma, c.hdrOption)), c.text);
    }
}

// Entry i of a power-law curve is trunc(65535 · (i/255)^γ).
TEST(ProfileTagValues, ToneCurveExponents) {
    struct Case {
        const char* why;
        float gamma;
        std::int32_t hdrOption;
        double exponent;
    };
    const Case cases[] = {
        {"power law", 2.2F, 0, 2.2},
        {"HLG on internal patterns with a passed check", 100.0F, 4, 2.2},
        {"HLG on internal patterns with a failed check", -1.0F, 4, 2.2},
        {"plain gamma on HDR option 4", 1.8F, 4, 1.8},
        {"PQ", 100.0F, 1, 2.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const auto curve = buildProfileToneCurve(request(c.gamma, c.hdrOption));
        ASSERT_TRUE(curve.has_value());
        EXPECT_EQ((*curve)[0], 0);
        EXPECT_EQ((*curve)[255], 65535);
        EXPECT_NEAR((*curve)[128], 65535.0 * std::pow(128.0 / 255.0, c.exponent), 1.0);
    }
    EXPECT_FALSE(buildProfileToneCurve(request(-1.0F)).has_value());  // no exponent: no curve
}

TEST(ProfileTagValues, SrgbCurveComesFromTheTargetTableAndB2AUses22) {
    ASSERT_EQ(calculateSRGBgammaCurve(Advanced_Out_Gamma), 0);
    const auto curve = buildProfileToneCurve(request(3.3F));
    ASSERT_TRUE(curve.has_value());
    // IEC 61966-2-1 at code 128: ((128/255 + 0.055)/1.055)^2.4 = 0.21586.
    EXPECT_NEAR((*curve)[128] / 65535.0, 0.21586, 1e-4);
    EXPECT_DOUBLE_EQ(*profileToneExponent(request(3.3F), true), 2.2);
    EXPECT_DOUBLE_EQ(*profileToneExponent(request(3.4F), true), 2.4);
}

// Bradford D65 to D50 as published (Lindbloom), with the engine's D50 Z of 0.82491.
TEST(ProfileTagValues, BradfordMatrixMatchesThePublishedOne) {
    const float d65[3] = {0.95047F, 1.0F, 1.08883F};
    float a[9] = {};
    Kest_VEDU_chromAdaptMatrix_wXYZ(d65, a);
    const double published[9] = {1.0478112, 0.0228866, -0.0501270, 0.0295424, 0.9904844,
                                 -0.0170491, -0.0092345, 0.0150436, 0.7521316};
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(a[i], published[i], 5e-4) << i;
    const float adaptedZ = a[6] * d65[0] + a[7] * d65[1] + a[8] * d65[2];
    EXPECT_NEAR(adaptedZ, 0.82491, 1e-6);
}

TEST(ProfileTagValues, SingularMatrixInvertsToIdentity) {
    const float singular[9] = {1, 2, 3, 2, 4, 6, 0, 1, 1};
    float inverse[9] = {};
    InverseMatrix(singular, inverse);
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(inverse[i], identity[i]);
}

TEST(ProfileGrid, InterpolatesInsideTheMeasuredCells) {
    MeasurementGrid samples{};
    for (int i = 0; i < kMeasurementGridSamples; ++i) {
        const _SMCColorRGB code = measurementGridPatch(i);
        samples[i] = {code.iRed / 255.0, code.iGreen / 255.0 + 0.5, code.iBlue * code.iRed / 65025.0, 0, 0};
    }
    ProfileGrid grid{};
    populateGrid(samples, grid);
    // Point (32, 0, 0): black plus 32/85 of the way to the (85, 0, 0) sample.
    EXPECT_NEAR(grid[81].X, 32.0 / 255.0, 1e-12);
    EXPECT_NEAR(grid[81].Y, 0.5, 1e-12);
    // Point (128, 96, 224): a bilinear red·blue term is reproduced exactly.
    const std::size_t point = (4 * 9 + 3) * 9 + 7;
    EXPECT_NEAR(grid[point].Z, 224.0 * 128.0 / 65025.0, 1e-12);
    EXPECT_NEAR(grid[point].Y, 96.0 / 255.0 + 0.5, 1e-12);
}

}  // namespace
