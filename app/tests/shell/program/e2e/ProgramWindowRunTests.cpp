#include <functional>
#include <memory>

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QStringList>

#include <gtest/gtest.h>

#include "HelperTestSupport.h"
#include "facade/OrbelEngine.h"
#include "lab/harness/LabApplication.h"
#include "metrova/CalibratorOutputInformation.h"
#include "metrova/CalibratorTypes.h"
#include "platform/qt/testing/BusListener.h"
#include "screens/data/MainViewData.h"
#include "shell/hub/HubTypes.h"
#include "shell/hub/UIManager.h"
#include "shell/program/Program.h"
#include "shell/window/MainWindowController.h"

namespace {



// The figures the result placeholder shows.
QList<double> shownFigures(const app::window::MainWindowController& window) {
    QList<double> figures;
    for (const QLabel* label : window.mainContentView()->findChildren<QLabel*>(QStringLiteral("text"))) {
        for (const QString& word : label->text().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            bool ok = false;
            const double value = word.toDouble(&ok);
            if (ok) figures.push_back(value);
        }
    }
    return figures;
}

// The program in this process (the test support made its application object)
// on the default lab: its main window's run placeholders start real runs
// through the engine facade.
class ProgramWindowRun : public helpers_test::HomeFolderTest {
protected:
    void SetUp() override {
        ASSERT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
        HomeFolderTest::SetUp();
        setVariable("LUMIVANE_LAB", "default");
        listener = std::make_unique<platform::qt::testing::BusListener>();
        program = std::make_unique<app::program::Program>();
        program->start();
    }
    void TearDown() override {
        program.reset();
        listener.reset();
        HomeFolderTest::TearDown();
    }

    app::window::MainWindowController* window() const {
        return dynamic_cast<app::window::MainWindowController*>(UIManager::sharedManager().readMainWindowController());
    }

    // Presses the run placeholder's Start.
    static bool pressStart(QWidget* runView) {
        for (QPushButton* button : runView->findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("Start")) {
                button->click();
                return true;
            }
        }
        return false;
    }

    double measuredWhite() const {
        lab::LabApplication* lab = program->labApplication();
        lab->showHostPatch(255, 255, 255);
        CalibratorOutputInformation reading;
        EXPECT_EQ(lab->measure(&reading), 0);
        return reading.Y;
    }

    std::unique_ptr<platform::qt::testing::BusListener> listener;
    std::unique_ptr<app::program::Program> program;
};

TEST_F(ProgramWindowRun, CalibrationThenValidationFromThePlaceholdersReachTheirResults) {
    ASSERT_NE(program->labApplication(), nullptr);
    UIManager& hub = UIManager::sharedManager();
    ASSERT_TRUE(helpers_test::processEventsUntil(
        [&] {
            const auto* engine = app::facade::OrbelEngine::sharedManager();
            return engine != nullptr && engine->readPellInitializationStatus() == 1 && window() != nullptr;
        },
        60000))
        << "the engine did not start on the lab";
    if (listener->isListening()) {
        ASSERT_TRUE(helpers_test::processEventsUntil([&] { return listener->count("LOGIN_SCHEDULE_NOTIFY_PELL") > 0; }, 10000));
        helpers_test::processEventsUntil([] { return false; }, 200);
        EXPECT_EQ(listener->count("LOGIN_SCHEDULE_NOTIFY_PELL"), 1) << "the main view's first set-up";
    }

    auto target = std::make_shared<MainViewData>();
    target->brightness = 120;
    target->colorTemp = 6500;
    target->gamma = 2.2F;
    target->whitePoint = {0.3127, 0.3290};
    target->colorGamut = 1;
    target->calibrationMode = 2;
    target->calibratorInfo = e_CALIBRATOR_I1DISPLAY_PRO;
    hub.updateCurrentCalibrationData(target);
    hub.updateCurrentCalibrationMode(2);

    window()->launchCalibrationProcessViewController();
    ASSERT_NE(window()->calibrationProcess(), nullptr);
    ASSERT_TRUE(pressStart(window()->calibrationProcess()->view()));
    ASSERT_TRUE(helpers_test::processEventsUntil([&] { return hub.getCurrentUIState() == eUIStateCalibrationResult; }, 180000))
        << "the calibration did not reach its result; state " << hub.getCurrentUIState();
    const QList<double> calibration = shownFigures(*window());
    ASSERT_GE(calibration.size(), 2);
    EXPECT_EQ(calibration[0], 120.0) << "the target brightness";
    const double white = measuredWhite();
    EXPECT_NEAR(white, 120.0, 120.0 * 0.02) << "the calibrated white, measured through the lab's instrument";
    EXPECT_NEAR(calibration[1], white, 120.0 * 0.02) << "the result's brightness is the white the lab shows";
    EXPECT_FALSE(app::facade::OrbelEngine::sharedManager()->isCalibrationInProgress());

    window()->launchValidationProcessViewController(1);
    ASSERT_NE(window()->validationProcess(), nullptr);
    ASSERT_TRUE(pressStart(window()->validationProcess()->view()));
    ASSERT_TRUE(helpers_test::processEventsUntil([&] { return hub.getCurrentUIState() == eUIStateValidationResult; }, 180000))
        << "the validation did not reach its result; state " << hub.getCurrentUIState();
    EXPECT_FALSE(shownFigures(*window()).isEmpty());
    EXPECT_FALSE(app::facade::OrbelEngine::sharedManager()->isCalibrationInProgress());
}

}  // namespace
