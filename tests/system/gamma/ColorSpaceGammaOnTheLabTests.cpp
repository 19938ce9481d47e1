/*
 * Calibrates one lab monitor per parameter and checks the outcome twice: on the light the panel
 * gives, as a fitted gamma and a white, and on the lookup tables read back from the monitor. The
 * target constants feed both the calibration input and the final checks, so the two cannot drift
 * apart. The order matters: starting state, reading count, run, count again, then the closing
 * measurements.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "../LabFixture.h"
#include "RampAndWhite.h"
#include "lab/instruments/VirtualInstrument.h"
#include "lab/monitor/VirtualMonitor.h"
#include "monitor/MonitorReadBacks.h"

// Whole calibrations of the lab monitors that take the colour-space gamma stage
// (wide-gamut panels, a BT.709 target), checked through the virtual instrument.
namespace {

constexpr double kTargetGamma = 2.2;
constexpr double kTargetLuminance = 120.0;
constexpr double kTargetTemperature = 6500.0;

struct Variant {
    const char* file;
    std::int32_t lutEntries;  // of the read-back table
    bool startsOffTarget;     // native grey ramp and white clearly away from the target
};

class ColorSpaceGammaOnTheLab : public LabFixture, public ::testing::WithParamInterface<Variant> {
protected:
    AlgorithmInput bt709Target() const {
        AlgorithmInput input;
        input.bNoGamutMapping = true;
        input.iTargetBrightness = static_cast<std::int32_t>(kTargetLuminance);
        input.iTargetColorTemp = static_cast<std::int32_t>(kTargetTemperature);
        input.fTargetGamma = static_cast<float>(kTargetGamma);
        // The chromaticity and the colour temperature above have to describe the same white:
        // McCamy's formula gives about 6505 K for this pair, well inside the 100 K allowed at the
        // end.
        input.fWhitePointX = 0.3127F;
        input.fWhitePointY = 0.329F;
        input.eTargetColorGamut = 1;  // BT.709
        return input;
    }
    lab::Xyz measure(int code) {
        application->showHostPatch(code, code, code);
        const auto reading = application->instrument().measure();
        EXPECT_TRUE(reading.has_value());
        // A failed reading becomes a black one after the failure is recorded, because a function
        // that returns a value cannot use a fatal assertion.
        return reading.value_or(lab::Xyz{});
    }
    std::vector<double> measureRamp() {
        std::vector<double> luminances;
        // Takes 21 readings, steps 0 to 20, and entry k holds the luminance for codeOfStep(k).
        for (int k = 0; k <= 20; ++k) luminances.push_back(measure(ramp::codeOfStep(k)).Y);
        return luminances;
    }
};

TEST_P(ColorSpaceGammaOnTheLab, WholeCalibrationFollowsTheTargetCurveAndWhite) {
    const Variant& variant = GetParam();
    openLab(variant.file);
    // Proves that the run has work to do: the starting errors must exceed 0.2 in gamma and 500 K,
    // four and five times what is tolerated afterwards.
    if (variant.startsOffTarget) {
        ASSERT_GT(std::fabs(ramp::fittedGamma(measureRamp()) - kTargetGamma), 0.2);
        ASSERT_GT(std::fabs(ramp::mcCamyTemperature(measure(255)) - kTargetTemperature), 500.0);
    }
    // Taken after the starting checks, which cost 22 readings of their own, and compared before
    // the closing ramp, so the difference covers the run alone.
    const int readingsBefore = application->instrument().measurementCount();

    runCalibration(bt709Target());
    const int readings = application->instrument().measurementCount() - readingsBefore;

    const auto statuses = application->statuses();
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.back(), 330) << ::testing::PrintToString(statuses);
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), 337), statuses.end()) << "the gamma stage finished";

    const double gamma = ramp::fittedGamma(measureRamp());
    const lab::Xyz white = measure(255);
    std::printf("%s: fitted gamma %.3f, white %.1f K %.1f cd/m2, %d instrument readings in the run\n", variant.file,
                gamma, ramp::mcCamyTemperature(white), white.Y, readings);
    EXPECT_NEAR(gamma, kTargetGamma, 0.05);
    EXPECT_NEAR(ramp::mcCamyTemperature(white), kTargetTemperature, 100.0);
    // Five percent of 120 allows 114 to 126 cd/m2.
    EXPECT_NEAR(white.Y, kTargetLuminance, 0.05 * kTargetLuminance);

    // Asked for after the run, so the tables examined belong to the picture mode the calibration
    // left active.
    const std::uint32_t pictureMode = application->monitor().activePictureMode();
    for (std::uint32_t channel = 1; channel <= 3; ++channel) {
        SCOPED_TRACE(channel);
        // The buffer has exactly the entry count passed to the read, so lutEntries must match the
        // table size of the variant's monitor.
        std::vector<std::uint16_t> lut(static_cast<std::size_t>(variant.lutEntries));
        ASSERT_EQ(tintor::Kest_VEDU_Get1DLUTforTargetPictureMode(lut.data(), variant.lutEntries, pictureMode, channel,
                                                                 3),
                  0);
        EXPECT_TRUE(std::is_sorted(lut.begin(), lut.end())) << "monotonic";
        // A flat table also counts as sorted, so this rules out one whose entries are all equal.
        EXPECT_GT(lut.back(), lut.front());
    }
}

INSTANTIATE_TEST_SUITE_P(ScalerTypes, ColorSpaceGammaOnTheLab,
                         ::testing::Values(Variant{"scaler-6.json", 256, false},
                                           Variant{"scaler-20.json", 1024, false},
                                           Variant{"scaler-21.json", 1024, false},
                                           Variant{"scaler-6-wide-gamut.json", 256, true},
                                           Variant{"scaler-20-wide-gamut.json", 1024, true},
                                           Variant{"scaler-21-wide-gamut.json", 1024, true}),
                         [](const auto& testInfo) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique, so scaler-6-wide-gamut.json becomes scaler_6_wide_gamut.
                             std::string name = testInfo.param.file;
                             name = name.substr(0, name.rfind('.'));
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
