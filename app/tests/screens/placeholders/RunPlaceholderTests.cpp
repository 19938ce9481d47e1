#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QLabel>

#include "WindowTestKit.h"
#include "manager/RunReportPayloads.h"
#include "screens/placeholders/NamedPlaceholder.h"
#include "screens/placeholders/PlaceholderScreens.h"
#include "screens/placeholders/ResultPlaceholder.h"
#include "screens/placeholders/RunPlaceholder.h"
#include "shell/hub/HubTypes.h"
#include "shell/hub/UIManager.h"
#include "shell/window/MainViewController.h"
#include "tintor/StatusCodes.h"

namespace {

using app::placeholders::PlaceholderScreens;
using app::placeholders::ResultPlaceholder;
using app::placeholders::RunPlaceholder;
using window_test::FakeMainView;
using window_test::MainWindowController;

// The main window on the placeholders, with an engine that records the
// targets it is given and whose reports the test sends from another thread.
class RunPlaceholders : public window_test::WindowTest {
protected:
    app::window::IScreenFactory& screenFactory() override {
        app::placeholders::RunPorts ports{
            .startCalibration = [this](const MainViewData& target) { return started("calibration", target); },
            .startValidation = [this](const MainViewData& target) { return started("validation", target); },
            .cancelCalibration = [this] { runs.push_back("cancel calibration"); },
            .cancelValidation = [this] { runs.push_back("cancel validation"); },
            .runEnded = [this] { runs.push_back("ended"); },
        };
        m_placeholders = std::make_unique<PlaceholderScreens>(*m_hub, ports, m_distributed,
                                                              [](app::window::IMainViewDelegate&) {
                                                                  return std::make_unique<FakeMainView>("MainViewController");
                                                              });
        return *m_placeholders;
    }

    int started(const std::string& kind, const MainViewData& target) {
        runs.push_back(kind);
        targetBrightness.push_back(target.brightness);
        return startCode;
    }

    // The engine's report, from its run thread.
    void report(platform::Notification notification) {
        std::thread run([this, notification] { m_distributed.post(notification); });
        run.join();
        settle();
    }
    static platform::Notification patch(const char* name, double r, double g, double b) {
        return {name, {{"Color", platform::Value(platform::Value::Array{platform::Value(r), platform::Value(g), platform::Value(b)})}}, {}};
    }
    static platform::Notification result(const char* name, const char* key, std::vector<double> values) {
        platform::Value::Array array;
        for (double value : values) array.emplace_back(value);
        return {name, {{key, platform::Value(array)}}, {}};
    }
    static platform::Notification validationResult(const ValidationResultInfo& record) {
        return {"AlgoValidationResult",
                {{"ValidationResult", platform::Value(lumivane::manager::validationResultPayload(record))}}, {}};
    }
    static platform::Notification status(std::int64_t code) {
        return {"AlgoStatus", {{"Status", platform::Value(code)}}, {}};
    }

    RunPlaceholder* calibrationRun() const { return dynamic_cast<RunPlaceholder*>(m_controller->calibrationProcess()); }
    RunPlaceholder* validationRun() const { return dynamic_cast<RunPlaceholder*>(m_controller->validationProcess()); }
    QString shownResult() const {
        const auto children = m_controller->mainContentView()->findChildren<QLabel*>(QStringLiteral("text"));
        return children.isEmpty() ? QString() : children.front()->text();
    }

