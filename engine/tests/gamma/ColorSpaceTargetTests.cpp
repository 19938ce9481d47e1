/*
 * Checks, without a monitor, the rules that pick the target curve of the colour-space stage. A
 * code of ten times the gamma stands either for a power law, whose exponent is adjusted by scaler
 * and extended id, or for a special curve. buildColorSpaceTarget returns the curve together with
 * the choice whether the native response is derived from the ramp. The DICOM limits come from
 * globals, the white luminance of the other curves from an argument.
 */
#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "HlgDisplayShare.h"
#include "frame/RunGlobals.h"
#include "tone/GammaCalibrationColorSpaceRules.h"

// The target curve and native-response choice of the colour-space gamma stage.
namespace {

using namespace tintor;

TEST(ColorSpaceTarget, ExponentFollowsScalerAndExtendedId) {
    struct Case {
        std::int32_t scaler;
        std::uint32_t extendedId;
        std::int32_t code;
        double exponent;
        bool derivesNative;
    };
    // The exponent and the native choice vary separately: scaler 20 gives 2.23 for ids 0 and 79
    // but derives the response only for 79. The code matters too, as id 73 turns 26 into 2.55 and
    // leaves 22 at 2.2.
    const Case cases[] = {
        {21, 0, 22, 2.2, true},     // no extended id: c/10, derived from the ramp
        {20, 0, 22, 2.23, false},   // scaler 20 on every monitor
        {20, 53, 24, 2.43, false},  // the scaler row comes first
        {20, 79, 22, 2.23, true},
        {6, 57, 26, 2.57, false},
        {6, 72, 24, 2.4, false},
        {6, 74, 22, 2.25, false},
        {6, 78, 24, 2.4, false},
        {6, 28, 25, 2.53, false},
        {6, 5, 22, 2.2, false},
        {6, 53, 22, 2.17, true},
        {9, 46, 22, 2.15, false},
        {21, 73, 26, 2.55, false},
        {21, 73, 22, 2.2, false},
        {21, 99, 18, 1.8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scaler " << c.scaler << ", id " << c.extendedId << ", code " << c.code);
        const gamma::PowerLawTarget target = gamma::powerLawTargetFor(c.code, c.scaler, c.extendedId);
        EXPECT_NEAR(target.exponent, c.exponent, 1e-12);
        EXPECT_EQ(target.derivesNativeResponse, c.derivesNative);

        gamma::ColorSpaceTarget curve;
        ASSERT_EQ(gamma::buildColorSpaceTarget(c.code, c.scaler, c.extendedId, 120.0, 0.0F, curve), 0);
        EXPECT_NEAR(curve.curve[128], std::pow(128.0 / 255.0, c.exponent), 1e-12);
        EXPECT_EQ(curve.derivesNativeResponse, c.derivesNative);
    }
}

TEST(ColorSpaceTarget, CurveCodesNeverDeriveTheNativeResponse) {
    g_b_DICOM_Bright_Max = 120.0;
    g_b_DICOM_Bright_Min = 0.2;
    for (const std::int32_t code : {30, 32, 33, 34}) {
        // For a power law, scaler 21 without an id does derive the response, so the false expected
        // below comes from the curve code.
        for (const std::uint32_t extendedId : {0u, 53u}) {
            SCOPED_TRACE(testing::Message() << "code " << code << ", id " << extendedId);
            gamma::ColorSpaceTarget target;
            ASSERT_EQ(gamma::buildColorSpaceTarget(code, 21, extendedId, 120.0, 100.0F, target), 0);
            EXPECT_FALSE(target.derivesNativeResponse);
            // The DICOM curve ends at 1 - L0/L255, the others at 1.
            EXPECT_NEAR(target.curve.back(), code == 30 ? 1.0 - 0.2 / 120.0 : 1.0, code == 30 ? 1e-4 : 1e-9);
        }
    }
    // sRGB (IEC 61966-2-1) at code 128: ((128/255 + 0.055)/1.055)^2.4.
    gamma::ColorSpaceTarget srgb;
    ASSERT_EQ(gamma::buildColorSpaceTarget(33, 21, 0, 120.0, 0.0F, srgb), 0);
    EXPECT_NEAR(srgb.curve[128], 0.2158605, 1e-6);
}

TEST(ColorSpaceTarget, CurvesWithoutTheirLuminancesAreRefused) {
    // Code 30 is refused although 120 is passed, because DICOM reads these globals; 34 and 32
    // depend on the passed white instead. Other tests leave values in the globals, hence the
    // reset.
    g_b_DICOM_Bright_Max = g_b_DICOM_Bright_Min = 0.0;
    gamma::ColorSpaceTarget target;
    EXPECT_NE(gamma::buildColorSpaceTarget(30, 21, 0, 120.0, 0.0F, target), 0);
    EXPECT_NE(gamma::buildColorSpaceTarget(34, 21, 0, 0.0, 0.0F, target), 0);
    EXPECT_NE(gamma::buildColorSpaceTarget(32, 21, 0, 0.0, 100.0F, target), 0);
}

TEST(ColorSpaceTarget, HlgSamplesEveryFourthCodeWithTheSystemGammaOfTheWhite) {
    struct Case {
        double whiteLuminance;
        float systemGamma;
        double expectedGamma;
    };
    // System gamma 100 means taking it from the white as 1.2 + 0.42 log10(L/1000), which is 1.2 at
    // 1000 and about 1.274 at 1500. The 1.5 is used as it stands.
    for (const Case c : {Case{1000.0, 100.0F, 1.2}, Case{1500.0, 100.0F, 1.2 + 0.42 * std::log10(1.5)},
                         Case{1000.0, 1.5F, 1.5}}) {
        SCOPED_TRACE(testing::Message() << c.whiteLuminance << " cd/m², system gamma " << c.systemGamma);
        gamma::ColorSpaceTarget target;
        ASSERT_EQ(gamma::buildColorSpaceTarget(32, 6, 0, c.whiteLuminance, c.systemGamma, target), 0);
        for (const int point : {16, 100, 128, 200, 254}) {
            EXPECT_NEAR(target.curve[point], hlgDisplayShare(4.0 * point / 1023.0, c.expectedGamma), 1e-6) << point;
        }
        // By the sampling rule point 255 would sit at 1020/1023 = 0.997, short of full signal. The
        // curve still has to end at 1, so the last point is checked on its own.
        EXPECT_NEAR(target.curve[255], 1.0, 1e-12);
    }
}

}  // namespace
