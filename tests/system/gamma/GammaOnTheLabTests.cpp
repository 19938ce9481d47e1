#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../LabFixture.h"
#include "RampAndWhite.h"
#include "frame/RunGlobals.h"
#include "monitor/CalibrationControl.h"
#include "monitor/Measurement.h"
#include "monitor/MonitorInterface.h"
#include "monitor/PatchDisplay.h"
#include "monitor/Registers.h"
#include "runs/StageSequence.h"
#include "tintor/DicomGrayscale.h"

namespace {

using namespace tintor;
using ramp::codeOfStep;
using ramp::fittedGamma;

// The 1D gamma stage of a calibration run on a lab monitor, and a grey ramp
// measured through the virtual instrument before and after it.
class GammaOnTheLab : public LabFixture {
protected:
    void openVariant(const std::string& file) {
        openLab(file);
        ASSERT_NE(Kest_VEDU_GetMonitorScalerModel(), 0);
        ASSERT_EQ(Kest_VEDU_InitCalibration(), 0);
        ASSERT_EQ(Kest_VEDU_Initialize(), 0);
        m_bFineMeasure = false;
        g_bCheckMaxBrightness = g_bCheckMinBrightness = g_bSteadyBrightness = false;
        stCalibrationInput.bNoGamutMapping = true;
        sTargets.bIsHDR = false;
        sTargets.i3DLUTSupported = 0;
        sTargets.e3DLUTOption = 0;
        sTargets.dTargetColorTemp = 6500.0;
        sTargets.dTargetBrightness = 120.0;
        sTargets.dManualWhitepointX = sTargets.dManualWhitepointY = 0.0;
    }

    static lab::Xyz measure(int level) {
        lab::Xyz reading;
        EXPECT_EQ(Kest_VEDU_DrawPatch(level, level, level, stAPIColorPatchType{}), 0);
        EXPECT_EQ(Kest_VEDU_MeasureSensor(&reading.X, &reading.Y, &reading.Z), 0);
        return reading;
    }

    // Luminance of a 21-step grey ramp, codes round(255 k / 20).
    static std::vector<double> measureRamp() {
        std::vector<double> ramp;
        for (int k = 0; k <= 20; ++k) ramp.push_back(measure(codeOfStep(k)).Y);
        return ramp;
    }

    // Largest distance of the relative ramp from a power law, in relative luminance.
    static double deviationFrom(const std::vector<double>& ramp, double gamma) {
        double largest = 0.0;
        for (int k = 1; k < 20; ++k) {
            const double relative = (ramp[k] - ramp[0]) / (ramp[20] - ramp[0]);
            largest = std::max(largest, std::fabs(relative - std::pow(codeOfStep(k) / 255.0, gamma)));
        }
        return largest;
    }

    // Runs the stage; skips the test when the lab does not apply written LUTs:
    // the stage then never sees the LUT reported applied, or the mid grey keeps
    // its light.
    std::int32_t runGammaStage(double gamma) {
        sTargets.dTargetGamma = gamma;
        const double before = measure(128).Y / measure(255).Y;
        StageContext context;
        const std::int32_t result = stages::gammaStage(context);
        const double after = measure(128).Y / measure(255).Y;
        stageResult = result;
        labAppliesLuts = result == 0 && std::fabs(after / before - 1.0) > 0.005;
        return result;
    }

    std::int32_t stageResult = 0;
    bool labAppliesLuts = false;
};

TEST_F(GammaOnTheLab, EveryScalerOfTheGreyLadderPathTracksGamma22) {
    for (const char* variant : {"default.json", "scaler-9.json", "scaler-13.json", "scaler-18.json",
                                "scaler-19.json"}) {
        SCOPED_TRACE(variant);
        TearDown();
        openVariant(variant);
        runGammaStage(2.2);
        ASSERT_TRUE(labAppliesLuts) << "gamma stage result " << stageResult;
        const auto ramp = measureRamp();
        EXPECT_NEAR(fittedGamma(ramp), 2.2, 0.05);
    }
}

TEST_F(GammaOnTheLab, DicomTargetFollowsTheGsdfBetweenBlackAndWhite) {
    for (const char* variant : {"default.json", "scaler-13.json", "scaler-18.json"}) {
        SCOPED_TRACE(variant);
        TearDown();
        openVariant(variant);
        runGammaStage(3.0);
        ASSERT_TRUE(labAppliesLuts) << "gamma stage result " << stageResult;
        const auto ramp = measureRamp();
        std::vector<double> stepsPerCode;
        for (int k = 1; k <= 20; ++k) {
            const double jnds = Calculate_JND_Barten_Model(ramp[k]) - Calculate_JND_Barten_Model(ramp[k - 1]);
            stepsPerCode.push_back(jnds / (codeOfStep(k) - codeOfStep(k - 1)));
        }
        double mean = 0.0;
        for (const double step : stepsPerCode) mean += step / static_cast<double>(stepsPerCode.size());
        for (std::size_t k = 0; k < stepsPerCode.size(); ++k) {
            EXPECT_NEAR(stepsPerCode[k], mean, 0.15 * mean) << "step " << k + 1;
        }
    }
}

TEST_F(GammaOnTheLab, KinkInOneChannelIsCorrected) {
    openVariant("default.json");
    // Green at twice its unity gain runs into the panel's knee at 45 % drive:
    // its response bends sharply in the upper half.
    ASSERT_EQ(Kest_VEDU_SetOpcodeVal(vcp::kGreenGain, 100), 0);
    const double native = deviationFrom(measureRamp(), 2.2);
    runGammaStage(2.2);
    ASSERT_TRUE(labAppliesLuts) << "gamma stage result " << stageResult;
    const double residual = deviationFrom(measureRamp(), 2.2);
    EXPECT_LT(residual, native / 2.0) << "native " << native;
}

// The readings the stage takes on the default lab, and the ramp after it.
TEST_F(GammaOnTheLab, DefaultLabReport) {
    openVariant("default.json");
    static std::vector<lab::Xyz> readings;
    static PFN_MCC_MEASURE labMeasure = nullptr;
    readings.clear();
    labMeasure = wrapper->pfnMeasureDisplayPatch;
    wrapper->pfnMeasureDisplayPatch = [](void* context, CalibratorOutputInformation* record) {
        const int result = labMeasure(context, record);
        readings.push_back({record->X, record->Y, record->Z});
        return result;
    };
    ASSERT_EQ(wrapper->InitializeEngWrapper(application.get()), 0);
    const std::int32_t result = runGammaStage(2.2);
    std::printf("gamma stage result %d, %zu readings (brightness search, ladder, probes):\n", result,
                readings.size());
    for (const auto& r : readings) std::printf("  X %.4f Y %.4f Z %.4f\n", r.X, r.Y, r.Z);
    ASSERT_TRUE(labAppliesLuts) << "gamma stage result " << stageResult;
    const auto ramp = measureRamp();
    const lab::Xyz white = measure(255);
    const double sum = white.X + white.Y + white.Z;
    std::printf("fitted gamma %.4f, white x %.4f y %.4f Y %.2f cd/m2\n", fittedGamma(ramp), white.X / sum,
                white.Y / sum, white.Y);
}

}  // namespace
