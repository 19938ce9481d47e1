#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include <QApplication>

#include <gtest/gtest.h>

#include "HelperTestSupport.h"
#include "LabMeasurements.h"
#include "ProgramHarness.h"
#include "facade/OrbelEngine.h"
#include "lab/description/LabDescription.h"
#include "lab/harness/LabApplication.h"
#include "manager/DIRIAppManager.h"
#include "metrova/CalibratorTypes.h"
#include "platform/NotificationCenter.h"
#include "screens/setup/CalibrationViewController.h"
#include "shell/PreferenceManager.h"
#include "shell/hub/UIManager.h"
#include "widgets/KestSlider.h"

namespace {

using namespace std::chrono_literals;
using screen_test::ProgramHarness;

// The program on the lab, and the standard tab on its hub with the lab's instrument.
class E2E : public helpers_test::HomeFolderTest {
protected:
    void SetUp() override {
        ASSERT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
        HomeFolderTest::SetUp();
        setVariable("LUMIVANE_LAB", (lab::labDataFolder() / "scaler-18.json").string());
        program = std::make_unique<ProgramHarness>();
        program->start();
        ASSERT_NE(program->lab(), nullptr);
        std::string why;
        ASSERT_TRUE(ProgramHarness::waitForEngine(60s, &why)) << why;
        app::setup::SetupTabPorts ports;
        ports.center = &platform::NotificationCenter::defaultCenter();
        ports.calibratorNames = [] { return std::vector<std::string>{"Header", "LabMeter"}; };
        ports.calibratorTypeForName = [](const std::string&) { return std::int32_t{e_CALIBRATOR_I1DISPLAY_PRO}; };
        ports.isGamutMappingSupportedSRGB = [] { return true; };
        ports.whitePointFromCCT = [](float kelvin) { return whiteOf(kelvin); };
        tab = std::make_unique<app::setup::CalibrationViewController>(UIManager::sharedManager(), preferences(), ports);
        tab->view()->resize(1024, 738);
        tab->view()->show();
    }
    void TearDown() override {
        tab.reset();
        program.reset();
        HomeFolderTest::TearDown();
    }
    static app::shell::PreferenceManager& preferences() {
        static app::shell::PreferenceManager store(std::filesystem::temp_directory_path() / "lumivane-standard-e2e.plist");
        return store;
    }
    // The engine's white of a colour temperature.
    static std::optional<ChromaticityPoint> whiteOf(float kelvin) {
        auto* engine = app::facade::OrbelEngine::sharedManager();
        auto* manager = engine != nullptr ? engine->m_ptrObjMCCAppManager() : nullptr;
        double x = 0.0;
        double y = 0.0;
        if (manager == nullptr || manager->GetWhitePointFromCCT(kelvin, &x, &y) != 0) return std::nullopt;
        return ChromaticityPoint{x, y};
    }

    std::unique_ptr<ProgramHarness> program;
    std::unique_ptr<app::setup::CalibrationViewController> tab;
};

// How far the white after a run may lie from its target chromaticity.
constexpr double kWhiteTolerance = 0.01;

// Brightness 140, 5500 K and gamma 2.4 chosen on the tab; measured afterwards
// through the lab's instrument.
TEST_F(E2E, SetupStandardRunsItsTarget) {
    constexpr int kKelvin = 5500;
    tab->updateBrigntessSliderWithVal(140, false);
    tab->view()->findChild<app::widgets::KestSlider*>(QStringLiteral("m_colorTempSlider"))->setValue(kKelvin);
    tab->view()->findChild<app::widgets::KestSlider*>(QStringLiteral("m_gammaSlider"))->setValue(240);
    const auto lent = UIManager::sharedManager().readCurrentCalibrationData();
    ASSERT_EQ(lent, tab->target());
    ASSERT_EQ(lent->brightness, 140);
    ASSERT_EQ(lent->colorTemp, kKelvin);
    ASSERT_FLOAT_EQ(lent->gamma, 2.4F);
    tab->onCalibrationBtnClicked();
    ASSERT_EQ(lent->calibrationMode, 2);

    std::string why;
    ASSERT_TRUE(ProgramHarness::calibrateToResult(180s, &why)) << why;
    const auto measured = screen_test::measureAfterRun(screen_test::labMeasuringPorts(*program->lab()));
    ASSERT_TRUE(measured);
    EXPECT_NEAR(measured->white.Y, 140.0, 140.0 * 0.01);
    const auto white = whiteOf(static_cast<float>(kKelvin));
    ASSERT_TRUE(white);
    // Measured on the lab: y lands 0.006 above the engine's 5500 K white (x within 0.005).
    EXPECT_NEAR(measured->white.x(), white->x, kWhiteTolerance);
    EXPECT_NEAR(measured->white.y(), white->y, kWhiteTolerance);
    // The grey ramp's exponent: least squares of log(Y / Ywhite) on log(code / 255), steps 2 to 20.
    double sxy = 0.0;
    double sxx = 0.0;
    for (int i = 2; i < screen_test::kGreySteps; ++i) {
        const double level = std::round(255.0 * i / 20.0) / 255.0;
        const double ratio = (measured->greys[static_cast<std::size_t>(i)].Y - measured->greys[0].Y) /
                             (measured->white.Y - measured->greys[0].Y);
        sxy += std::log(level) * std::log(ratio);
        sxx += std::log(level) * std::log(level);
    }
    EXPECT_NEAR(sxy / sxx, 2.4, 0.05);
}

}  // namespace