    std::vector<std::string> runs;
    std::vector<std::int32_t> targetBrightness;
    int startCode = 0;
    std::unique_ptr<PlaceholderScreens> m_placeholders;
};

TEST_F(RunPlaceholders, CalibrationReachesItsResultWithTheEnginesFigures) {
    auto target = std::make_shared<MainViewData>();
    target->brightness = 120;
    m_hub->updateCurrentCalibrationData(target);
    MainWindowController& window = open();

    window.launchCalibrationProcessViewController();
    ASSERT_NE(calibrationRun(), nullptr);
    calibrationRun()->start();
    EXPECT_EQ(runs, std::vector<std::string>{"calibration"});
    EXPECT_EQ(targetBrightness, std::vector<std::int32_t>{120}) << "the hub's current target";

    report(patch("AlgoCalibrationPatch", 1.0, 0.5, 0.0));
    EXPECT_EQ(calibrationRun()->patchColour(), QColor(255, 128, 0));
    report(patch("AlgoValidationPatch", 0.0, 0.0, 1.0));
    EXPECT_EQ(calibrationRun()->patchColour(), QColor(255, 128, 0)) << "a validation patch is not this run's";
    report(status(MCC_STAGE_GAMMA_STARTED));
    EXPECT_TRUE(calibrationRun()->statusText().contains(QString::number(MCC_STAGE_GAMMA_STARTED)));

    report(result("AlgoCalibrationResult", "CalibrationResult", {119.5, 2.2, 6504}));
    EXPECT_EQ(runs, (std::vector<std::string>{"calibration", "ended"}));
    EXPECT_EQ(m_hub->getCurrentUIState(), eUIStateCalibrationResult);
    EXPECT_FALSE(window.isFullScreenMode());
    EXPECT_EQ(shownResult(), QStringLiteral("119.5 2.2 6504"));
}

// The validation placeholder paints its run's patches; the validation's
// result is the validation run screen's to decode, not the placeholder's.
TEST_F(RunPlaceholders, ValidationPlaceholderLeavesTheResultToTheValidationScreen) {
    MainWindowController& window = open();
    m_hub->m_ptrObjValidationResult()->fResultBrightness = 80.0F;
    window.launchValidationProcessViewController(2);
    ASSERT_NE(validationRun(), nullptr);
    EXPECT_EQ(validationRun()->validationSource(), 2);
    validationRun()->start();
    report(patch("AlgoValidationPatch", 0.0, 0.0, 1.0));
    EXPECT_EQ(validationRun()->patchColour(), QColor(0, 0, 255));

    ValidationResultInfo record;
    record.fResultBrightness = 121.0F;
    report(validationResult(record));
    EXPECT_EQ(m_hub->m_ptrObjValidationResult()->fResultBrightness, 80.0F) << "the hub's record is untouched";
    EXPECT_EQ(m_hub->getCurrentUIState(), eUIStateValidationRun);
    EXPECT_TRUE(validationRun()->isRunning());
    EXPECT_EQ(runs, std::vector<std::string>{"validation"});
}

// With a calibration run screen given, the calibration opens it (with the
// figures the result placeholder shows); the validation keeps its placeholder.
TEST_F(RunPlaceholders, TheGivenCalibrationRunScreenReplacesItsPlaceholder) {
    MainWindowController& window = open();
    std::shared_ptr<app::placeholders::RunFigures> given;
    m_placeholders->setCalibrationRunMaker(
        [&given](app::window::IRunScreenDelegate&, std::shared_ptr<app::placeholders::RunFigures> figures) {
            given = std::move(figures);
            return std::make_unique<window_test::FakeRunScreen>("CalibrationProcessViewController");
        });

    window.launchCalibrationProcessViewController();
    ASSERT_NE(m_controller->calibrationProcess(), nullptr);
    EXPECT_EQ(m_controller->calibrationProcess()->view()->objectName(), QStringLiteral("CalibrationProcessViewController"));
    ASSERT_EQ(given.get(), &m_placeholders->figures());
    given->calibration = {119.5, 2.2};
    m_hub->launchCalibrationResultUI();
    settle();
    EXPECT_EQ(shownResult(), QStringLiteral("119.5 2.2")) << "the run screen's figures reach the result placeholder";

    window.launchValidationProcessViewController(2);
    EXPECT_NE(validationRun(), nullptr);
}

TEST_F(RunPlaceholders, FailedRunShowsTheErrorPopUpAndClosesOnOk) {
    MainWindowController& window = open();
    window.launchCalibrationProcessViewController();
    calibrationRun()->start();
    report(status(MCC_CALIBRATION_FAILED));
    EXPECT_EQ(runs, (std::vector<std::string>{"calibration", "ended"}));
    ASSERT_EQ(m_log.errors.size(), 1U);
    EXPECT_TRUE(window.isCalibrationProcessViewOpen()) << "up until the user closes the pop-up";
    pressErrorOk();
    EXPECT_FALSE(window.isCalibrationProcessViewOpen());
    EXPECT_EQ(m_hub->getCurrentUIState(), eUIStateMainView);
}

TEST_F(RunPlaceholders, RefusedStartShowsTheErrorPopUp) {
    startCode = 9;
    MainWindowController& window = open();
    window.launchValidationProcessViewController(1);
    validationRun()->start();
    ASSERT_EQ(m_log.errors.size(), 1U);
    EXPECT_FALSE(validationRun()->isRunning());
}

TEST_F(RunPlaceholders, CancelStopsTheRunAndClosesTheScreen) {
    MainWindowController& window = open();
    window.launchCalibrationProcessViewController();
    calibrationRun()->start();
    calibrationRun()->cancel();
    EXPECT_EQ(runs, (std::vector<std::string>{"calibration", "cancel calibration"}));
    EXPECT_FALSE(window.isCalibrationProcessViewOpen());
    EXPECT_FALSE(window.isFullScreenMode());
}

TEST_F(RunPlaceholders, ReportsAfterTheScreenClosedAreDropped) {
    MainWindowController& window = open();
    window.launchCalibrationProcessViewController();
    calibrationRun()->start();
    std::thread run([this] { m_distributed.post(patch("AlgoCalibrationPatch", 1, 1, 1)); });
    run.join();
    window.closeCalibrationProcessViewController(false, false);
    settle();
    EXPECT_FALSE(window.isCalibrationProcessViewOpen());
}

TEST(NamedPlaceholders, ShowTheirNameAndCountInitialisations) {
    app::placeholders::NamedPlaceholder placeholder("CalibrationViewPlaceholder");
    EXPECT_EQ(placeholder.view()->objectName(), QStringLiteral("CalibrationViewPlaceholder"));
    placeholder.initializeView(true);
    EXPECT_EQ(placeholder.initializations, 1);
    EXPECT_TRUE(placeholder.lastDrop);
}

}  // namespace

