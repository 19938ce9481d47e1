#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include "HelperTestSupport.h"
#include "LabMeasurements.h"
#include "ProgramHarness.h"
#include "lab/description/LabDescription.h"
#include "lab/harness/LabApplication.h"
#include "metrova/CalibratorTypes.h"
#include "platform/panelink/PanelinkCodes.h"
#include "platform/NotificationCenter.h"
#include "screens/placeholders/NamedPlaceholder.h"
#include "shell/hub/UIManager.h"
#include "widgets/KestSlider.h"

namespace {

using namespace std::chrono_literals;
using screen_test::ProgramHarness;

// The program in this process on a lab whose monitor has the 80 to 210
// brightness slider, and the 1D LUT set-up placeholder with that slider on its hub.
class E2E : public helpers_test::HomeFolderTest {
protected:
    void SetUp() override {
        ASSERT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr) << "made by the test support";
        HomeFolderTest::SetUp();
        setVariable("LUMIVANE_LAB", (lab::labDataFolder() / "scaler-18.json").string());
        program = std::make_unique<ProgramHarness>();
        program->start();
        ASSERT_NE(program->lab(), nullptr);
        std::string why;
        ASSERT_TRUE(ProgramHarness::waitForEngine(60s, &why)) << why;
        placeholder = std::make_unique<app::placeholders::SliderSetupPlaceholder>(
            UIManager::sharedManager(), platform::NotificationCenter::defaultCenter(), [] { return std::string(); },
            [] { return std::int32_t{e_CALIBRATOR_I1DISPLAY_PRO}; });
        placeholder->initializeView(true);
        placeholder->view()->resize(1024, 738);
        placeholder->view()->show();
    }
    void TearDown() override {
        placeholder.reset();
        program.reset();
        HomeFolderTest::TearDown();
    }


    // The shown slider, moved with the keyboard as the user would.
    app::widgets::KestSlider* slider() const {
        return placeholder->view()->findChild<app::widgets::KestSlider*>(QStringLiteral("m_defaultBSlider"));
    }

    std::unique_ptr<ProgramHarness> program;
    std::unique_ptr<app::placeholders::SliderSetupPlaceholder> placeholder;
};

// The brightness deviation under which a calibration asks for no re-adjustment.
constexpr double kRunTolerance = 0.01;

TEST_F(E2E, SliderAt160CalibratesTheWhiteTo160) {
    app::widgets::KestSlider* shown = slider();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->value(), 100) << "the model's first value";
    for (int i = 0; i < 6; ++i) QTest::keyClick(shown, Qt::Key_PageUp);
    ASSERT_EQ(shown->value(), 160);
    ASSERT_EQ(UIManager::sharedManager().readCurrentCalibrationData()->brightness, 160);

    std::string why;
    ASSERT_TRUE(ProgramHarness::calibrateToResult(180s, &why)) << why;
    const auto measured = screen_test::measureAfterRun(screen_test::labMeasuringPorts(*program->lab()));
    ASSERT_TRUE(measured);
    EXPECT_NEAR(measured->white.Y, 160.0, 160.0 * kRunTolerance) << "white measured through the lab's instrument";
    EXPECT_NEAR(measured->greys.back().Y, measured->white.Y, measured->white.Y * 0.01);
    for (std::size_t i = 1; i < measured->greys.size(); ++i) EXPECT_GT(measured->greys[i].Y, measured->greys[i - 1].Y) << i;
}

// At "Max" the calibration keeps the panel's full brightness: the white
// afterwards is the panel's peak white measured before the run.
TEST_F(E2E, SliderAtMaxCalibratesToThePanelPeak) {
    lab::LabApplication& lab = *program->lab();
    // The panel's peak: white at the top of the brightness control, which is then put back.
    unsigned short level = 0;
    unsigned short top = 0;
    ASSERT_EQ(lab.getRegister(eOpcodeBrightness, level, top), 0);
    ASSERT_EQ(lab.setRegister(eOpcodeBrightness, top), 0);
    const auto before = screen_test::measureAfterRun(screen_test::labMeasuringPorts(lab));
    ASSERT_EQ(lab.setRegister(eOpcodeBrightness, level), 0);
    ASSERT_TRUE(before);
    app::widgets::KestSlider* shown = slider();
    ASSERT_NE(shown, nullptr);
    QTest::keyClick(shown, Qt::Key_End);
    ASSERT_EQ(shown->value(), 210);
    ASSERT_EQ(UIManager::sharedManager().readCurrentCalibrationData()->brightness, 1000);

    std::string why;
    ASSERT_TRUE(ProgramHarness::calibrateToResult(180s, &why)) << why;
    const auto after = screen_test::measureAfterRun(screen_test::labMeasuringPorts(lab));
    ASSERT_TRUE(after);
    EXPECT_NEAR(after->white.Y, before->white.Y, before->white.Y * kRunTolerance);
}

}  // namespace
