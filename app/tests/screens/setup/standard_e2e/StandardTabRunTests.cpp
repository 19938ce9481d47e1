#include <chrono>
#include <cmath>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "LabMeasurements.h"
#include "StandardTabProgram.h"
#include "facade/OrbelEngine.h"
#include "manager/DIRIAppManager.h"
#include "shell/hub/UIManager.h"
#include "widgets/KestSlider.h"

namespace {

// The engine's white of a colour temperature.
std::optional<ChromaticityPoint> whiteOf(float kelvin) {
    auto* engine = app::facade::OrbelEngine::sharedManager();
    auto* manager = engine != nullptr ? engine->m_ptrObjMCCAppManager() : nullptr;
    double x = 0.0;
    double y = 0.0;
    if (manager == nullptr || manager->GetWhitePointFromCCT(kelvin, &x, &y) != 0) return std::nullopt;
    return ChromaticityPoint{x, y};
}

// How far the white after a run may lie from its target chromaticity.
constexpr double kWhiteTolerance = 0.01;

// Brightness 140, 5500 K and gamma 2.4 chosen on the tab; measured afterwards
// through the lab's instrument.
TEST_F(E2E, SetupStandardRunsItsTarget) {
    ASSERT_NO_FATAL_FAILURE(startOn("scaler-18.json", 0));
    constexpr int kKelvin = 5500;
    tab->updateBrigntessSliderWithVal(140, false);
    child<app::widgets::KestSlider>("m_colorTempSlider")->setValue(kKelvin);
    child<app::widgets::KestSlider>("m_gammaSlider")->setValue(240);
    const auto lent = UIManager::sharedManager().readCurrentCalibrationData();
    ASSERT_EQ(lent, tab->target());
    ASSERT_EQ(lent->brightness, 140);
    ASSERT_EQ(lent->colorTemp, kKelvin);
    ASSERT_FLOAT_EQ(lent->gamma, 2.4F);
    ASSERT_TRUE(pressStart());
    ASSERT_EQ(lent->calibrationMode, 2);

    std::string why;
    const auto measured = runAndMeasure(&why);
    ASSERT_TRUE(measured) << why;
    EXPECT_NEAR(measured->white.Y, 140.0, 140.0 * 0.01);
    const auto white = whiteOf(static_cast<float>(kKelvin));
    ASSERT_TRUE(white);
    // Measured on the lab: y lands 0.006 above the engine's 5500 K white (x within 0.005).
    EXPECT_NEAR(measured->white.x(), white->x, kWhiteTolerance);
    EXPECT_NEAR(measured->white.y(), white->y, kWhiteTolerance);
    // The grey ramp's exponent: least squares of log(Y / Ywhite) on log(code / 255), steps 2 to 20.
    double sxy = 0.0;
    double sxx = 0.0;
    for (int i = 2; i < screen_test::kGreySteps; ++i) {
        const double level = std::round(255.0 * i / 20.0) / 255.0;
        const double ratio = (measured->greys[static_cast<std::size_t>(i)].Y - measured->greys[0].Y) /
                             (measured->white.Y - measured->greys[0].Y);
        sxy += std::log(level) * std::log(ratio);
        sxx += std::log(level) * std::log(level);
    }
    EXPECT_NEAR(sxy / sxx, 2.4, 0.05);
}

}  // namespace
