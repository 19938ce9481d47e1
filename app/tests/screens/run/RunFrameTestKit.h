#pragma once

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QEventLoop>

#include "RunReportKit.h"
#include "ScreenShots.h"
#include "WindowTestKit.h"
#include "autotest/AutoRunMessages.h"
#include "autotest/AutoTestProtocol.h"
#include "platform/Clock.h"
#include "autotest/AutomatedRunDuties.h"
#include "screens/run/CalibrationProcessViewController.h"
#include "shell/hub/HubTypes.h"
#include "shell/program/ErrorPopupPresenter.h"
#include "widgets/KestErrorPopUpViewController.h"
#include "widgets/Localiser.h"

namespace run_test {

// The calibration run screen in the main window, on a scripted facade that
// records what it is asked; the engine's reports are posted from another
// thread. The window's error pop-ups are the program's own, laid over their view.
class RunFrameTest : public window_test::WindowTest,
                     public app::window::IScreenFactory,
                     public screen_test::RunReportKit {
public:
    using screen_test::RunReportKit::settle;

    void SetUp() override {
        WindowTest::SetUp();
        m_hub->setMainWindowFactory([this] {
            auto window = std::make_unique<window_test::MainWindowController>(*m_hub, ports(), screenFactory(), popUpPort(),
                                                                              m_dispatcher, &m_center);
            m_controller = window.get();
            return window;
        });
        m_data = m_folder / "data";
        std::filesystem::create_directories(m_data);
        ::setenv("XDG_DATA_HOME", m_data.c_str(), 1);
        m_protocol = std::make_unique<app::autotest::AutoTestProtocol>(
            *m_hub, app::autotest::AutoTestEnginePorts{}, [this](const platform::Notification& reply) {
                if (reply.name == app::autotest::kErrorReply) {
                    autoRunErrors.push_back(reply.userInfo.at(app::autotest::kErrorMessageKey).toString());
                }
                return true;
            });
        m_duties = std::make_unique<app::autotest::AutomatedRunDuties>(
            *m_protocol, m_distributed,
            [this](platform::Clock::Duration delay, std::function<void()> task) {
                m_dispatcher.postAfter(delay, std::move(task));
            },
            [] { return static_cast<QWidget*>(nullptr); });
    }

    app::window::IScreenFactory& screenFactory() override { return *this; }

    std::unique_ptr<app::window::IMainViewController> makeMainView(app::window::IMainViewDelegate& d) override {
        return m_screens.makeMainView(d);
    }
    std::unique_ptr<app::window::IRunScreenController> makeCalibrationProcess(
        app::window::IRunScreenDelegate& delegate) override {
        auto screen = std::make_unique<app::run::CalibrationProcessViewController>(
            app::run::RunScreenContext{*m_hub, *m_preferences, runPorts(), m_reports, m_center, m_distributed, m_dispatcher,
                                       m_figures, m_duties.get(), completionPorts()},
            delegate);
        m_screen = screen.get();
        return screen;
    }
    std::unique_ptr<app::window::IResultScreenController> makeCalibrationResult() override {
        return m_screens.makeCalibrationResult();
    }
    std::unique_ptr<app::window::IRunScreenController> makeValidationProcess(app::window::IRunScreenDelegate& d) override {
        return m_screens.makeValidationProcess(d);
    }
    std::unique_ptr<app::window::IResultScreenController> makeValidationResult() override {
        return m_screens.makeValidationResult();
    }
    std::unique_ptr<app::window::IScreenController> makeTutorial(app::window::ITutorialDelegate& d) override {
        return m_screens.makeTutorial(d);
    }
    std::unique_ptr<app::window::IScreenController> makeConfigureReservation() override {
        return m_screens.makeConfigureReservation();
    }

    // The program's pop-up; the texts shown are recorded.
    app::window::ErrorDialogPort popUpPort() {
        return {
            .show = [this](const std::string& text, QWidget* host, IMainWindowController::PopupCompletion done) {
                m_log.errors.push_back(text);
                m_popUps.showErrorDialog(text, host, std::move(done));
            },
            .close = [this] { m_popUps.closeErrorDialog(); },
            .isOpen = [this] { return m_popUps.isErrorDialogOpen(); },
        };
    }

    // The user closes the open pop-up with its OK button.
    void pressErrorOk() {
        settle();
        if (app::widgets::KestErrorPopUpViewController* popUp = m_popUps.popup()) popUp->onOKButtonClicked();
    }

    app::run::RunScreenPorts runPorts() {
        app::run::RunScreenPorts ports;
        ports.selectedCalibratorType = [this] { return instrument; };
        ports.isInternalPatternMonitor = [this] { return internalPattern; };
        ports.isPictureModeMonitor = [this] { return pictureModeMonitor; };
        ports.isGamutmappingSupportedsRGBMonitor = [this] { return gamutMappingToSRGB; };
        ports.isErrorDialogOpen = [this] { return m_popUps.isErrorDialogOpen(); };
        // As the program names the screen to the main window.
        ports.switchToWindowSize = [this] {
            ++windowSizeSwitches;
            m_hub->switchFullSCreenViewControllerToWindowSize(eUIStateCalibrationRun);
        };
        ports.isCalibrationInProgress = [this] { return inProgress; };
        ports.updateCalibrationProgressStatus = [this](bool on) {
            inProgress = on;
            calls.push_back(on ? "in progress" : "not in progress");
        };
        ports.isMonitorUSBPluggedIn = [] { return true; };
        ports.isCalibratorConnected = [this] { return connected; };
        ports.storeOriginalProfile = [this] { calls.push_back("keep profile"); };
        ports.installReferenceProfile = [this] {
            calls.push_back("reference profile");
            return referenceInstalls;
        };
        ports.restoreOriginalProfile = [this] { calls.push_back("restore profile"); };
        ports.startCalibration = [this](const AlgorithmInput& input) {
            calls.push_back("start");
            inputs.push_back(input);
            return startCode;
        };
        ports.cancelCalibration = [this](bool stopped) {
            calls.push_back(stopped ? "cancel stopped" : "cancel running");
            inProgress = false;
        };
        ports.unInitCalibrator = [this] {
            calls.push_back("uninit");
            return 0;
        };
        ports.setActiveCalibrator = [this](std::int32_t type, bool) {
            calls.push_back("select " + std::to_string(type));
            return selectCode;
        };
        ports.moveSensor = [this](std::int32_t position) {
            calls.push_back("sensor " + std::to_string(position));
            return 0;
        };
        ports.readCancelCalibrationState = [this] { return cancelUnderWay; };
        ports.stopFinishedRun = [this] {
            calls.push_back("stop finished run");
            inProgress = false;
        };
        ports.updatePercentageToMonitor = [this](std::int32_t percentage) { monitorPercentages.push_back(percentage); };
        ports.enableTrayMenu = [this](std::int32_t state) { trays.push_back(state); };
        // The instrument preparation's calls, recorded in the same list.
        ports.preparation.selectedCalibratorType = ports.selectedCalibratorType;
        ports.preparation.isCalibratorConnected = ports.isCalibratorConnected;
        ports.preparation.unInitCalibrator = ports.unInitCalibrator;
        ports.preparation.setActiveCalibrator = [this](std::int32_t type, std::optional<std::int32_t>) {
            calls.push_back("select " + std::to_string(type));
            return selectCode;
        };
        ports.preparation.moveSensor = ports.moveSensor;
        // Runs on the preparation's worker thread.
        ports.preparation.calibrateCalibrator = [this] {
            ++startUpCalibrations;
            return 0;
        };
        ports.preparation.checkAimingLights = [this] { return aimingLights; };
        ports.correction.selectedCalibratorType = ports.selectedCalibratorType;
        ports.correction.currentModelName = [this] { return modelName; };
        return ports;
    }

    // The end of a run: the save is recorded, the result screen opens 2 s later on the platform clock.
    app::result::CompletionPorts completionPorts() {
        app::result::CompletionPorts ports;
        ports.saveCalibrationProfile = [this](const std::string&) {
            calls.push_back("save profile");
            return saveCode;
        };
        ports.launchCalibrationResultUI = [this] { m_hub->launchCalibrationResultUI(); };
        ports.postAfter = [this](platform::Clock::Duration delay, std::function<void()> task) {
            m_dispatcher.postAfter(delay, std::move(task));
        };
        return ports;
    }

    // Makes a target of `mode` (and 3D LUT mode) the current one.
    void useTarget(std::int32_t mode, std::int32_t lutMode = 0) {
        auto target = std::make_shared<MainViewData>();
        target->calibrationMode = mode;
        target->E_3DLUTMode = lutMode;
        m_hub->updateCurrentCalibrationData(target);
        m_hub->updateCurrentCalibrationMode(mode);
    }

    // Opens the run screen as the main window does.
    app::run::CalibrationProcessViewController& openRun() {
        window_test::MainWindowController& window = open();
        window.launchCalibrationProcessViewController();
        settle();
        return *m_screen;
    }

    // The screen laid out for a screen of `size` and rendered at it.
    QImage renderAt(QSize size) {
        m_screen->updateUIForWidth(size.width(), size.height());
        return screen_test::renderScreen(*m_screen->view(), size);
    }

    // Moves the platform clock on and lets what fell due run.
    void wait(std::chrono::milliseconds by) {
        m_clock->advance(by);
        settle();
    }

    // Runs the event queue until `done` (bounded): the preparation's worker
    // hands its results back through the queue.
    template <class Done>
    bool settleUntil(Done done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < limit) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        settle();
        return done();
    }

