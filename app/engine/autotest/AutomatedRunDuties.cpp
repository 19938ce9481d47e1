/*
 * Carries a served request from the calibration result to the final reply. calibrationResultShown
 * saves the figures, takes a picture and opens the validation after a pause; validationResultShown
 * takes its picture, then saves, replies and closes the screen. The hub's served-request flag
 * links the steps: both handlers do nothing while it is down and read it again after the pause,
 * since the request may have ended meanwhile. Deferred work goes through `later`, which drops a
 * task once this object is gone.
 */
#include "autotest/AutomatedRunDuties.h"

#include <chrono>
#include <cstddef>

#include "autotest/AutoRunMessages.h"
#include "autotest/AutoTestCapture.h"
#include "autotest/AutoTestCompleteCalibrationData.h"
#include "autotest/AutoTestProtocol.h"
#include "platform/Logger.h"
#include "platform/NumericConversion.h"
#include "platform/qt/DistributedNotifications.h"
#include "shell/hub/UIManager.h"
#include "tintor/ResultRecords.h"

namespace app::autotest {
namespace {

using namespace std::chrono_literals;

constexpr auto kResultPause = 1s;
// Tells the hub where the validation was opened from; AutoTestRequests passes 1 for the main view.
constexpr std::int32_t kValidationFromCalibrationResult = 2;

// Positions of the figures in the engine's "CalibrationResult" array.
constexpr std::size_t kBrightness = 1;
constexpr std::size_t kBrightnessDeviation = 2;
constexpr std::size_t kColorTemp = 5;
constexpr std::size_t kColorTempDeviation = 6;
constexpr std::size_t kGamma = 9;
constexpr std::size_t kGammaDeviation = 10;

// Cuts the fraction off, so 6499.9 becomes 6499; a value that truncateClamped gives no result for
// becomes 0.
std::int32_t truncated(double value) { return platform::truncateClamped<std::int32_t>(value).value_or(0); }

}  // namespace

std::optional<AutomatedRunFigures> automatedCalibrationFigures(const std::vector<double>& result) {
    // The highest index read is 10, so the array needs at least eleven entries.
    if (result.size() <= kGammaDeviation) return std::nullopt;
    // The delta E members are not named here and stay 0.
    return AutomatedRunFigures{
        .brightness = truncated(result[kBrightness]),
        .brightnessDeviation = static_cast<float>(result[kBrightnessDeviation]),
        .gamma = static_cast<float>(result[kGamma]),
        .gammaDeviation = static_cast<float>(result[kGammaDeviation]),
        .colorTemp = truncated(result[kColorTemp]),
        .colorTempDeviation = static_cast<float>(result[kColorTempDeviation]),
    };
}

AutomatedRunFigures automatedValidationFigures(const ValidationResultInfo& result) {
    return AutomatedRunFigures{
        .brightness = truncated(result.fResultBrightness),
        .brightnessDeviation = result.fBrightnessDeviation,
        .gamma = result.fResultGamma,
        .gammaDeviation = result.fGammaDeviation,
        .colorTemp = truncated(result.fResultColorTemp),
        .colorTempDeviation = result.fColorTempDeviation,
        .deltaE = result.fDeltaE,
        .deltaEWhitePoint = result.fWPDeltaE,
    };
}

// Removing the observer stops new commands. m_alive is released right after this body, which
// expires the weak pointer that a cancel already queued checks before it runs. The bus must
// outlive the watch.
CancelCommandWatch::~CancelCommandWatch() { m_distributed->removeObserver(m_observer); }

AutomatedRunDuties::AutomatedRunDuties(AutoTestProtocol& protocol,
                                       platform::qt::DistributedNotifications& distributed, PostAfter postToMainAfter,
                                       MainWindow mainWindow, std::filesystem::path captureFolder)
    : m_protocol(protocol),
      m_distributed(distributed),
      m_postToMainAfter(std::move(postToMainAfter)),
      m_mainWindow(std::move(mainWindow)),
      m_captureFolder(std::move(captureFolder)) {}

AutomatedRunDuties::~AutomatedRunDuties() = default;

bool AutomatedRunDuties::isServingRequest() const { return m_protocol.hub().readIsAutoAppRequest(); }

bool AutomatedRunDuties::reportRunError(const std::string& text) {
    if (!isServingRequest()) return false;
    m_protocol.endRequestWithError(text);
    return true;
}

// The screen takes the command as the cancel hot key: a run that measures is
// cancelled, and its cancel ends the request being served, without a reply.
std::unique_ptr<CancelCommandWatch> AutomatedRunDuties::watchCancelCommand(std::function<void()> cancel) {
    // Two lifetimes guard the callback: `watching` ends with the returned watch, m_alive with this
    // object.
    auto watching = std::make_shared<bool>(true);
    const auto observer = m_distributed.addObserver(
        kCancelCommand, [this, cancel = std::move(cancel), watch = std::weak_ptr<bool>(watching),
                                   alive = std::weak_ptr<bool>(m_alive)](const platform::Notification&) {
            if (alive.expired() || watch.expired()) return;
            LV_LOG("Automated cancel command");
            // Queued instead of run inside the bus's callback, because `cancel` may close the
            // screen and so destroy the watch that owns this observer. The watch is checked again
            // since it can go before the task runs.
            later(0s, [cancel, watch] {
                if (!watch.expired() && cancel) cancel();
            });
        });
    return std::make_unique<CancelCommandWatch>(m_distributed, observer, std::move(watching));
}

void AutomatedRunDuties::calibrationResultShown(const screens::RunFigures& figures, std::function<bool()> mayStartValidation) {
    if (!isServingRequest()) return;
    const auto result = automatedCalibrationFigures(figures.calibration);
    // Without figures there is nothing to save, so the request ends here and no validation
    // follows.
    if (!result) {
        m_protocol.endRequestWithError("The calibration sent no result");
        return;
    }
    m_protocol.saveCalibrationResultDataForAutoRun(result->brightness, result->brightnessDeviation, result->gamma,
                                                   result->gammaDeviation, result->colorTemp,
                                                   result->colorTempDeviation);
    // After the screen is in the window.
    later(0s, [this] { capture(kCalibrationCapturePrefix); });
    // Queued 1 s after the picture's 0 s, so the result screen can be captured before the
    // validation replaces it.
    later(kResultPause, [this, mayStartValidation = std::move(mayStartValidation)] {
        // A cancel or an error during the pause may have ended the request.
        if (!isServingRequest()) return;
        // An empty check counts as a yes.
        if (mayStartValidation && !mayStartValidation()) return;
        m_protocol.endRequestIfRunScreenRefused();
        m_protocol.hub().launchValidationProcessViewController(kValidationFromCalibrationResult);
    });
}

void AutomatedRunDuties::validationResultShown() {
    if (!isServingRequest()) return;
    const std::shared_ptr<const ValidationResultInfo> held = m_protocol.hub().m_ptrObjValidationResult();
    // Copied out now, so the reply carries the figures of the screen just shown even if the hub's
    // record is replaced during the pause.
    const std::optional<AutomatedRunFigures> result =
        held ? std::optional(automatedValidationFigures(*held)) : std::nullopt;
    later(0s, [this] { capture(kValidationCapturePrefix); });
    later(kResultPause, [this, result] {
        UIManager& hub = m_protocol.hub();
        if (!hub.readIsAutoAppRequest()) return;
        // A missing record is reported only here, after the pause, so the screen is still
        // pictured.
        if (!result) {
            m_protocol.endRequestWithError("The validation sent no result");
            return;
        }
        m_protocol.saveValidationResultDataForAutoRun(result->brightness, result->brightnessDeviation, result->gamma,
                                                      result->gammaDeviation, result->colorTemp,
                                                      result->colorTempDeviation, result->deltaE,
                                                      result->deltaEWhitePoint);
        // The flag goes down before the reply, so a program that answers it at once with a new
        // command is not refused as already served.
        hub.updateIsAutoAppRequest(false);
        m_protocol.postAutoRunCompleteNotification();
        hub.closeValidationResultUI();
    });
}

void AutomatedRunDuties::capture(const char* prefix) {
    captureWindowForAutoTest(m_mainWindow ? m_mainWindow() : nullptr,
                                       captureName(prefix, tabNumber()), m_captureFolder);
}

// The tasks hold a bare `this`; the weak pointer keeps them from running after the destructor.
// Without a poster the task is dropped.
void AutomatedRunDuties::later(platform::Clock::Duration delay, std::function<void()> task) {
    if (!m_postToMainAfter) return;
    m_postToMainAfter(delay, [alive = std::weak_ptr<bool>(m_alive), task = std::move(task)] {
        if (!alive.expired()) task();
    });
}

std::int32_t AutomatedRunDuties::tabNumber() const {
    const auto record = m_protocol.hub().readAutoRunResultDictionary();
    // With no record held, the picture is named with tab 0.
    return record ? record->tabNumber : 0;
}

}  // namespace app::autotest
