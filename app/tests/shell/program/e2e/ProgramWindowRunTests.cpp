// The lab's headers first: its panel model has a member named like a Qt keyword.
#include "lab/harness/LabProtocolInstruments.h"
#include "lab/simulators/CA410Simulator.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include <QApplication>
#include <QCoreApplication>
#include <QStringList>

#include <gtest/gtest.h>

#include "HelperTestSupport.h"
#include "ProgramDisplay.h"
#include "ProgramE2ETest.h"
#include "ProgramHarness.h"
#include "facade/OrbelEngine.h"
#include "lab/harness/LabApplication.h"
#include "metrova/CalibratorOutputInformation.h"
#include "metrova/CalibratorTypes.h"
#include "platform/qt/testing/BusListener.h"
#include "screens/data/MainViewData.h"
#include "screens/setup/CalibrationViewController.h"
#include "shell/hub/HubTypes.h"
#include "shell/hub/UIManager.h"
#include "shell/program/Program.h"
#include "shell/window/MainWindowController.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/PaintedButton.h"

namespace {

// The program in this process (the test support made its application object)
// on the default lab: its main window's calibration and validation run screens
// start real runs through the engine facade.
class ProgramWindowRun : public helpers_test::HomeFolderTest {
protected:
    void SetUp() override {
        ASSERT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
        HomeFolderTest::SetUp();
        setVariable("LUMIVANE_LAB", "default");
        display = std::make_unique<screen_test::ProgramDisplay>();
        listener = std::make_unique<platform::qt::testing::BusListener>();
        program = std::make_unique<app::program::Program>();
        program->start();
    }
    void TearDown() override {
        program.reset();
        listener.reset();
        display.reset();
        HomeFolderTest::TearDown();
    }

    // The shown window's standard tab, as the user opens it, and its instrument list.
    void openStandardTab(app::window::ISetupScreenController*& tab, app::widgets::KestPopUpButton*& instruments) {
        using screen_test::ProgramHarness;
        std::string why;
        ASSERT_TRUE(ProgramHarness::waitForEngine(std::chrono::minutes(1), &why)) << why;
        auto* window =
            dynamic_cast<app::window::MainWindowController*>(UIManager::sharedManager().readMainWindowController());
        ASSERT_NE(window, nullptr);
        window->showWindow();
        if (window->isTutorialViewOpen()) window->closeTutorialViewController();
        tab = ProgramHarness::openSetupTab(QStringLiteral("1DLUT"), eUIState1DLUTTab, &why);
        ASSERT_NE(tab, nullptr) << why;
        instruments = qobject_cast<app::widgets::KestPopUpButton*>(
            ProgramHarness::findNamed(QStringLiteral("m_CalibratorListPopUp")));
        ASSERT_NE(instruments, nullptr);
    }

    // The tab's Start, pressed as the pointer does once it is on; the calibration run screen opens.
    static void pressStart(const app::widgets::KestPopUpButton& instruments) {
        using screen_test::ProgramHarness;
        auto* start = qobject_cast<app::widgets::KestCustomButton*>(
            ProgramHarness::findNamed(QStringLiteral("m_ObjCalibrationButton")));
        ASSERT_NE(start, nullptr);
        ASSERT_TRUE(ProgramHarness::waitFor([start] { return start->isVisible() && start->mbIsEnabled(); },
                                            std::chrono::seconds(20)))
            << "Calibrate stays off with " << instruments.title().toStdString();
        UIManager& hub = UIManager::sharedManager();
        ASSERT_TRUE(ProgramHarness::press(*start, [&hub] { return hub.getCurrentUIState() == eUIStateCalibrationRun; },
                                          std::chrono::seconds(10)));
    }

    double measuredWhite() const {
        lab::LabApplication* lab = program->labApplication();
        lab->showHostPatch(255, 255, 255);
        CalibratorOutputInformation reading;
        EXPECT_EQ(lab->measure(&reading), 0);
        return reading.Y;
    }

