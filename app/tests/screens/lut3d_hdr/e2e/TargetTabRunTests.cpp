// The lab monitor's headers come before Qt's, which defines `emit` as a macro.
#include "lab/monitor/PatternBlocks.h"
#include "lab/monitor/VirtualMonitor.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include <QApplication>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include "LabMeasurements.h"
#include "PrimaryChecks.h"
#include "ProgramE2ETest.h"
#include "ProgramHarness.h"
#include "TargetTabProgram.h"
#include "facade/OrbelEngine.h"
#include "lab/description/LabDescription.h"
#include "lab/harness/LabApplication.h"
#include "manager/DIRIAppManager.h"
#include "metrova/CalibratorTypes.h"
#include "platform/Clock.h"
#include "screens/hdr_target/HdrKneeEditor.h"
#include "screens/hdr_target/TargetEotfCurve.h"
#include "screens/lut3d_hdr/HDRCalibrationViewController.h"
#include "screens/lut3d_hdr/SetupTabView.h"
#include "screens/lut3d_hdr/_3DLUTCalibrationViewController.h"
#include "shell/hub/HubTypes.h"
#include "shell/program/AppDelegate.h"
#include "shell/hub/UIManager.h"
#include "shell/window/MainWindowController.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/KestSlider.h"
#include "widgets/KestTextField.h"
#include "widgets/PaintedButton.h"