namespace {

TEST(SetupPlaceholders, OnePerSetupTabNamedForItsScreen) {
    const std::vector<std::pair<std::int32_t, const char*>> table = {
        {eUIState1DLUTTab, "CalibrationViewPlaceholder"},
        {eUIStateSettingsTab, "SettingsViewPlaceholder"},
        {eUIStateDICOMTab, "DICOMViewPlaceholder"},
        {eUIState3DLUTTab, "_3DLUTCalibrationViewPlaceholder"},
        {eUIStateHDRTab, "HDRCalibrationViewPlaceholder"},
    };
    for (const auto& [state, name] : table) {
        auto screen = PlaceholderScreens::makeSetupPlaceholder(state);
        ASSERT_NE(screen, nullptr) << state;
        EXPECT_EQ(screen->view()->objectName(), QString::fromLatin1(name));
    }
    for (const std::int32_t other : {0, 2, 3, 4, 5, 6, 11}) EXPECT_EQ(PlaceholderScreens::makeSetupPlaceholder(other), nullptr);
}

}  // namespace

namespace {

// The program's arrangement: the real main view with the set-up placeholders.
class MainViewOnPlaceholders : public window_test::WindowTest {
protected:
    app::window::IScreenFactory& screenFactory() override {
        m_placeholders = std::make_unique<PlaceholderScreens>(
            *m_hub, app::placeholders::RunPorts{}, m_distributed, [this](app::window::IMainViewDelegate& delegate) {
                app::window::MainViewPorts ports;
                ports.makeSetupScreen = &PlaceholderScreens::makeSetupPlaceholder;
                return std::make_unique<app::window::MainViewController>(*m_hub, ports, &delegate, &m_center);
            });
        return *m_placeholders;
    }
    std::unique_ptr<PlaceholderScreens> m_placeholders;
};

TEST_F(MainViewOnPlaceholders, ShowingTheWindowShowsTheDefaultTabsPlaceholder) {
    MainWindowController& window = open();
    settle();
    auto* mainView = dynamic_cast<app::window::MainViewController*>(window.mainViewController());
    ASSERT_NE(mainView, nullptr);
    ASSERT_NE(mainView->shownSetupScreen(), nullptr);
    EXPECT_EQ(mainView->shownSetupScreen()->view()->objectName(), QStringLiteral("CalibrationViewPlaceholder"));
    EXPECT_EQ(m_hub->getCurrentUIState(), eUIState1DLUTTab);

    mainView->btnSettingsClicked();
    EXPECT_EQ(mainView->shownSetupScreen()->view()->objectName(), QStringLiteral("SettingsViewPlaceholder"));
    mainView->btnTutorialClicked();
    EXPECT_TRUE(window.isTutorialViewOpen());
    EXPECT_EQ(m_hub->getCurrentUIState(), eUIStateTutorial);
}

}  // namespace
