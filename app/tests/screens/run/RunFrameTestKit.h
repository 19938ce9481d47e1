#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>

#include "WindowTestKit.h"
#include "platform/Clock.h"
#include "screens/run/CalibrationProcessViewController.h"
#include "widgets/Localiser.h"

namespace run_test {

// The calibration run screen in the main window, on a scripted facade that
// records what it is asked; the engine's reports are posted from another thread.
class RunFrameTest : public window_test::WindowTest, public app::window::IScreenFactory {
public:
    // Runs what the screen queued, and what that queued in turn.
    static void settle() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }

    void SetUp() override {
        WindowTest::SetUp();
        m_data = m_folder / "data";
        std::filesystem::create_directories(m_data);
        ::setenv("XDG_DATA_HOME", m_data.c_str(), 1);
    }

    app::window::IScreenFactory& screenFactory() override { return *this; }

    std::unique_ptr<app::window::IMainViewController> makeMainView(app::window::IMainViewDelegate& d) override {
        return m_screens.makeMainView(d);
    }
    std::unique_ptr<app::window::IRunScreenController> makeCalibrationProcess(
        app::window::IRunScreenDelegate& delegate) override {
        auto screen = std::make_unique<app::run::CalibrationProcessViewController>(
            app::run::RunScreenContext{*m_hub, *m_preferences, runPorts(), m_reports, m_center, m_distributed, m_dispatcher,
                                       m_figures},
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

    app::run::RunScreenPorts runPorts() {
        app::run::RunScreenPorts ports;
        ports.selectedCalibratorType = [this] { return instrument; };
        ports.isInternalPatternMonitor = [this] { return internalPattern; };
        ports.isCalibrationInProgress = [this] { return inProgress; };
        ports.updateCalibrationProgressStatus = [this](bool on) {
            inProgress = on;
            calls.push_back(on ? "in progress" : "not in progress");
        };
        ports.isMonitorUSBPluggedIn = [] { return true; };
        ports.isCalibratorConnected = [this] { return connected; };
        ports.installReferenceProfile = [this] {
            calls.push_back("reference profile");
            return referenceInstalls;
        };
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
        ports.checkAimingLights = [] { return 0; };
        ports.enableTrayMenu = [this](std::int32_t state) { trays.push_back(state); };
        ports.postAutoRunError = [this](const std::string& message) { autoRunErrors.push_back(message); };
        return ports;
    }

    // Opens the run screen as the main window does.
    app::run::CalibrationProcessViewController& openRun() {
        window_test::MainWindowController& window = open();
        window.launchCalibrationProcessViewController();
        settle();
        return *m_screen;
    }

    // Moves the platform clock on and lets what fell due run.
    void wait(std::chrono::milliseconds by) {
        m_clock->advance(by);
        settle();
    }

    // Next, with the instrument's waits run out.
    void pressNext() {
        m_screen->handleNextButtonClickEvent();
        finishWaits();
    }
    // Runs out the instrument's waits of a Next in progress.
    void finishWaits() {
        for (int i = 0; i < 4 && m_screen->isNextBusy(); ++i) wait(std::chrono::milliseconds(500));
        settle();
    }

    // An engine report, posted on another thread as the engine does.
    void report(platform::Notification notification) {
        std::thread engine([this, notification] { m_reports.post(notification); });
        engine.join();
        settle();
    }
    static platform::Notification status(std::int64_t code) {
        return {"AlgoStatus", {{"Status", platform::Value(code)}}, {}};
    }
    static platform::Notification patch(const char* name, std::vector<double> channels) {
        platform::Value::Array array;
        for (double channel : channels) array.emplace_back(channel);
        return {name, {{"Color", platform::Value(array)}, {"TestProfile", platform::Value(false)}}, {}};
    }

    static QString text(const char* key) { return app::widgets::localizedString(QString::fromLatin1(key)); }

    std::filesystem::path m_data;
    platform::NotificationCenter m_reports;
    std::shared_ptr<app::placeholders::RunFigures> m_figures = std::make_shared<app::placeholders::RunFigures>();
    app::run::CalibrationProcessViewController* m_screen = nullptr;

    std::int32_t instrument = 1;
    bool internalPattern = false;
    bool inProgress = false;
    bool connected = true;
    bool referenceInstalls = true;
    int startCode = 0;
    int selectCode = 0;
    std::vector<std::string> calls;
    std::vector<AlgorithmInput> inputs;
    std::vector<std::string> autoRunErrors;
    std::vector<std::int32_t> trays;
};

}  // namespace run_test

// The suite's name for CTest: Screens.RunFrame...
using Screens = run_test::RunFrameTest;
