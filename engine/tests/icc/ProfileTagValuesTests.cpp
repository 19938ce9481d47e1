#include <array>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "icc/ChromaticAdaptation.h"
#include "icc/ProfileGrid.h"
#include "icc/ProfileTagValues.h"
#include "color/TargetToneCurves.h"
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
        // A measured gamma goes to the nearest tenth (+0.05), not down as the other consumers' +0.01.
        {1.76F, 0, "2024-5-7-18-250-6500"},     {2.15F, 0, "2024-5-7-22-250-6500"},
        {2.18F, 0, "2024-5-7-22-250-6500"},     {2.24F, 0, "2024-5-7-22-250-6500"},
        {2.14F, 0, "2024-5-7-21-250-6500"},     {2.26F, 0, "2024-5-7-23-250-6500"},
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
        {"a measured 2.17 goes to the nearest tenth", 2.17F, 0, 2.2},
        {"a measured 2.14 goes to the nearest tenth", 2.14F, 0, 2.1},
        {"PQ", 100.0F, 1, 2.2},
        {"HLG", 100.0F, 2, 2.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const auto curve = buildProfileToneCurve(request(c.gamma, c.hdrOption));
        ASSERT_TRUE(curve.has_value());
        EXPECT_EQ((*curve)[0], 0);
        EXPECT_EQ((*curve)[255], 65535);
        EXPECT_NEAR((*curve)[128], 65535.0 * std::pow(128.0 / 255.0, c.exponent), 1.0);
        EXPECT_NEAR(*profileToneExponent(request(c.gamma, c.hdrOption), true), c.exponent, 1e-12) << "B2A input";
    }
    EXPECT_FALSE(buildProfileToneCurve(request(-1.0F)).has_value());  // no exponent: no curve
}

// HLG on internal patterns hands over its check verdict as the gamma (100.0
// passed, -0.99 failed): the curves are the run's HLG target curve whatever it
// is, and the B2A input curves use 2.2 as for the other HDR runs.
TEST(ProfileTagValues, HlgOnInternalPatternsTakesTheRunsHlgTargetCurve) {
    for (int i = 0; i < kToneCurvePoints; ++i) HDR_Out_Gamma[i] = std::pow(i / 255.0, 1.7) * (0.5 + i / 510.0);
    for (const float verdict : {100.0F, -0.99F, 1.8F}) {
        SCOPED_TRACE(verdict);
        const auto curve = buildProfileToneCurve(request(verdict, 4));
        ASSERT_TRUE(curve.has_value());
        for (const int i : {0, 16, 64, 128, 200, 255}) {
            EXPECT_EQ((*curve)[i], static_cast<std::uint16_t>(65535.0 * HDR_Out_Gamma[i])) << i;
        }
        EXPECT_DOUBLE_EQ(*profileToneExponent(request(verdict, 4), true), 2.2);
    }
    HDR_Out_Gamma.fill(0.0);
    EXPECT_FALSE(buildProfileToneCurve(request(100.0F, 4)).has_value()) << "no target curve yet";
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

// A singular or non-finite matrix has no inverse: the caller gets the failure
// code and zeros, never an identity that would pass for a result.
TEST(ProfileTagValues, SingularMatricesHaveNoInverse) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* why;
        std::array<float, 9> matrix;
    };
    const Case cases[] = {
        {"second row twice the first", {1, 2, 3, 2, 4, 6, 0, 1, 1}},
        {"three equal colorants", {0.3F, 0.3F, 0.3F, 0.33F, 0.33F, 0.33F, 0.27F, 0.27F, 0.27F}},
        {"a zero colorant", {0, 0.3851F, 0.1431F, 0, 0.7169F, 0.0606F, 0, 0.0971F, 0.7141F}},
        {"NaN entry", {1, 0, 0, 0, nan, 0, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        float inverse[9] = {7, 7, 7, 7, 7, 7, 7, 7, 7};
        EXPECT_EQ(InverseMatrix(c.matrix.data(), inverse), kSingularMatrix);
        for (const float value : inverse) EXPECT_EQ(value, 0.0F);
    }
    // The sRGB colorants (D50) invert, the product is the identity.
    const std::array<float, 9> colorants = {0.4361F, 0.3851F, 0.1431F, 0.2225F, 0.7169F,
                                            0.0606F, 0.0139F, 0.0971F, 0.7141F};
    float inverse[9] = {};
    ASSERT_EQ(InverseMatrix(colorants.data(), inverse), 0);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            float sum = 0.0F;
            for (int k = 0; k < 3; ++k) sum += colorants[row * 3 + k] * inverse[k * 3 + column];
            EXPECT_NEAR(sum, row == column ? 1.0F : 0.0F, 1e-5F);
        }
    }
}

