#include <chrono>
#include <cmath>
#include <memory>
#include <numeric>
#include <string>

#include <QApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "HelperTestSupport.h"
#include "LabMeasurements.h"
#include "ProgramHarness.h"
#include "lab/description/LabDescription.h"
#include "lab/harness/LabApplication.h"
#include "metrova/CalibratorTypes.h"
#include "facade/OrbelEngine.h"
#include "manager/DIRIAppManager.h"
#include "screens/setup/DICOMViewController.h"
#include "shell/hub/HubTypes.h"
#include "shell/hub/UIManager.h"
#include "shell/window/MainWindowController.h"
#include "widgets/KestSlider.h"

namespace {

using namespace std::chrono_literals;
using screen_test::ProgramHarness;

// The JND index of a luminance (cd/m^2) by the grayscale standard display
// function's published inverse: a polynomial in log10 L.
double jndIndex(double luminance) {
    static constexpr double kCoefficients[] = {71.498068, 94.593053, 41.912053, 9.8247004,   0.28175407,
                                               -1.1878455, -0.18014349, 0.14710899, -0.017046845};
    const double l = std::log10(luminance);
    double power = 1.0;
    double index = 0.0;
    for (const double c : kCoefficients) {
        index += c * power;
        power *= l;
    }
    return index;
}

// The program in this process on the lab's DICOM monitor (250 to 500 cd/m^2
// DICOM slider), on its main view's DICOM tab.
class E2E : public helpers_test::HomeFolderTest {
protected:
    void SetUp() override {
        ASSERT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr) << "made by the test support";
        HomeFolderTest::SetUp();
        setVariable("LUMIVANE_LAB", (lab::labDataFolder() / "scaler-19.json").string());
        program = std::make_unique<ProgramHarness>();
        program->start();
        ASSERT_NE(program->lab(), nullptr);
        std::string why;
        ASSERT_TRUE(ProgramHarness::waitForEngine(60s, &why)) << why;
        ASSERT_TRUE(ProgramHarness::prepareWindowAndInstrument(&why)) << why;
        tab = dynamic_cast<app::setup::DICOMViewController*>(
            ProgramHarness::openSetupTab(QStringLiteral("DICOM"), eUIStateDICOMTab, &why));
        ASSERT_NE(tab, nullptr) << "the main window made no DICOM tab: " << why;
    }
    void TearDown() override {
        tab = nullptr;
        program.reset();
        HomeFolderTest::TearDown();
    }

    std::unique_ptr<ProgramHarness> program;
    // The program's own DICOM tab (its main view owns it).
    app::setup::DICOMViewController* tab = nullptr;
};

// The brightness deviation under which a calibration asks for no re-adjustment.
constexpr double kRunTolerance = 0.01;

TEST_F(E2E, SetupDicomRunFollowsTheGrayscaleFunction) {
    const std::string model = UIManager::sharedManager().engineFacade()->currentMonitorModelName().value_or("");
    app::widgets::KestSlider* slider = tab->brightnessSlider()->readSliderForMonitorName(model);
    ASSERT_NE(slider, nullptr);
    ASSERT_EQ(slider->minimum(), 250) << model;
    slider->setValue(300);
    ASSERT_EQ(tab->target()->brightness, 300);

    // The tab's own start button (the program's standard tab has one of the same name).
    QWidget* start = tab->view()->findChild<QWidget*>(QStringLiteral("m_ObjCalibrationButton"));
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(ProgramHarness::waitFor([start] { return start->isVisible() && start->isEnabled(); }, 20s));
    UIManager& hub = UIManager::sharedManager();
    ASSERT_TRUE(ProgramHarness::press(*start, [&hub] { return hub.getCurrentUIState() == eUIStateCalibrationRun; }, 10s));
    ASSERT_EQ(hub.readCurrentCalibrationData(), tab->target());
    ASSERT_EQ(hub.readCurrentCalibrationMode(), 1);
    ASSERT_EQ(hub.getCurrentUIState(), eUIStateCalibrationRun);

    std::string why;
    ASSERT_TRUE(ProgramHarness::calibrateToResult(180s, &why)) << why;
    const auto measured = screen_test::measureAfterRun(screen_test::labMeasuringPorts(*program->lab()));
    ASSERT_TRUE(measured);
    EXPECT_NEAR(measured->white.Y, 300.0, 300.0 * kRunTolerance) << "white measured through the lab's instrument";
    // Equal steps of the ramp's codes are equal steps of perceived contrast:
    // each step's JND difference within 15 % of the mean step (codes step by 12 or 13 of 255).
    std::array<double, screen_test::kGreySteps - 1> steps{};
    for (std::size_t i = 1; i < measured->greys.size(); ++i) {
        const double codes = std::round(255.0 * static_cast<double>(i) / 20.0) - std::round(255.0 * static_cast<double>(i - 1) / 20.0);
        steps[i - 1] = (jndIndex(measured->greys[i].Y) - jndIndex(measured->greys[i - 1].Y)) / codes;
    }
    const double mean = std::accumulate(steps.begin(), steps.end(), 0.0) / static_cast<double>(steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_NEAR(steps[i], mean, 0.15 * mean) << "step " << i + 1 << " Y " << measured->greys[i + 1].Y;
    }
}

// A DICOM profile's luminance handed over from another tab (the window's
// path from the standard tab) moves the DICOM slider and its text; the target
// the tab hands to a run keeps its brightness.
TEST_F(E2E, SetupDicomProfileLuminanceFromAnotherTabIsShownNotTaken) {
    auto* window = dynamic_cast<app::window::MainWindowController*>(UIManager::sharedManager().readMainWindowController());
    ASSERT_NE(window, nullptr);
    const std::string model = UIManager::sharedManager().engineFacade()->currentMonitorModelName().value_or("");
    window->openDICOMTabView();
    const int held = tab->target()->brightness;
    ASSERT_NE(held, 400);
    window->updateBrightnessSlider(400);
    app::widgets::KestSlider* slider = tab->brightnessSlider()->readSliderForMonitorName(model);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->value(), 400);
    auto* field = tab->view()->findChild<QLineEdit*>(QStringLiteral("m_BrightnessValue"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("400"));
    EXPECT_EQ(tab->target()->brightness, held);
    EXPECT_EQ(UIManager::sharedManager().readCurrentCalibrationData()->brightness, held) << "the target a run takes";
}

}  // namespace