    std::unique_ptr<screen_test::ProgramDisplay> display;
    std::unique_ptr<platform::qt::testing::BusListener> listener;
    std::unique_ptr<app::program::Program> program;
};

TEST_F(ProgramWindowRun, CalibrationThenValidationFromTheRunScreensReachTheirResults) {
    ASSERT_NE(program->labApplication(), nullptr);
    std::string why;
    ASSERT_TRUE(screen_test::ProgramHarness::waitForEngine(std::chrono::minutes(1), &why)) << why;
    if (listener->isListening()) {
        ASSERT_TRUE(helpers_test::processEventsUntil([&] { return listener->count("LOGIN_SCHEDULE_NOTIFY_PELL") > 0; }, 10000));
        helpers_test::processEventsUntil([] { return false; }, 200);
        EXPECT_EQ(listener->count("LOGIN_SCHEDULE_NOTIFY_PELL"), 1) << "the main view's first set-up";
    }

    screen_test::ProgramHarness::setTarget(screen_test::labWhiteTarget());

    // The result screen's texts against the lab are the calibration result's own end-to-end test.
    ASSERT_TRUE(screen_test::ProgramHarness::calibrateToResult(std::chrono::minutes(3), &why)) << why;
    EXPECT_NE(screen_test::ProgramHarness::findNamed(QStringLiteral("CalibrationResultViewController")), nullptr);
    const double white = measuredWhite();
    EXPECT_NEAR(white, 120.0, 120.0 * 0.02) << "the calibrated white, measured through the lab's instrument";
    EXPECT_FALSE(app::facade::OrbelEngine::sharedManager()->isCalibrationInProgress());

    ASSERT_TRUE(screen_test::ProgramHarness::validateToResult(std::chrono::minutes(3), &why)) << why;
    EXPECT_NE(screen_test::ProgramHarness::findNamed(QStringLiteral("ValidationResultViewController")), nullptr);
    EXPECT_FALSE(app::facade::OrbelEngine::sharedManager()->isCalibrationInProgress());
}

// Nothing selected by the test: the standard tab lists the instrument the
// lab attaches, as the program found it on the lab's USB bus, takes it, and
// a calibration started with it reaches its result and its white.
TEST_F(ProgramWindowRun, TheStandardTabListsTheLabsInstrumentAndCalibratesWithIt) {
    using screen_test::ProgramHarness;
    std::string why;
    app::window::ISetupScreenController* tab = nullptr;
    app::widgets::KestPopUpButton* instruments = nullptr;
    ASSERT_NO_FATAL_FAILURE(openStandardTab(tab, instruments));
    ASSERT_TRUE(ProgramHarness::waitFor([instruments] { return !instruments->title().isEmpty(); }, std::chrono::seconds(20)))
        << "no instrument listed";
    EXPECT_NE(instruments->title(), QStringLiteral("Header"));
    // The lab's instrument answers every vendor kit: the user picks the i1Display Pro.
    ASSERT_GE(instruments->indexOfItemWithTitle(QStringLiteral("i1Display Pro")), 0);
    instruments->selectItemWithTitle(QStringLiteral("i1Display Pro"));
    Q_EMIT instruments->actionTriggered();
    ASSERT_EQ(instruments->title(), QStringLiteral("i1Display Pro"));

    // 300 cd/m² on the tab's brightness slider (its range starts at 250), within the lab panel's reach.
    auto* standard = dynamic_cast<app::setup::CalibrationViewController*>(tab);
    ASSERT_NE(standard, nullptr);
    standard->updateBrigntessSliderWithVal(300, false);

    // Calibrate on the tab: the run takes the chosen instrument.
    ASSERT_NO_FATAL_FAILURE(pressStart(*instruments));
    UIManager& hub = UIManager::sharedManager();
    const auto target = hub.readCurrentCalibrationData();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->calibratorInfo, e_CALIBRATOR_I1DISPLAY_PRO) << "the chosen instrument is the run's";
    ASSERT_TRUE(ProgramHarness::calibrateToResult(std::chrono::minutes(3), &why)) << why;
    EXPECT_EQ(target->brightness, 300);
    EXPECT_NEAR(measuredWhite(), 300.0, 300.0 * 0.02) << "the calibrated white, measured through the lab's instrument";
}

// A newcomer's first calibration: nothing chosen, the standard tab starts on
// the instrument the program lists first (the lab's CA-410, served through its
// own protocol); Calibrate, Initialize on the channel the probe uses, and Next
// reach the result, every reading taken through that instrument.
TEST_F(ProgramWindowRun, ANewcomersDefaultCalibrationWithTheFirstListedInstrumentReachesItsResult) {
    using screen_test::ProgramHarness;
    std::string why;
    app::window::ISetupScreenController* tab = nullptr;
    app::widgets::KestPopUpButton* instruments = nullptr;
    ASSERT_NO_FATAL_FAILURE(openStandardTab(tab, instruments));
    auto* window = ProgramHarness::mainWindow();
    ASSERT_TRUE(ProgramHarness::waitFor([instruments] { return instruments->title() == QStringLiteral("CA-410"); },
                                        std::chrono::seconds(20)))
        << "the list starts on " << instruments->title().toStdString();
    const std::shared_ptr<lab::simulators::CA410Simulator> ca410 = program->labProtocolInstruments()->ca410();
    ASSERT_NE(ca410, nullptr);
    const auto readings = [&ca410] {
        const std::vector<std::string> commands = ca410->receivedCommands();
        return std::count(commands.begin(), commands.end(), std::string("XYZ,1"));
    };

    ASSERT_NO_FATAL_FAILURE(pressStart(*instruments));
    ASSERT_NE(window->calibrationProcess(), nullptr);
    QWidget& screen = *window->calibrationProcess()->view();
    auto* initialize = screen.findChild<app::widgets::PaintedButton*>(QStringLiteral("m_objBtnInitialize"));
    auto* next = screen.findChild<app::widgets::PaintedButton*>(QStringLiteral("m_objBtnNext"));
    ASSERT_TRUE(initialize != nullptr && next != nullptr);
    ASSERT_TRUE(ProgramHarness::waitFor([initialize] { return initialize->isVisible() && initialize->isEnabled(); },
                                        std::chrono::seconds(30)))
        << "Initialize comes on once the probe's channels are read";
    ASSERT_TRUE(ProgramHarness::press(*initialize, [next] { return next->isEnabled(); }, std::chrono::seconds(30)))
        << "Initialize zero calibrates, then Next is on";

    const auto before = readings();
    ASSERT_TRUE(ProgramHarness::calibrateToResult(std::chrono::minutes(3), &why)) << why;
    EXPECT_GE(readings() - before, 20) << "the run measured through the CA-410";
    EXPECT_EQ(ca410->selectedChannel(), 0) << "the channel the probe used";
}

}  // namespace