    // Next, with the instrument's waits run out.
    void pressNext() {
        m_screen->handleNextButtonClickEvent();
        finishWaits();
    }
    // Runs out the instrument's waits of a Next in progress; work on the
    // preparation's worker comes back through the event queue (bounded).
    void finishWaits() {
        for (int i = 0; i < 4 && m_screen->isNextBusy(); ++i) wait(std::chrono::milliseconds(500));
        settleUntil([this] { return !m_screen->isNextBusy(); });
    }

    // An engine report, posted on another thread as the engine does.
    void report(const platform::Notification& notification) { postFromEngineThread(m_reports, notification); }

    std::filesystem::path m_data;
    platform::NotificationCenter m_reports;
    // The automated test's side: its error replies are recorded.
    std::unique_ptr<app::autotest::AutoTestProtocol> m_protocol;
    std::unique_ptr<app::autotest::AutomatedRunDuties> m_duties;
    std::shared_ptr<app::screens::RunFigures> m_figures = std::make_shared<app::screens::RunFigures>();
    app::run::CalibrationProcessViewController* m_screen = nullptr;
    app::program::ErrorPopupPresenter m_popUps;

    std::int32_t instrument = 1;
    std::string modelName;  // the monitor's model, as the engine names it
    bool internalPattern = false;
    bool pictureModeMonitor = false;
    bool gamutMappingToSRGB = false;
    int windowSizeSwitches = 0;
    bool inProgress = false;
    bool connected = true;
    bool referenceInstalls = true;
    int startCode = 0;
    int selectCode = 0;
    int aimingLights = 0;
    std::int32_t saveCode = 0;
    std::vector<std::string> calls;
    std::vector<AlgorithmInput> inputs;
    std::vector<std::string> autoRunErrors;
    std::vector<std::int32_t> trays;
    bool cancelUnderWay = false;
    std::vector<std::int32_t> monitorPercentages;
    std::atomic<int> startUpCalibrations{0};
};

}  // namespace run_test

// The suite's name for CTest: Screens.RunFrame...
using Screens = run_test::RunFrameTest;
