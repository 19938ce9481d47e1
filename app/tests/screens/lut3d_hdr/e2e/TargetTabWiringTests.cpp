// The lab monitor's headers come before Qt's, which defines `emit` as a macro.
#include "LabPeakMonitor.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "LabMeasurements.h"
#include "ProgramHarness.h"
#include "TargetTabProgram.h"
#include "screens/lut3d_hdr/HDRCalibrationViewController.h"
#include "screens/setup/GamutPresets.h"
#include "shell/PreferenceManager.h"
#include "shell/automation/AutoCalibrationFlow.h"
#include "shell/hub/HubTypes.h"
#include "shell/hub/UIManager.h"

namespace {

using namespace std::chrono_literals;
using screen_test::ProgramHarness;

void expectPrimaries(const ClrSpaceTraiangleCoords& shown, const ClrSpaceTraiangleCoords& expected, const char* what) {
    EXPECT_DOUBLE_EQ(shown.RedX1, expected.RedX1) << what;
    EXPECT_DOUBLE_EQ(shown.RedY1, expected.RedY1) << what;
    EXPECT_DOUBLE_EQ(shown.GreenX2, expected.GreenX2) << what;
    EXPECT_DOUBLE_EQ(shown.GreenY2, expected.GreenY2) << what;
    EXPECT_DOUBLE_EQ(shown.BlueX3, expected.BlueX3) << what;
    EXPECT_DOUBLE_EQ(shown.BlueY3, expected.BlueY3) << what;
}

// The program's HDR tab reaches the catalogue: a standard gamut chosen with
// defaults takes the catalogue's record where it differs from the tab's
// fallback row (NTSC 72 %'s primaries, REC2020's gamma), and a refresh without
// defaults keeps the target's colour temperature, gamma and primaries (on a
// monitor that maps its gamut; without the mapping a refresh makes it native).
TEST_F(E2E, TabGamutHDRTakesTheCatalogueAndARefreshKeepsTheTarget) {
    ASSERT_NO_FATAL_FAILURE(startOn(withGamutMapping("hdr-pq-1000.json")));
    auto* tab = openTab<app::lut3d_hdr::HDRCalibrationViewController>("HDR", eUIStateHDRTab);
    ASSERT_NE(tab, nullptr);
    app::lut3d_hdr::PeakBrightnessCycle& peak = tab->peakBrightness();
    ASSERT_TRUE(ProgramHarness::waitFor([&peak] { return peak.selectedItem != 0 && !peak.busyShown; }, 30s))
        << "the peak level was never read back";
    app::lut3d_hdr::HdrTabState& state = tab->state();
    const app::lut3d_hdr::SetupTabPorts& ports = state.ports();
    EXPECT_TRUE(ports.modelFixedBrightness) << "the model's fixed brightness";
    ASSERT_TRUE(ports.brightnessModelLists) << "the brightness rules";
    EXPECT_TRUE(ports.brightnessModelLists().has_value()) << "the product data's brightness rules were read";
    EXPECT_TRUE(ports.actualBrightness && ports.pictureModeBrightness) << "the 3D LUT brightness rules";
    EXPECT_TRUE(ports.setTrackingState) << "the main window's tracking";

    const app::models::ProfileManager& catalogue = UIManager::sharedManager().readProfileManager();
    for (const std::int32_t code : {5, 10}) {
        SCOPED_TRACE(code);
        app::models::T_S_GAMUT_INFORMATION record;
        ASSERT_TRUE(catalogue.GetGamutInformation(static_cast<app::models::T_E_GAMUT_TYPE>(code), record));
        state.colorGamutSelected(code, true);
        const MainViewData& target = *state.target();
        EXPECT_EQ(target.colorGamut, code);
        EXPECT_FLOAT_EQ(target.gamma, record.fGamma);
        EXPECT_EQ(target.colorTemp, record.iColorTemperature);
        expectPrimaries(target.targetCoords,
                        {record.dRedX, record.dRedY, record.dGreenX, record.dGreenY, record.dBlueX, record.dBlueY},
                        "the catalogue's primaries");
    }
    // Where the catalogue and the fallback agree nothing would show the difference.
    EXPECT_NE(state.target()->gamma, app::setup::gamutPresetOf(10)->fallbackGamma) << "REC2020 falls back to 2.4";

    // A refresh without defaults, as after a run: the target stays as it is.
    MainViewData& target = *state.target();
    target.colorTemp = 5000;
    target.gamma = 2.4F;
    const ClrSpaceTraiangleCoords own{0.6600, 0.3200, 0.2800, 0.6500, 0.1400, 0.0700};
    target.targetCoords = own;
    tab->initializeView(false);
    EXPECT_EQ(state.target()->colorGamut, 10);
    EXPECT_EQ(state.target()->colorTemp, 5000);
    EXPECT_FLOAT_EQ(state.target()->gamma, 2.4F);
    expectPrimaries(state.target()->targetCoords, own, "the target's own primaries");
}

// A reservation's HDR target saved with peak-brightness option 3 (normal of the
// extended levels): the automatic calibration writes that level's code to the
// lab monitor, whose white, measured through the lab's instrument, falls from
// the high level's to the normal level's.
TEST_F(E2E, HdrPeakAutomaticCalibrationWritesTheSavedLevel) {
    using Monitor = lut3d_hdr_e2e::LabPeakMonitor;
    Monitor monitor;
    ASSERT_NO_FATAL_FAILURE(monitor.start(1));  // high of the standard levels
    lab::LabApplication& bench = monitor.lab();
    const screen_test::MeasuringPorts measuring = screen_test::labMeasuringPorts(bench);
    const std::uint16_t top = bench.monitor().description().panel.brightnessCurve.maximumLevel;
    ASSERT_EQ(bench.monitor().writeRegister(lut3d_hdr_e2e::kBrightnessRegister, top), lab::MonitorAnswer::Ok);
    const auto white = [&measuring]() -> double {
        measuring.showPatch(255, 255, 255);
        const std::optional<screen_test::Reading> reading = measuring.measure();
        return reading ? reading->Y : 0.0;
    };
    EXPECT_NEAR(white(), Monitor::kHighWhite, Monitor::kHighWhite * 0.01);

    app::shell::PreferenceManager preferences(preferenceFile());
    MainViewData saved;
    saved.calibrationMode = eCalibrationModeHDR;
    saved.PictureMode = 6;  // (HDR) BT.2100 PQ
    saved.iPeakBrightnessOption = 3;
    app::automation::AutoCalibrationPorts ports;
    ports.isPeakBrightnessSupported = [] { return true; };
    ports.getPeakBrightness = [&monitor](std::int32_t mode) { return monitor.facade().getPeakBrightness(mode); };
    ports.setPeakBrightness = [&monitor](std::int32_t mode, std::uint16_t code) {
        return monitor.facade().setPeakBrightness(mode, code);
    };
    ports.readSavedTargets = [&saved] { return std::optional<MainViewData>(saved); };
    app::automation::AutoCalibrationFlow flow(std::move(ports), preferences, nullptr);
    flow.openCalibrationProcessViewForAutoCalibration();
    EXPECT_TRUE(flow.isAutoCalibrationInteruptedDueToSetPeakBrightness()) << "the write waits for its display change";

    std::optional<std::pair<std::uint16_t, std::uint16_t>> written;
    for (std::uint16_t value = 0; value < 256 && !written; ++value) {
        const std::optional<lab::PictureModeRecord> record = bench.monitor().pictureMode(value);
        if (record && record->peakBrightness) written = std::pair{value, *record->peakBrightness};
    }
    ASSERT_TRUE(written) << "the monitor kept no level";
    EXPECT_EQ(written->second, 0x100) << "normal of the extended levels";
    ASSERT_EQ(bench.monitor().writeRegister(lut3d_hdr_e2e::kPictureModeRegister, written->first),
              lab::MonitorAnswer::Ok);
    EXPECT_NEAR(white(), Monitor::kNormalWhite, Monitor::kNormalWhite * 0.01);
}

}  // namespace
