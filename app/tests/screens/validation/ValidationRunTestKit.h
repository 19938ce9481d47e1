#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>

#include "RunReportKit.h"
#include "WindowTestKit.h"
#include "platform/NotificationCenter.h"
#include "screens/run/RunStepTable.h"
#include "screens/validation/ValidationProcessViewController.h"
#include "shell/hub/HubTypes.h"
#include "shell/hub/UIManager.h"
#include "widgets/Localiser.h"

namespace validation_test {

// A stored 1D LUT calibration record of a picture mode.
inline app::records::profileData storedRecord(std::int32_t pictureMode) {
    app::records::profileData record;
    CalibrationResultInfo& result = record.stCalibrationResult;
    result.iTargetBrightness = 160;
    result.iTargetColorTemp = 6500;
    result.fTargetGamma = 2.2F;
    result.stPrimaries = {0.64, 0.33, 0.30, 0.60, 0.15, 0.06};
    result.fWhitePointX = 0.3127F;
    result.fWhitePointY = 0.329F;
    record.calibrationMode = app::records::kRecordModeStandard;
    record.targetColorGamut = 3;
    record.pictureMode = pictureMode;
    return record;
}

// The validation run screen on a scripted facade and record store, in the
// main window of fake screens; the engine's reports are posted from another thread.
class ValidationRunTest : public window_test::WindowTest,
                          public app::window::IRunScreenDelegate,
                          public screen_test::RunReportKit {
public:
    using screen_test::RunReportKit::settle;

    void closeCalibrationProcessViewControllerCallBack(bool) override {}
    void closeValidationProcessViewController(bool displayChange) override { closes.push_back(displayChange); }

    // The window hands a closing with the display-change flag to the display-change handling.
    app::window::WindowPorts ports() override {
        app::window::WindowPorts ports = WindowTest::ports();
        ports.onDisplayChangeEvent = [this](std::int32_t type) { displayChangeEvents.push_back(type); };
        return ports;
    }

    app::validation::ValidationScreenPorts screenPorts() {
        app::validation::ValidationScreenPorts ports;
        app::run::RunScreenPorts& run = ports.run;
        run.selectedCalibratorType = [this] { return instrument; };
        run.isInternalPatternMonitor = [this] { return internalPattern; };
        run.isPictureModeMonitor = [this] { return pictureModeMonitor; };
        run.isCalibrationInProgress = [this] { return inProgress; };
        run.updateCalibrationProgressStatus = [this](bool on) {
            inProgress = on;
            calls.push_back(on ? "in progress" : "not in progress");
        };
        run.isCalibratorConnected = [this] { return calibratorAttached; };
        run.unInitCalibrator = [this] {
            calls.push_back("uninit");
            return 0;
        };
        run.setActiveCalibrator = [this](std::int32_t type, bool) {
            calls.push_back("select " + std::to_string(type));
            return 0;
        };
        run.moveSensor = [this](std::int32_t position) {
            calls.push_back("sensor " + std::to_string(position));
            return 0;
        };
        run.enableTrayMenu = [this](std::int32_t state) { trays.push_back(state); };
        // Initialize and Next go through the instrument preparation, logging into the same calls.
        app::prep::PreparationPorts& prep = run.preparation;
        prep.selectedCalibratorType = run.selectedCalibratorType;
        run.correction.currentModelName = [this] { return modelName; };
        prep.isCalibratorConnected = run.isCalibratorConnected;
        prep.unInitCalibrator = run.unInitCalibrator;
        prep.moveSensor = run.moveSensor;
        prep.setActiveCalibrator = [this](std::int32_t type, std::optional<std::int32_t>) {
            calls.push_back("select " + std::to_string(type));
            return selectCode;
        };
        prep.diffuserPosition = [this](std::uint16_t& position) {
            position = diffuser;
            return 0;
        };
        // Runs on the preparation's worker thread.
        prep.calibrateCalibrator = [this] {
            record("start-up calibration");
            return 0;
        };
        ports.monitorSerialNumber = [] { return std::string("LV-0001"); };
        ports.latestCalibrationMode = [](const std::string&) { return 9; };
        ports.calibrationRecord = [this](std::int32_t, std::int32_t pictureMode) {
            const auto found = storedRecords.find(pictureMode);
            return found == storedRecords.end() ? app::records::profileData{} : found->second;
        };
        ports.calibratedPictureModes = [this] {
            std::vector<std::int32_t> modes;
            for (const auto& [mode, record] : storedRecords) modes.push_back(mode);
            return modes;
        };
        ports.lastCalibratedRecord = [this](std::int32_t) {
            const auto found = storedRecords.find(lastCalibrated);
            if (found != storedRecords.end()) return found->second;
            return storedRecords.empty() ? app::records::profileData{} : storedRecords.rbegin()->second;
        };
        ports.validationType = [this] { return validationType; };
        ports.maximumValidationTime = [](std::int32_t method) {
            return std::string(method == 2 ? "00:30:00" : "00:10:00");
        };
        ports.startValidation = [this](const AlgorithmInput& input, std::int32_t method) {
            calls.push_back("start " + std::to_string(method));
            inputs.push_back(input);
            return startCode;
        };
        ports.stopValidation = [this] { calls.push_back("stop"); };
        // As the program's cancel, at once: the run ends and the window closes the screen.
        ports.cancelValidation = [this](bool closeWithResult, bool stopped) {
            calls.push_back("cancel");
            cancels.push_back({closeWithResult, stopped});
            inProgress = false;
            m_hub->closeValidationProcessViewController(closeWithResult);
        };
        ports.updatePercentageToMCC = [this](std::int32_t percent) { percents.push_back(percent); };
        ports.isForceChangePictureModeSupported = [this] { return forcedPictureModeChange; };
        ports.forceChangePictureMode = [this](std::int32_t mode) {
            calls.push_back("force picture mode");
            forcedPictureMode = mode;
        };
        ports.saveForMultiEDID = [this] { calls.push_back("keep for multi-EDID"); };
        ports.isEngineResetInProgress = [this] { return engineResetting; };
        ports.channels = channelPorts;
        return ports;
    }

    app::validation::ValidationProcessViewController& openScreen() {
        open();
        auto reply = [this](const std::string& message) {
            if (!automatedServing) return false;
            automatedErrors.push_back(message);
            return true;
        };
        app::validation::ValidationScreenPorts ports = screenPorts();
        if (adjustPorts) adjustPorts(ports);
        m_screen = std::make_unique<app::validation::ValidationProcessViewController>(
            app::validation::ValidationScreenContext{*m_hub, std::move(ports), m_reports, m_center, m_dispatcher, reply,
                                                     nullptr},
            *this);
        // The window's state while it shows the screen.
        m_hub->setCurrentUIState(eUIStateValidationRun);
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
        for (int i = 0; i < 4 && m_screen->isNextBusy(); ++i) wait(std::chrono::milliseconds(500));
        settle();
    }

    // An engine report, posted on another thread as the engine does.
    void report(const platform::Notification& notification) { postFromEngineThread(m_reports, notification); }

    void TearDown() override {
        m_screen.reset();
        WindowTest::TearDown();
    }

    platform::NotificationCenter m_reports;
    std::unique_ptr<app::validation::ValidationProcessViewController> m_screen;
    // Changes the scripted ports before the screen is made.
    std::function<void(app::validation::ValidationScreenPorts&)> adjustPorts;
    std::map<std::int32_t, app::records::profileData> storedRecords{{0, storedRecord(0)}};

    std::int32_t instrument = 1;
    std::string modelName;  // the monitor's model, as the engine names it
    std::int32_t validationType = 1;
    bool internalPattern = false;
    bool pictureModeMonitor = false;
    bool inProgress = false;
    bool calibratorAttached = true;  // the target's instrument is among the attached ones
    bool automatedServing = false;
    bool forcedPictureModeChange = false;
    bool engineResetting = false;
    std::int32_t forcedPictureMode = -1;
    std::int32_t lastCalibrated = -1;  // the record calibrated last; the greatest picture mode when none
    int startCode = 0;
    int selectCode = 0;          // the instrument's re-selection
    std::uint16_t diffuser = 2;  // the i1Display Pro's diffuser: moved away
    std::vector<std::string> calls;
    // A call from a worker thread goes into `calls` under the lock; while a
    // worker may still run, read them with recorded().
    void record(std::string call) {
        const std::lock_guard<std::mutex> lock(m_callsMutex);
        calls.push_back(std::move(call));
    }
    std::vector<std::string> recorded() const {
        const std::lock_guard<std::mutex> lock(m_callsMutex);
        return calls;
    }
    mutable std::mutex m_callsMutex;
    std::vector<AlgorithmInput> inputs;
    std::vector<std::int32_t> trays;
    std::vector<std::int32_t> percents;
    std::vector<bool> closes;
    std::vector<std::string> automatedErrors;
    // Each cancel's flags: the closing's flag, and whether the run had already stopped.
    struct CancelFlags {
        bool closeWithResult;
        bool stopped;
        bool operator==(const CancelFlags&) const = default;
    };
    std::vector<CancelFlags> cancels;
    std::vector<std::int32_t> displayChangeEvents;
    app::prep::ChannelPanelPorts channelPorts;
};

}  // namespace validation_test

// The suite's name for CTest: Screens.ValidationRun... and Screens.ValidationHandover...
using Screens = validation_test::ValidationRunTest;
