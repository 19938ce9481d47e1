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

#include <gtest/gtest.h>

#include "HelperTestSupport.h"
#include "LabMeasurements.h"
#include "ProgramHarness.h"
#include "facade/OrbelEngine.h"
#include "lab/description/LabDescription.h"
#include "lab/harness/LabApplication.h"
#include "manager/DIRIAppManager.h"
#include "metrova/CalibratorTypes.h"
#include "screens/hdr_target/HdrKneeEditor.h"
#include "screens/hdr_target/TargetEotfCurve.h"
#include "screens/lut3d_hdr/HDRCalibrationViewController.h"
#include "screens/lut3d_hdr/SetupTabView.h"
#include "screens/lut3d_hdr/_3DLUTCalibrationViewController.h"
#include "shell/hub/HubTypes.h"
#include "shell/hub/UIManager.h"
#include "shell/window/MainWindowController.h"
#include "widgets/KestCustomButton.h"
#include "widgets/PaintedButton.h"

namespace {

using namespace std::chrono_literals;
using screen_test::ProgramHarness;

// The program on a lab, its main window shown with the tutorial closed.
class E2E : public helpers_test::HomeFolderTest {
protected:
    void startOn(const std::string& labFile) {
        ASSERT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
        setVariable("LUMIVANE_LAB", labFile == "default" ? labFile : (lab::labDataFolder() / labFile).string());
        program = std::make_unique<ProgramHarness>();
        program->start();
        ASSERT_NE(program->lab(), nullptr);
        std::string why;
        ASSERT_TRUE(ProgramHarness::waitForEngine(60s, &why)) << why;
        ASSERT_TRUE(ProgramHarness::prepareWindowAndInstrument(&why)) << why;
    }
    void TearDown() override {
        program.reset();
        HomeFolderTest::TearDown();
    }

    // The tab of `state` the main window made when its tab button was pressed.
    template <class Tab>
    Tab* openTab(const char* button, std::int32_t state) {
        std::string why;
        auto* tab = dynamic_cast<Tab*>(ProgramHarness::openSetupTab(QString::fromLatin1(button), state, &why));
        if (tab == nullptr) ADD_FAILURE() << "no tab: " << why;
        return tab;
    }

    // Presses the tab's Calibrate as the pointer does, once the button is enabled.
    static bool pressCalibrate(app::lut3d_hdr::SetupTabView& tab) {
        app::widgets::KestCustomButton* button = tab.calibrateButton;
        if (!ProgramHarness::waitFor([button] { return button->isVisible() && button->mbIsEnabled(); }, 20s)) return false;
        return ProgramHarness::press(
            *button, [] { return UIManager::sharedManager().getCurrentUIState() == eUIStateCalibrationRun; }, 10s);
    }

    std::unique_ptr<ProgramHarness> program;
};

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
constexpr double kWhiteTolerance = 0.01;

TEST_F(E2E, TabStart3DLUTRunsItsTargetThroughTheProgram) {
    ASSERT_NO_FATAL_FAILURE(startOn("scaler-20.json"));
    auto* tab = openTab<app::lut3d_hdr::_3DLUTCalibrationViewController>("3DLUT", eUIState3DLUTTab);
    ASSERT_NE(tab, nullptr) << "the main window made no 3D LUT tab";
    UIManager& hub = UIManager::sharedManager();
    ASSERT_EQ(hub.getCurrentUIState(), eUIState3DLUTTab);
    ASSERT_FALSE(tab->state().calibratorPopUp.titles.isEmpty()) << "the lab's instrument is listed";

    ASSERT_TRUE(pressCalibrate(tab->tabView()));
    const auto target = hub.readCurrentCalibrationData();
    ASSERT_EQ(target, tab->state().target()) << "the hub holds the tab's own record";
    EXPECT_EQ(target->calibrationMode, 3);
    EXPECT_EQ(hub.readCurrentCalibrationMode(), 3);
    EXPECT_NE(target->calibratorInfo, 0);
    ASSERT_EQ(hub.getCurrentUIState(), eUIStateCalibrationRun);

    std::string why;
    ASSERT_TRUE(ProgramHarness::calibrateToResult(180s, &why)) << why;
    const auto measured = screen_test::measureAfterRun(screen_test::labMeasuringPorts(*program->lab()));
    ASSERT_TRUE(measured);
    if (target->brightness != 1000) {
        EXPECT_NEAR(measured->white.Y, target->brightness, target->brightness * kRunTolerance);
    }
    EXPECT_NEAR(measured->white.x(), target->whitePoint.x, kWhiteTolerance);
    EXPECT_NEAR(measured->white.y(), target->whitePoint.y, kWhiteTolerance);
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

    ASSERT_TRUE(pressCalibrate(tab->tabView()));
    UIManager& hub = UIManager::sharedManager();
    const auto target = hub.readCurrentCalibrationData();
    ASSERT_EQ(target, tab->state().target());
    EXPECT_EQ(target->calibrationMode, 4);
    EXPECT_EQ(hub.readCurrentCalibrationMode(), 4);
    EXPECT_EQ(hub.getCurrentUIState(), eUIStateCalibrationRun);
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
