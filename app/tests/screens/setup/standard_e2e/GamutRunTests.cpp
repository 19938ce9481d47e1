#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "LabMeasurements.h"
#include "StandardTabProgram.h"
#include "shell/hub/UIManager.h"

namespace {

// How far a gamut-mapped primary may lie from its target chromaticity.
constexpr double kPrimaryTolerance = 0.01;

// The sRGB preset chosen on the tab and 150 typed as the brightness: the
// monitor measured afterwards shows 150 cd/m² and the sRGB primaries
// (IEC 61966-2-1: red 0.64, 0.33; green 0.30, 0.60; blue 0.15, 0.06).
TEST_F(E2E, SetupGamutSrgbPresetAndTypedBrightnessRun) {
    ASSERT_NO_FATAL_FAILURE(startOn(standard_e2e::kWideGamutLab, standard_e2e::kGamutMappingPanel));
    ASSERT_NO_FATAL_FAILURE(pickGamut(QStringLiteral("sRGB")));
    ASSERT_NO_FATAL_FAILURE(type("m_BrightnessTextField", QStringLiteral("150")));
    const auto target = tab->target();
    EXPECT_EQ(target->colorGamut, 3);
    EXPECT_EQ(target->brightness, 150);

    ASSERT_TRUE(pressStart());
    ASSERT_EQ(UIManager::sharedManager().readCurrentCalibrationData(), target) << "the hub runs the tab's own target";
    std::string why;
    const auto measured = runAndMeasure(&why);
    ASSERT_TRUE(measured) << why;
    EXPECT_NEAR(measured->white.Y, 150.0, 150.0 * standard_e2e::kRunTolerance);
    const struct {
        const char* name;
        const screen_test::Reading& reading;
        double x;
        double y;
    } primaries[] = {
        {"red", measured->red, 0.64, 0.33},
        {"green", measured->green, 0.30, 0.60},
        {"blue", measured->blue, 0.15, 0.06},
    };
    for (const auto& primary : primaries) {
        EXPECT_NEAR(primary.reading.x(), primary.x, kPrimaryTolerance) << primary.name;
        EXPECT_NEAR(primary.reading.y(), primary.y, kPrimaryTolerance) << primary.name;
    }
}

}  // namespace
