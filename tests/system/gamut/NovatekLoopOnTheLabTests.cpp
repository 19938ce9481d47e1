/*
 * Calls the engine's combined gamut and white point loop directly on a lab monitor, then reads the
 * resulting white through the instrument. A log observer counts the loop's rounds while it works.
 * The engine needs its initialisation and global measuring flags set before the loop, which
 * openNovatekLab does. The observer lives from SetUp to TearDown, so a test that changes labs
 * midway has to go through both.
 */
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "../LabFixture.h"
#include "../gamma/RampAndWhite.h"
#include "frame/RunGlobals.h"
#include "lab/instruments/VirtualInstrument.h"
#include "lab/monitor/VirtualMonitor.h"
#include "lut3d/GamutServices.h"
#include "monitor/MonitorInterface.h"
#include "platform/Logger.h"

namespace {

// The engine's device services on a lab, without a run around them.
class NovatekLoopOnTheLab : public LabFixture {
protected:
    void SetUp() override {
        platform::log::setObserver([this](std::string_view line) {
            // The count depends on the text of the loop's log lines: if "iLoop=" disappeared from
            // them, rounds would stay 0 and the nine-round test would fail.
            if (line.find("iLoop=") != std::string_view::npos) ++rounds;
        });
    }
    void TearDown() override {
        // The observer holds a pointer to this fixture, so it is removed before anything else is
        // taken down.
        platform::log::setObserver({});
        LabFixture::TearDown();
    }
    void openNovatekLab(const char* file) {
        ASSERT_NO_FATAL_FAILURE(openLab(file));
        ASSERT_EQ(tintor::Kest_VEDU_GetMonitorScalerModel(), tintor::kScalerNovatekUSB);
        ASSERT_EQ(tintor::Kest_VEDU_Initialize(), 0);
        tintor::m_bFineMeasure = false;
        tintor::g_bCheckMaxBrightness = tintor::g_bCheckMinBrightness = tintor::g_bSteadyBrightness = false;
    }
    std::int32_t runLoop(double temperature, std::int32_t colorSpaceId = 1) {
        tintor::GamutWorkBuffers work;
        tintor::stColorSpace colorSpace;
        colorSpace.iColorSpace = colorSpaceId;
        return tintor::Kest_VEDU_GamutMapping_With_Whitepoint_Calibration(temperature, 2.2, 120.0, 1.0F, work,
                                                                          colorSpace, 1, {});
    }
    double whiteCct() {
        application->showHostPatch(255, 255, 255);
        const auto xyz = application->instrument().measure();
        EXPECT_TRUE(xyz.has_value());
        // After a failed reading 0 K is returned; the expectation above has already failed the
        // test.
        if (!xyz) return 0.0;
        return ramp::mcCamyTemperature(*xyz);
    }

    int rounds = 0;
};

TEST_F(NovatekLoopOnTheLab, BringsAPanelWithAWhiteErrorWithinFiftyKelvin) {
    struct Case {
        double target;
        std::int32_t colorSpaceId;
    };
    for (const Case c : {Case{6500.0, 1}, Case{5000.0, 1}, Case{9300.0, 4}, Case{6500.0, 5}}) {
        SCOPED_TRACE(testing::Message() << c.target << " K, colour space " << c.colorSpaceId);
        ASSERT_NO_FATAL_FAILURE(openNovatekLab("scaler-19.json"));
        const double before = whiteCct();
        // Cleared for each case, so the printed count covers this loop alone.
        rounds = 0;
        EXPECT_EQ(runLoop(c.target, c.colorSpaceId), 0);
        const double after = whiteCct();
        std::printf("scaler-19 loop to %.0f K (colour space %d): %.0f K -> %.0f K in %d rounds\n", c.target,
                    c.colorSpaceId, before, after, rounds);
        EXPECT_GT(std::fabs(before - c.target), 300.0) << "the panel's own white is off";
        EXPECT_NEAR(after, c.target, 50.0);
        TearDown();
        wrapper = nullptr;
        application.reset();
        // Installs the observer that TearDown just removed; without it the following cases would
        // count no rounds.
        SetUp();
    }
}

TEST_F(NovatekLoopOnTheLab, AWhiteOutOfReachEndsAfterNineMatricesWithoutAFailure) {
    ASSERT_NO_FATAL_FAILURE(openNovatekLab("scaler-19.json"));
    // 20000 K needs more blue than the panel has once its white is fixed by the matrix.
    EXPECT_EQ(runLoop(20000.0), 0);
    // Running out of rounds still returns 0, so only the count and the measured white show that
    // the target was missed.
    EXPECT_EQ(rounds, 9);
    EXPECT_LT(whiteCct(), 20000.0 - 50.0) << "the white stays short of the target";
}

}  // namespace