namespace {

using namespace std::chrono_literals;
using screen_test::ProgramHarness;

// SMPTE ST 2084 from its published constants: signal to cd/m², and back.
constexpr double kM1 = 2610.0 / 16384.0;
constexpr double kM2 = 2523.0 / 4096.0 * 128.0;
constexpr double kC1 = 3424.0 / 4096.0;
constexpr double kC2 = 2413.0 / 4096.0 * 32.0;
constexpr double kC3 = 2392.0 / 4096.0 * 32.0;
double pqLuminance(double signal) {
    const double e = std::pow(signal, 1.0 / kM2);
    return 10000.0 * std::pow(std::max(e - kC1, 0.0) / (kC2 - kC3 * e), 1.0 / kM1);
}
double pqSignal(double luminance) {
    const double y = std::pow(luminance / 10000.0, kM1);
    return std::pow((kC1 + kC2 * y) / (1.0 + kC3 * y), kM2);
}

// The lab monitor's header of a PQ signal (knee) curve, its pattern kind, and
// the MaxCLL of the knee editor's third row.
constexpr int kHeaderPqSignal = 14;
constexpr int kPqSignalPattern = 2;
constexpr int kRow3MaxCll = 2000;
// The target curve of a PQ knee roll-off.
constexpr std::int32_t kPqKneeMode = 3;

// The luminance of a full-screen 10-bit grey of the PQ signal pattern at a
// MaxCLL, read with the lab's instrument.
double measureTenBitGrey(lab::LabApplication& lab, int code, int maxCll) {
    lab.setSdkInitialized(true);
    const auto block = lab::encodeTenBitGrey(static_cast<std::uint16_t>(code), 0, static_cast<std::uint16_t>(maxCll),
                                             static_cast<std::uint8_t>(kPqSignalPattern), 0);
    EXPECT_EQ(lab.sendPatternBlock(true, block.data(), static_cast<int>(block.size()), 2), 0);
    CalibratorOutputInformation reading;
    EXPECT_EQ(lab.measure(&reading), 0);
    lab.monitor().clearInternalPattern();
    return reading.Y;
}

// How far a calibrated HDR grey may lie from its target, and the lab model's knee of row 3.
constexpr double kPqGreyTolerance = 0.02;
constexpr float kModelKnee = 45.0F;

// The brightness deviation under which a run asks for no re-adjustment, and
// how far its white may lie from the target chromaticity.
constexpr double kRunTolerance = 0.01;
constexpr double kWhitePointTolerance = 0.01;

// How far a measured primary may lie from the target's chromaticity.
constexpr double kPrimaryTolerance = 0.01;

// A 3D LUT monitor with sRGB gamut mapping whose wide-gamut panel holds sRGB.
constexpr const char* kSrgbMappingLab = "srgb-mapping-20.json";

// The user's target on the 3D LUT tab: sRGB from the gamut menu, 150 cd/m²
// typed, 6500 K and gamma 2.2 on the sliders (layout kind 2; other layouts take
// them from the gamut), then Calibrate. What the monitor shows afterwards,
// read with the lab's instrument, is that target.
TEST_F(E2E, TabStart3DLUTRunsTheTypedTargetThroughTheProgram) {
    ASSERT_NO_FATAL_FAILURE(startOn(kSrgbMappingLab));
    auto* tab = openTab<app::lut3d_hdr::_3DLUTCalibrationViewController>("3DLUT", eUIState3DLUTTab);
    ASSERT_NE(tab, nullptr) << "the main window made no 3D LUT tab";
    UIManager& hub = UIManager::sharedManager();
    ASSERT_EQ(hub.getCurrentUIState(), eUIState3DLUTTab);
    ASSERT_FALSE(tab->state().calibratorPopUp.titles.isEmpty()) << "the lab's instrument is listed";
    QWidget& view = *tab->view();

    auto* gamuts = view.findChild<app::widgets::KestPopUpButton*>(QStringLiteral("m_ColorGamutComboBox"));
    ASSERT_NE(gamuts, nullptr);
    ASSERT_NE(gamuts->indexOfItemWithTitle(QStringLiteral("sRGB")), -1) << "the lab model offers sRGB";
    gamuts->selectItemWithTitle(QStringLiteral("sRGB"));
    Q_EMIT gamuts->actionTriggered();

    if (tab->state().layoutKind() == 2) {
        auto* temperature = view.findChild<app::widgets::KestSlider*>(QStringLiteral("m_colorTempSlider"));
        auto* gamma = view.findChild<app::widgets::KestSlider*>(QStringLiteral("m_gammaSlider"));
        ASSERT_NE(temperature, nullptr);
        ASSERT_NE(gamma, nullptr);
        temperature->setValue(6500);
        auto* gammaField = view.findChild<app::widgets::KestTextField*>(QStringLiteral("m_gammaTextField"));
        ASSERT_NE(gammaField, nullptr);
        if (gammaField->text() != QStringLiteral("2.20")) gamma->setValue(220);
    }

    // 150 cd/m² typed where the model lets the brightness be typed, else on the model's slider.
    auto* brightness = view.findChild<app::widgets::KestTextField*>(QStringLiteral("m_BrightnessTextField"));
    ASSERT_NE(brightness, nullptr);
    if (!brightness->isReadOnly()) {
        brightness->clear();
        QTest::keyClicks(brightness, QStringLiteral("150"));
        QTest::keyClick(brightness, Qt::Key_Return);
    } else {
        app::widgets::KestSlider* shown = nullptr;
        for (auto* slider : view.findChild<QWidget*>(QStringLiteral("m_BrightnessView"))->findChildren<app::widgets::KestSlider*>()) {
            if (slider->isVisibleTo(&view)) shown = slider;
        }
        ASSERT_NE(shown, nullptr) << "no brightness slider shown";
        shown->setValue(150);
    }
    EXPECT_EQ(brightness->text(), QStringLiteral("150"));

    const auto target = tab->state().target();
    ASSERT_EQ(target->brightness, 150);
    ASSERT_EQ(target->colorTemp, 6500);
    ASSERT_FLOAT_EQ(target->gamma, 2.2F);
    ASSERT_EQ(target->colorGamut, 3) << "sRGB";
    const ClrSpaceTraiangleCoords primaries = target->targetCoords;
    EXPECT_NEAR(primaries.RedX1, 0.64, 1e-4);
    EXPECT_NEAR(primaries.GreenY2, 0.60, 1e-4);

    // The run's waits at a pace that outlasts a loaded machine's delays.
    const platform::ScopedTimeScale pace(screen_test::kLoadedMachinePace);
    ASSERT_TRUE(pressCalibrate(tab->tabView()));
    ASSERT_EQ(hub.readCurrentCalibrationData(), target) << "the hub holds the tab's own record";
    ASSERT_EQ(target->colorGamut, 3) << "a monitor with sRGB gamut mapping keeps sRGB through the start";
    EXPECT_EQ(target->calibrationMode, 3);
    EXPECT_EQ(hub.readCurrentCalibrationMode(), 3);
    EXPECT_NE(target->calibratorInfo, 0);
    ASSERT_EQ(hub.getCurrentUIState(), eUIStateCalibrationRun);
    const app::program::AppDelegate* delegate = app::program::AppDelegate::sharedInstance();
    ASSERT_NE(delegate, nullptr);
    EXPECT_EQ(delegate->m_ePreviousCalibrationMenuTypeForMultiEDI(), 2) << "the application knows the tab that started";

    std::string why;
    ASSERT_TRUE(ProgramHarness::calibrateToResult(180s, &why)) << why;
    const auto measured = screen_test::measureAfterRun(screen_test::labMeasuringPorts(*program->lab()));
    ASSERT_TRUE(measured);
    EXPECT_NEAR(measured->white.Y, 150.0, 150.0 * kRunTolerance);
    EXPECT_NEAR(measured->white.x(), 0.3127, kWhitePointTolerance) << "the white of 6500 K";
    EXPECT_NEAR(measured->white.y(), 0.3290, kWhitePointTolerance);
    screen_test::expectPrimariesNear(*measured, primaries, kPrimaryTolerance);
}

TEST_F(E2E, TabStartHDRRunsAPqTargetWithItsKneeValues) {
    ASSERT_NO_FATAL_FAILURE(startOn("hdr-pq-1000.json"));
    auto* tab = openTab<app::lut3d_hdr::HDRCalibrationViewController>("HDR", eUIStateHDRTab);
    ASSERT_NE(tab, nullptr) << "the main window made no HDR tab";
    ASSERT_TRUE(tab->state().pqOn) << "the lab monitor calibrates PQ";
    // The tab reads the monitor's peak level when it opens, and that read-back loads the knee table.
    ASSERT_TRUE(ProgramHarness::waitFor(
        [tab] { return tab->peakBrightness().selectedItem != 0 && !tab->peakBrightness().busyShown; }, 30s))
        << "the peak level was never read back";
    app::hdrtarget::HdrKneeEditor* knees = tab->kneeEditor();
    ASSERT_NE(knees, nullptr);
    auto* row3 = knees->findChild<QSlider*>(QStringLiteral("m_objSliderKneePoint_3"));
    ASSERT_NE(row3, nullptr);
    ASSERT_FLOAT_EQ(knees->kneeValues()[2], kModelKnee) << "the lab model's knee of row 3";
    row3->setValue(60 * app::hdrtarget::HdrKneeEditor::kSliderUnitsPerPercent);
    ASSERT_FLOAT_EQ(knees->kneeValues()[2], 60.0F);

    // The run's waits at a pace that outlasts a loaded machine's delays.
    const platform::ScopedTimeScale pace(screen_test::kLoadedMachinePace);
    ASSERT_TRUE(pressCalibrate(tab->tabView()));
    UIManager& hub = UIManager::sharedManager();
    const auto target = hub.readCurrentCalibrationData();
    ASSERT_EQ(target, tab->state().target());
    EXPECT_EQ(target->calibrationMode, 4);
    EXPECT_EQ(hub.readCurrentCalibrationMode(), 4);
    EXPECT_EQ(hub.getCurrentUIState(), eUIStateCalibrationRun);
    const app::program::AppDelegate* delegate = app::program::AppDelegate::sharedInstance();
    ASSERT_NE(delegate, nullptr);
    EXPECT_EQ(delegate->m_ePreviousCalibrationMenuTypeForMultiEDI(), 3) << "the application knows the tab that started";
    if (target->iNoOfKneePoints == 5) {
        EXPECT_FLOAT_EQ(target->fKneePoints[2], 60.0F) << "knee row 3 travels with the target";
    } else {
        ADD_FAILURE() << "no knee points in the target (HDR option " << target->iInputHDROption << ")";
    }

    std::string why;
    ASSERT_TRUE(ProgramHarness::calibrateToResult(180s, &why)) << why;

    // Knee row 3 is the roll-off curve for a MaxCLL of 2000 cd/m².
    lab::LabApplication& lab = *program->lab();
    const auto mode = lab.monitor().pictureMode(lab.monitor().activePictureMode());
    ASSERT_TRUE(mode.has_value());
    const bool written = std::any_of(mode->hdrBlocks.begin(), mode->hdrBlocks.end(), [](const auto& block) {
        return block.header == kHeaderPqSignal && block.maxCll == kRow3MaxCll;
    });
    ASSERT_TRUE(written) << "the run wrote no curve for MaxCLL " << kRow3MaxCll;
    // The grey whose ST 2084 level is 500 cd/m² (table row 692, entry 173 of the
    // tab's target curve), against that curve at the measured peak and black:
    // raising the knee from the model's 45 % to 60 % rolls that grey off less.
    const double black = measureTenBitGrey(lab, 0, kRow3MaxCll);
    const double peak = measureTenBitGrey(lab, 1023, kRow3MaxCll);
    const int code = static_cast<int>(std::lround(pqSignal(500.0) * 1023.0));
    ASSERT_EQ(code, 692);
    const auto targetAt = [&](float knee) {
        app::hdrtarget::TargetCurve curve{};
        EXPECT_EQ(app::hdrtarget::computeTargetEotfCurve(curve, 256, kPqKneeMode, peak, black, kRow3MaxCll, knee, 100.0), 0);
        return curve[173];
    };
    const double measured = measureTenBitGrey(lab, code, kRow3MaxCll);
    EXPECT_GT(measured, targetAt(kModelKnee) * (1.0 + kPqGreyTolerance)) << "peak " << peak << ", black " << black;
    EXPECT_LT(measured, pqLuminance(code / 1023.0)) << "the grey is rolled off";
}

}  // namespace
