#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Clock.h"
#include "screens/data/RunFigures.h"

class QWidget;
struct ValidationResultInfo;

namespace platform::qt {
class DistributedNotifications;
}

namespace app::autotest {

class AutoTestProtocol;

// The figures a result screen hands to the automated test: the calibration's
// read from the engine's result array as the run screens keep it, the
// validation's from the decoded record. The delta E figures are the validation's only.
struct AutomatedRunFigures {
    std::int32_t brightness = 0;  // truncated toward zero
    float brightnessDeviation = 0.0F;
    float gamma = 0.0F;
    float gammaDeviation = 0.0F;
    std::int32_t colorTemp = 0;  // truncated toward zero
    float colorTempDeviation = 0.0F;
    float deltaE = 0.0F;
    float deltaEWhitePoint = 0.0F;
};
// Nothing when the array is too short to hold a result.
std::optional<AutomatedRunFigures> automatedCalibrationFigures(const std::vector<double>& result);
AutomatedRunFigures automatedValidationFigures(const ValidationResultInfo& result);

// Ends the cancel-command observation when destroyed; a cancel not yet run then never runs.
class CancelCommandWatch {
public:
    CancelCommandWatch(platform::qt::DistributedNotifications& distributed, std::uint64_t observer,
                       std::shared_ptr<bool> alive)
        : m_distributed(&distributed), m_observer(observer), m_alive(std::move(alive)) {}
    ~CancelCommandWatch();
    CancelCommandWatch(const CancelCommandWatch&) = delete;
    CancelCommandWatch& operator=(const CancelCommandWatch&) = delete;

private:
    platform::qt::DistributedNotifications* m_distributed;
    std::uint64_t m_observer;
    std::shared_ptr<bool> m_alive;
};

// What the run and result screens do for an outside automated test: a run
// error ends the request with its text, the cancel command cancels the open
// run, the calibration result is saved, pictured and followed by the
// validation, and the validation result is pictured, saved and sent back.
// Main thread only; the screens call it and it outlives them.
class AutomatedRunDuties {
public:
    // Runs a task on the main thread after a delay on the platform clock.
    using PostAfter = std::function<void(platform::Clock::Duration, std::function<void()>)>;
    // The main window, for its pictures; null while there is none.
    using MainWindow = std::function<QWidget*()>;

    AutomatedRunDuties(AutoTestProtocol& protocol, platform::qt::DistributedNotifications& distributed,
                       PostAfter postToMainAfter, MainWindow mainWindow,
                       std::filesystem::path captureFolder = {});
    ~AutomatedRunDuties();
    AutomatedRunDuties(const AutomatedRunDuties&) = delete;
    AutomatedRunDuties& operator=(const AutomatedRunDuties&) = delete;

    bool isServingRequest() const;

    // Run screens, on an error: while a request is served, clears its flag and
    // replies with the text. True when it did; the screen then cancels its run
    // instead of showing the pop-up.
    bool reportRunError(const std::string& text);

    // Run screens: `cancel` (the screen's cancel hot key) runs after each
    // "AUTO_RUN_CANCEL_CALIBRATION_COMMAND_NOTIFICATION" (as a task of the main
    // thread, so it may close the screen) while the watch lives. The screen's
    // cancel ends a request being served, without a reply.
    std::unique_ptr<CancelCommandWatch> watchCancelCommand(std::function<void()> cancel);

    // Result screens, once shown. They do nothing unless a request is served.
    // The validation follows only while the request is still served and
    // `mayStartValidation` (the result screen's instrument check) answers YES.
    // The validation's figures are those of the result record the hub holds.
    void calibrationResultShown(const screens::RunFigures& figures, std::function<bool()> mayStartValidation = {});
    void validationResultShown();

private:
    void capture(const char* prefix);
    void later(platform::Clock::Duration delay, std::function<void()> task);
    std::int32_t tabNumber() const;

    AutoTestProtocol& m_protocol;
    platform::qt::DistributedNotifications& m_distributed;
    PostAfter m_postToMainAfter;
    MainWindow m_mainWindow;
    std::filesystem::path m_captureFolder;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace app::autotest
