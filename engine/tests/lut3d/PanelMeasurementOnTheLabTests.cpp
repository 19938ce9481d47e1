/*
 * Measures the lab's virtual panel and compares the colour temperature and gamma found with what
 * the lab emits. Readings pass through the measurement wrapper, whose measure function failReading
 * replaces with a hook that counts readings and makes the chosen one fail. Colour temperature is
 * tested with and without instrument noise and with a failed reading; gamma is taken from a grey
 * ramp on a panel made to follow a pure power law.
 */
#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "LabPanelTest.h"
#include "color/PanelGamma.h"
#include "lab/monitor/VirtualMonitor.h"
#include "monitor/Measurement.h"
#include "monitor/PatchDisplay.h"
#include "target/PanelColorTemperature.h"

namespace {

using namespace tintor;

lab::LabDescription withoutNoise(lab::LabDescription description) {
    description.instrument.relativeNoise = 0.0;
    description.instrument.absoluteNoise = 0.0;
    return description;
}

class PanelMeasurementOnTheLab : public LabPanelTest {
protected:
    // Makes the lab's instrument fail its n-th reading (from 1) from now on.
    void failReading(int n) {
        readingsTaken = 0;
        failingReading = n;
        // The hook is a plain function pointer and can capture nothing, so the counters and the
        // saved function are static. A second call on the same wrapper would save the hook itself
        // and make it call itself without end, so open a new lab first.
        labMeasure = wrapper->pfnMeasureDisplayPatch;
        wrapper->pfnMeasureDisplayPatch = [](void* context, CalibratorOutputInformation* reading) {
            auto& app = *static_cast<lab::LabApplication*>(context);
            app.instrument().setFailing(++readingsTaken == failingReading);
            return labMeasure(context, reading);
        };
        ASSERT_EQ(wrapper->InitializeEngWrapper(application.get()), 0);
    }

    static inline int readingsTaken = 0;
    static inline int failingReading = 0;
    static inline PFN_MCC_MEASURE labMeasure = nullptr;
};

TEST_F(PanelMeasurementOnTheLab, ColourTemperatureIsThatOfTheWhiteTheLabEmits) {
    struct Case {
        const char* lab;
        bool noisy;
        double tolerance;  // K
    };
    const Case cases[] = {{"default lab without noise", false, 1e-6}, {"default lab", true, 10.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lab);
        TearDown();
        openLab(c.noisy ? lab::testing::defaultLab() : withoutNoise(lab::testing::defaultLab()));
        const int readingsBefore = application->instrument().measurementCount();
        const int patchesBefore = patchesShown();
        const double temperature = Kest_VEDU_Measure_Panel_ColorTemperature(stAPIColorPatchType{});
        EXPECT_EQ(application->instrument().measurementCount() - readingsBefore, 5);
        EXPECT_EQ(patchesShown() - patchesBefore, 1) << "white is shown once";
        // White is still on the panel here, so the current emission is the colour that was
        // measured.
        const double expected = lab::testing::mccamyCct(application->currentEmission());
        EXPECT_NEAR(temperature, expected, c.tolerance);
        EXPECT_GT(expected, 6500.0) << "the default panel's native white lies near 7000 K";
        EXPECT_LT(expected, 7500.0);
    }
}

TEST_F(PanelMeasurementOnTheLab, AFailedReadingGivesMinus51) {
    // The first and the last of the five readings.
    for (int failing : {1, 5}) {
        SCOPED_TRACE(failing);
        TearDown();
        openLab(lab::testing::defaultLab());
        failReading(failing);
        EXPECT_EQ(Kest_VEDU_Measure_Panel_ColorTemperature(stAPIColorPatchType{}), kPanelColorTemperatureFailed);
        EXPECT_EQ(readingsTaken, failing) << "no reading after the failed one";
    }
}

// A panel whose every channel follows code^2.2 exactly, with no black or
// flare, and gains low enough that no channel reaches the drive knee.
TEST_F(PanelMeasurementOnTheLab, GammaOfAPurePowerLawPanelIs22) {
    lab::LabDescription description = withoutNoise(lab::testing::defaultLab());
    description.panel.blackLuminance = 0.0;
    description.panel.flareLuminance = 0.0;
    for (lab::ToneResponse& response : description.panel.toneResponse) response = {2.2, 0.0};
    openLab(description);
    // The gains belong to the lab just opened, so they are set after openLab.
    for (std::uint8_t gain : {std::uint8_t{0x16}, std::uint8_t{0x18}, std::uint8_t{0x1A}}) {
        ASSERT_EQ(application->monitor().writeRegister(gain, 45), lab::MonitorAnswer::Ok);
    }
    S_COLOR_SAMPLE ramp[kGrayRampSteps];
    for (int step = 0; step < kGrayRampSteps; ++step) {
        // The cast drops the fraction: step 1 gives 242.25, shown as 242. The sample stores the
        // level as shown, so code and reading still match.
        const int level = static_cast<int>(255 - 12.75 * step);
        Kest_VEDU_DrawPatch(level, level, level, stAPIColorPatchType{});
        ramp[step].stRGB = {level, level, level};
        ASSERT_EQ(Kest_VEDU_MeasureSensor(&ramp[step].stXYZ.X, &ramp[step].stXYZ.Y, &ramp[step].stXYZ.Z),
                  0);
    }
    EXPECT_NEAR(Kest_VEDU_Measure_Panel_Gamma(ramp), 2.2, 1e-6);
}

}  // namespace
