#include <chrono>
#include <string>

#include <QTest>

#include <gtest/gtest.h>

#include "LabMeasurements.h"
#include "ProgramE2ETest.h"
#include "ProgramHarness.h"
#include "lab/description/LabDescription.h"
#include "lab/harness/LabApplication.h"
#include "platform/panelink/PanelinkCodes.h"
#include "shell/hub/HubTypes.h"
#include "shell/hub/UIManager.h"
#include "widgets/KestSlider.h"

namespace {

using namespace std::chrono_literals;
using screen_test::ProgramHarness;

// The brightness deviation under which a calibration asks for no re-adjustment.
constexpr double kRunTolerance = 0.01;

// The program on a lab whose monitor has the 80 to 210 brightness slider, its
// 1D LUT tab open with the lab's instrument.
class BrightnessSliderRun : public screen_test::ProgramE2ETest {
protected:
    void beforeStart() override { setVariable("LUMIVANE_LAB", (lab::labDataFolder() / "scaler-18.json").string()); }

    // The tab's shown slider; null (with the reason) when the tab did not open.
    app::widgets::KestSlider* openTabSlider(std::string* why) {
        if (!ProgramHarness::waitForEngine(1min, why) || !ProgramHarness::prepareWindowAndInstrument(why)) return nullptr;
        if (ProgramHarness::openSetupTab(QStringLiteral("1DLUT"), eUIState1DLUTTab, why) == nullptr) return nullptr;
        return qobject_cast<app::widgets::KestSlider*>(ProgramHarness::findNamed(QStringLiteral("m_defaultBSlider")));
    }
};

TEST_F(BrightnessSliderRun, At160CalibratesTheWhiteTo160) {
    std::string why;
    app::widgets::KestSlider* shown = openTabSlider(&why);
    ASSERT_NE(shown, nullptr) << why;
    ASSERT_TRUE(shown->isVisible());
    for (int i = 0; i < 20 && shown->value() < 160; ++i) QTest::keyClick(shown, Qt::Key_PageUp);
    for (int i = 0; i < 20 && shown->value() > 160; ++i) QTest::keyClick(shown, Qt::Key_PageDown);
    ASSERT_EQ(shown->value(), 160);
    ASSERT_EQ(UIManager::sharedManager().readCurrentCalibrationData()->brightness, 160);

    ASSERT_TRUE(ProgramHarness::calibrateToResult(3min, &why)) << why;
    const auto measured = screen_test::measureAfterRun(screen_test::labMeasuringPorts(*harness->lab()));
    ASSERT_TRUE(measured);
    EXPECT_NEAR(measured->white.Y, 160.0, 160.0 * kRunTolerance) << "white measured through the lab's instrument";
    EXPECT_NEAR(measured->greys.back().Y, measured->white.Y, measured->white.Y * 0.01);
    for (std::size_t i = 1; i < measured->greys.size(); ++i) EXPECT_GT(measured->greys[i].Y, measured->greys[i - 1].Y) << i;
}

// At "Max" the calibration keeps the panel's full brightness: the white
// afterwards is the panel's peak white measured before the run.
TEST_F(BrightnessSliderRun, AtMaxCalibratesToThePanelPeak) {
    std::string why;
    app::widgets::KestSlider* shown = openTabSlider(&why);
    ASSERT_NE(shown, nullptr) << why;
    lab::LabApplication& lab = *harness->lab();
    // The panel's peak: white at the top of the brightness control, which is then put back.
    unsigned short level = 0;
    unsigned short top = 0;
    ASSERT_EQ(lab.getRegister(eOpcodeBrightness, level, top), 0);
    ASSERT_EQ(lab.setRegister(eOpcodeBrightness, top), 0);
    const auto before = screen_test::measureAfterRun(screen_test::labMeasuringPorts(lab));
    ASSERT_EQ(lab.setRegister(eOpcodeBrightness, level), 0);
    ASSERT_TRUE(before);
    QTest::keyClick(shown, Qt::Key_End);
    ASSERT_EQ(shown->value(), 210);
    ASSERT_EQ(UIManager::sharedManager().readCurrentCalibrationData()->brightness, 1000);

    ASSERT_TRUE(ProgramHarness::calibrateToResult(3min, &why)) << why;
    const auto after = screen_test::measureAfterRun(screen_test::labMeasuringPorts(lab));
    ASSERT_TRUE(after);
    EXPECT_NEAR(after->white.Y, before->white.Y, before->white.Y * kRunTolerance);
}

}  // namespace
