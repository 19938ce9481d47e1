/*
 * Checks on virtual labs that the engine recognises the monitor's scaler and that the XYZ it
 * measures match the light of the panel. Each test opens a lab and lets the engine detect the
 * scaler; two of them then draw a patch and measure it, against the emission the lab reports or
 * against fixed luminance and colour temperature ranges.
 */
#include <cmath>

#include "../LabFixture.h"
#include "lab/monitor/VirtualMonitor.h"
#include "frame/RunGlobals.h"
#include "monitor/BrightnessAndGains.h"
#include "monitor/Measurement.h"
#include "monitor/MonitorInterface.h"
#include "monitor/PatchDisplay.h"

namespace {

using namespace tintor;

class EngineOnTheLab : public LabFixture {};

TEST_F(EngineOnTheLab, DetectsTheScalerOfEveryLabVariant) {
    for (const int scaler : {5, 6, 9, 13, 18, 19, 20, 21}) {
        SCOPED_TRACE(scaler);
        // Closes the lab of the previous round before the next one is opened.
        TearDown();
        openLab("scaler-" + std::to_string(scaler) + ".json");
        EXPECT_EQ(Kest_VEDU_GetMonitorScalerModel(), scaler);
        EXPECT_EQ(m_stMonitorInterface.nScalerType, scaler);
    }
}

TEST_F(EngineOnTheLab, MeasuresThePanelsWhiteAndBlack) {
    openLab();
    ASSERT_EQ(Kest_VEDU_GetMonitorScalerModel(), 5);
    m_bFineMeasure = false;
    g_bCheckMaxBrightness = g_bCheckMinBrightness = g_bSteadyBrightness = false;
    struct Case {
        int level;
        int mode;
    };
    // Host-drawn and internal patterns must show the same light.
    const Case cases[] = {{255, 0}, {0, 0}, {255, 1}, {0, 1}, {128, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", mode " << c.mode);
        stAPIColorPatchType patch;
        patch.nPatchMode = c.mode;
        patch.nPatchPosition = c.mode == 1 ? 6 : 0;
        ASSERT_EQ(Kest_VEDU_DrawPatch(c.level, c.level, c.level, patch), 0);
        const auto truth = application->currentEmission();
        double x = 0, y = 0, z = 0;
        ASSERT_EQ(Kest_VEDU_MeasureSensor(&x, &y, &z), 0);
        // Two percent of the luminance plus a fixed 0.02, used for X and Z as well. At Y = 350
        // that is 7.02; on black the fixed part keeps the range from shrinking to nothing.
        const double tolerance = 0.02 * truth.Y + 0.02;
        EXPECT_NEAR(x, truth.X, tolerance);
        EXPECT_NEAR(y, truth.Y, tolerance);
        EXPECT_NEAR(z, truth.Z, tolerance);
    }
}

TEST_F(EngineOnTheLab, DefaultLabWhiteIsOffTarget) {
    openLab();
    ASSERT_EQ(Kest_VEDU_GetMonitorScalerModel(), 5);
    ASSERT_EQ(Kest_VEDU_SetBrightness(100), 0);
    stAPIColorPatchType patch;
    ASSERT_EQ(Kest_VEDU_DrawPatch(255, 255, 255, patch), 0);
    double x = 0, y = 0, z = 0;
    ASSERT_EQ(Kest_VEDU_MeasureSensor(&x, &y, &z), 0);
    EXPECT_NEAR(y, 350.0, 15.0) << "full white at full brightness";
    const double sum = x + y + z;
    const double cx = x / sum, cy = y / sum;
    // McCamy's approximation of the colour temperature from the chromaticity. For x = 0.3127, y =
    // 0.3290, n is about -0.135 and the result about 6505 K.
    const double n = (cx - 0.3320) / (cy - 0.1858);
    const double cct = -449.0 * n * n * n + 3525.0 * n * n - 6823.3 * n + 5520.33;
    // The accepted 6750 to 7250 K leaves out a 6500 K white.
    EXPECT_NEAR(cct, 7000.0, 250.0);
}

}  // namespace