// A white without a cone response gives no adaptation matrix.
TEST(ProfileTagValues, WhitesThatCannotBeAdaptedGiveNoBradfordMatrix) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* why;
        std::array<float, 3> white;
    };
    const Case cases[] = {
        {"black", {0, 0, 0}},
        {"NaN", {0.95F, 1.0F, nan}},
        // The published inverse Bradford matrix applied to cone responses (0, 1, 1).
        {"a colour the long-wavelength cones do not see", {0.0129084F, 0.5676515F, 1.0085295F}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        float a[9] = {7, 7, 7, 7, 7, 7, 7, 7, 7};
        EXPECT_EQ(Kest_VEDU_chromAdaptMatrix_wXYZ(c.white.data(), a), kSingularMatrix);
        for (const float value : a) EXPECT_EQ(value, 0.0F);
        EXPECT_FALSE(bradfordToD50(c.white).has_value());
    }
    float a[9] = {};
    EXPECT_EQ(Kest_VEDU_chromAdaptMatrix(a, 1000.0F), kSingularMatrix);  // no daylight white below 4000 K
    EXPECT_EQ(Kest_VEDU_chromAdaptMatrix(a, 6500.0F), 0);
}

// Primaries that span no gamut give no colorants, with or without gamut
// mapping, and colorants without an inverse give no PCS-to-device table.
TEST(ProfileTagValues, SingularColorantsGiveNoTags) {
    const auto reading = [](double X, double Y, double Z) { return _sMCColorXYZ{250 * X, 250 * Y, 250 * Z, 0, 0}; };
    const ProfileReadings srgb = {reading(0.9505, 1.0, 1.089), reading(0, 0, 0), reading(0.4124, 0.2126, 0.0193),
                                  reading(0.3576, 0.7152, 0.1192), reading(0.1805, 0.0722, 0.9505)};
    const auto colorimetry = computeProfileColorimetry(request(2.2F), srgb);
    ASSERT_TRUE(colorimetry.has_value());
    ProfileReadings identical = srgb;
    identical.red = identical.green = identical.blue = reading(0.3169, 0.3333, 0.3630);
    for (const bool noGamutMapping : {false, true}) {
        SCOPED_TRACE(noGamutMapping);
        _SProfilingParam param = request(2.2F);
        param.bNoGamutMapping = noGamutMapping;
        icc::IccProfileContent content;
        EXPECT_TRUE(Kest_VEDU_GeneratePWB_e(param, srgb, *colorimetry, content));
        EXPECT_FALSE(Kest_VEDU_GeneratePWB_e(param, identical, *colorimetry, content));
    }
    EXPECT_FALSE(computeProfileColorimetry(request(2.2F), identical).has_value());

    const icc::IccXyz red = {0.4361F, 0.2225F, 0.0139F};
    const icc::IccXyz green = {0.3851F, 0.7169F, 0.0971F};
    const icc::IccXyz blue = {0.1431F, 0.0606F, 0.7141F};
    EXPECT_TRUE(buildPcsToDeviceLut(red, green, blue, 2.2).has_value());
    EXPECT_FALSE(buildPcsToDeviceLut(red, red, blue, 2.2).has_value());
    EXPECT_FALSE(buildPcsToDeviceLut(red, green, icc::IccXyz{}, 2.2).has_value());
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
