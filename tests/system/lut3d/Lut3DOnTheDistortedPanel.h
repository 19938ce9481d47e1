/*
 * Prepares the distorted lab panel for tests of single 3D LUT algorithms and measures how well
 * their result matches the target. SetUp switches the monitor's corrections off, derives the
 * target colour space and measures the panel model, then leaves an identity LUT. A test changes
 * the nodes, with predictFromTheModel or an algorithm of its own, calls writeLut and finally
 * gridErrors. The target, the tone curve and the judged colours all rest on the one brightness
 * found in SetUp.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>

#include "../LabFixture.h"
#include "color/ColorDifferences.h"
#include "color/LabConversions.h"
#include "color/NativeGammaLuts.h"
#include "color/RgbXyzConversions.h"
#include "frame/RunGlobals.h"
#include "lab/instruments/VirtualInstrument.h"
#include "lab/monitor/VirtualMonitor.h"
#include "lut3d/Lut3DNodes.h"
#include "lut3d/Lut3DPanelModel.h"
#include "lut3d/Lut3DTargetCurve.h"
#include "lut3d/Lut3DTransfer.h"
#include "lut3d/MStarDeltaLut.h"
#include "monitor/ColorEngine.h"
#include "monitor/MonitorInterface.h"
#include "target/TargetColorSpaceBuilders.h"

// A 3D LUT made by one of the engine's algorithms for the strongly distorted
// lab panel (scaler 6), written into the monitor and judged by what the lab's
// instrument measures on a 9 × 9 × 9 grid of test colours against sRGB, D65,
// gamma 2.2 at three quarters of the panel's white.
class Lut3DOnTheDistortedPanel : public LabFixture {
protected:
    struct GridErrors {
        double meanDeltaE94 = 0.0;
        double maxDeltaE94 = 0.0;
    };

    void SetUp() override {
        const auto load = lab::loadLabDescription(lab::labDataFolder() / "distorted-panel-6.json");
        ASSERT_TRUE(load) << load.error;
        lab::LabDescription description = *load.description;
        description.timeScale = 0.0;
        openLab(description);
        // Non-zero means success here, whereas the calls below return 0 for it.
        ASSERT_NE(tintor::Kest_VEDU_GetMonitorScalerModel(), 0);
        ASSERT_EQ(tintor::Kest_VEDU_Initialize(), 0);
        // Engine globals survive from one test to the next, so they are set before anything is
        // measured.
        tintor::m_bFineMeasure = false;
        tintor::g_bCheckMaxBrightness = tintor::g_bCheckMinBrightness = tintor::g_bSteadyBrightness = false;
        tintor::resetNativeGammaLuts();
        // The corrections have to be off before the white and the panel model are measured, or
        // both would describe a corrected panel.
        ASSERT_EQ(tintor::Kest_VEDU_ColorMatrixDisable(), 0);
        ASSERT_EQ(tintor::Kest_VEDU_GammaDisableAll(), 0);
        ASSERT_EQ(tintor::Kest_VEDU_3DLUTDisable(), 0);
        // The quarter held back leaves room to shift the white: a panel white of 400 would give a
        // target of 300.
        brightness = 0.75 * measure(255, 255, 255).Y;

        const tintor::ToneCurve* curve = tintor::prepareLut3DTargetCurve(kGamma, brightness, 100.0F);
        // The curve is dereferenced in the next call, so a null result must end the setup here.
        ASSERT_NE(curve, nullptr);
        // Takes the same gamma and brightness as the curve, so that the curve and the colour space
        // describe one target.
        target = tintor::setTargetColorSpaceWithTargetGammaCurve({1, 0, 0, 0, 0, 0, 0}, 6500.0, -1.0, -1.0, kGamma,
                                                                 brightness, *curve, tintor::stAPIColorPatchType{});
        // Fills the panel model from readings of the uncorrected panel; predictFromTheModel
        // depends on it.
        ASSERT_EQ(tintor::measureLut3DPanel(tintor::stAPIColorPatchType{}, brightness, false, panel), 0);
        lut = std::make_unique<tintor::Lut3DNodeArray>();
        tintor::initializeIdentityLut(*lut);
    }

    // Every node's output: the panel code the model gives its target colour.
    void predictFromTheModel() {
        // Each input code passes through two models: target gives the XYZ it should have, and
        // panel gives the code that produces this XYZ. Only stOut is written, so the inputs stay
        // valid for another pass.
        for (tintor::S_3DLUT_NODE& node : *lut) {
            tintor::_sMCColorXYZ color;
            tintor::RGB2XYZ(color, {node.nInR, node.nInG, node.nInB}, target);
            tintor::XYZ2RGB(node.stOut, false, color, panel);
        }
    }

    // Writes the working LUT into the monitor and switches the 3D LUT on.
    void writeLut() {
        auto words = std::make_unique<tintor::MStarDeltaLut>();
        tintor::packMStarDeltaLut(*lut, *words);
        ASSERT_EQ(tintor::writeMStarDeltaLut(*words, tintor::stAPIColorPatchType{}), 0);
        // SetUp switched the 3D LUT off, so without this step gridErrors would not judge the LUT
        // just written.
        ASSERT_EQ(tintor::Kest_VEDU_3DLUTEnable(2), 0);
    }

    // Reads the patch directly, outside the engine. A missing reading fails the test and comes
    // back as a default Xyz.
    lab::Xyz measure(int red, int green, int blue) {
        application->monitor().setHostPatch({red, green, blue});
        const std::optional<lab::Xyz> reading = application->instrument().measure();
        EXPECT_TRUE(reading.has_value());
        return reading.value_or(lab::Xyz{});
    }

    // IEC 61966-2-1 primaries with a D65 white of Y = 1, gamma 2.2.
    tintor::_sMCColorXYZ targetOf(int red, int green, int blue) const {
        static constexpr double kSrgbToXyz[3][3] = {
            {0.4124, 0.3576, 0.1805}, {0.2126, 0.7152, 0.0722}, {0.0193, 0.1192, 0.9505}};
        // Code 64 becomes (64 / 255)^2.2 = 0.0478 of full drive.
        const double linear[3] = {std::pow(red / 255.0, kGamma), std::pow(green / 255.0, kGamma),
                                  std::pow(blue / 255.0, kGamma)};
        double xyz[3] = {};
        for (int row = 0; row < 3; ++row) {
            // With a brightness of 300, full red alone gets Y = 300 × 0.2126 = 63.8.
            for (int c = 0; c < 3; ++c) xyz[row] += brightness * kSrgbToXyz[row][c] * linear[c];
        }
        return {xyz[0], xyz[1], xyz[2], 0.0, 0.0};
    }

    // Judges the monitor as it is set at the moment, so a baseline can be taken before writeLut.
    // Each call adds 729 readings to the instrument's count.
    GridErrors gridErrors() {
        const int levels[] = {0, 32, 64, 96, 128, 160, 192, 224, 255};
        // The target's white is the reference for both colours, so an error in the measured white
        // is not hidden.
        const tintor::_sMCColorXYZ white = targetOf(255, 255, 255);
        GridErrors errors;
        int count = 0;
        for (int r : levels) {
            for (int g : levels) {
                for (int b : levels) {
                    const lab::Xyz read = measure(r, g, b);
                    tintor::ColorTriple measuredLab, targetLab;
                    tintor::XYZ2Lab(measuredLab, {read.X, read.Y, read.Z, 0.0, 0.0}, white);
                    tintor::XYZ2Lab(targetLab, targetOf(r, g, b), white);
                    const double deltaE = tintor::CalculateDeltaE94(measuredLab, targetLab);
                    errors.meanDeltaE94 += deltaE;
                    errors.maxDeltaE94 = std::max(errors.maxDeltaE94, deltaE);
                    ++count;
                }
            }
        }
        errors.meanDeltaE94 /= count;
        return errors;
    }

    // Includes the readings of SetUp and gridErrors, so the cost of an algorithm is a difference
    // of two counts.
    int readings() const { return application->instrument().measurementCount(); }

    static void report(const char* what, const GridErrors& errors, int readingCount) {
        std::printf("[ 3D LUT   ] %-22s mean dE94 %6.3f  max %6.3f  readings %d\n", what, errors.meanDeltaE94,
                    errors.maxDeltaE94, readingCount);
    }

    static constexpr double kGamma = 2.2;
    // In the unit of the instrument's Y; 0 until SetUp has measured the panel.
    double brightness = 0.0;
    // What the colours should be, while panel below holds what the uncorrected panel does.
    tintor::_SMCClrInform target;
    tintor::_SMCClrInform panel;
    // The working LUT that tests change in place; the monitor sees nothing of it until writeLut.
    std::unique_ptr<tintor::Lut3DNodeArray> lut;
};
