/*
 * Carries an automated request through its calibration and validation, doing nothing at a result
 * screen when no request is being served. The hub's request flag is the shared state: the result
 * handlers read it first, and a cancel or a finished validation clears it. A calibration result is
 * saved, captured and followed after a pause by the validation; a validation result is captured,
 * then saved and answered after the same pause. Deferred steps go through one posting helper that
 * drops them once this object is gone.
 */
#include "screens/placeholders/AutomatedRunDuties.h"

#include <algorithm>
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

namespace app::placeholders {
namespace {

using namespace std::chrono_literals;

// Time between a result being shown and the next step, which leaves room for the capture posted
// with no delay to run first.
constexpr auto kResultPause = 1s;
constexpr std::int32_t kValidationFromCalibrationResult = 2;

// Positions of the figures in one of the engine's result arrays.
struct ResultPositions {
    std::size_t brightness;
    std::size_t brightnessDeviation;
    std::size_t colorTemp;
    std::size_t colorTempDeviation;
    std::size_t gamma;
    std::size_t gammaDeviation;
    // Empty where the result array has no such figure; it is then reported as 0.
    std::optional<std::size_t> deltaE;
    std::optional<std::size_t> deltaEWhitePoint;
};

// "CalibrationResult" and "ValidationResult".
constexpr ResultPositions kCalibrationPositions{1, 2, 5, 6, 9, 10, std::nullopt, std::nullopt};
// Gamma sits further along than in a calibration result, 14 instead of 9, so the two tables can't
// be swapped.
constexpr ResultPositions kValidationPositions{1, 2, 5, 6, 14, 15, 25, 28};

// Drops the fraction, so 119.8 becomes 119, and gives 0 when the conversion yields no value.
std::int32_t truncated(double value) { return platform::truncateClamped<std::int32_t>(value).value_or(0); }

// Gives no figures at all when the array is too short, so a partial result is never reported as a
// complete one.
std::optional<AutomatedRunFigures> figuresAt(const std::vector<double>& result, const ResultPositions& at) {
    // The highest position decides the length needed; the positions left out here are below
    // gammaDeviation in both tables. A calibration gives max(10, 0, 0) = 10 and needs 11 entries;
    // a validation gives max(15, 25, 28) = 28 and needs 29.
    const std::size_t last = std::max({at.gammaDeviation, at.deltaE.value_or(0), at.deltaEWhitePoint.value_or(0)});
    if (result.size() <= last) return std::nullopt;
    const auto single = [&result](std::optional<std::size_t> index) {
        return index ? static_cast<float>(result[*index]) : 0.0F;
    };
    return AutomatedRunFigures{
        .brightness = truncated(result[at.brightness]),
        .brightnessDeviation = single(at.brightnessDeviation),
        .gamma = single(at.gamma),
        .gammaDeviation = single(at.gammaDeviation),
        .colorTemp = truncated(result[at.colorTemp]),
        .colorTempDeviation = single(at.colorTempDeviation),
        .deltaE = single(at.deltaE),
        .deltaEWhitePoint = single(at.deltaEWhitePoint),
    };
}

}  // namespace

std::optional<AutomatedRunFigures> automatedCalibrationFigures(const std::vector<double>& result) {
    return figuresAt(result, kCalibrationPositions);
}

std::optional<AutomatedRunFigures> automatedValidationFigures(const std::vector<double>& result) {
    return figuresAt(result, kValidationPositions);
}

// The notification object must outlive the watch, since the observer is removed from it here. The
// flag the watch holds expires with it, which also stops a cancel that is already posted but has
// not run.
CancelCommandWatch::~CancelCommandWatch() { m_distributed->removeObserver(m_observer); }

AutomatedRunDuties::AutomatedRunDuties(autotest::AutoTestProtocol& protocol,
                                       platform::qt::DistributedNotifications& distributed, PostAfter postToMainAfter,
                                       MainWindow mainWindow, std::filesystem::path captureFolder)
    : m_protocol(protocol),
      m_distributed(distributed),
      m_postToMainAfter(std::move(postToMainAfter)),
      m_mainWindow(std::move(mainWindow)),
      m_captureFolder(std::move(captureFolder)) {}

AutomatedRunDuties::~AutomatedRunDuties() = default;

bool AutomatedRunDuties::isServingRequest() const { return m_protocol.hub().readIsAutoAppRequest(); }

// True means the request was ended with this error; false means no request is being served and the
// text went nowhere, so the caller still has to deal with it.
bool AutomatedRunDuties::reportRunError(const std::string& text) {
    if (!isServingRequest()) return false;
    m_protocol.endRequestWithError(text);
    return true;
}

// A cancelled request gets no reply, as the cancel hot key's; its flag is
// cleared so that the next request is served.
std::unique_ptr<CancelCommandWatch> AutomatedRunDuties::watchCancelCommand(std::function<void()> cancel) {
    // The watch returned below becomes the sole owner of this flag; the callbacks hold weak
    // references, so they can tell when the watch has been destroyed.
    auto watching = std::make_shared<bool>(true);
    const auto observer = m_distributed.addObserver(
        autotest::kCancelCommand, [this, cancel = std::move(cancel), watch = std::weak_ptr<bool>(watching),
                                   alive = std::weak_ptr<bool>(m_alive)](const platform::Notification&) {
            // Must come before any use of this object, which may have been destroyed while the
            // watch still exists.
            if (alive.expired() || watch.expired()) return;
            if (isServingRequest()) {
                LV_LOG("Automated request cancelled");
                m_protocol.hub().updateIsAutoAppRequest(false);
            }
            // Runs after the notification handler has returned, and even when no request was being
            // served, so the command also stops a run whose flag is already clear. The watch is
            // tested again because it may be destroyed in between.
            later(0s, [cancel, watch] {
                if (!watch.expired() && cancel) cancel();
            });
        });
    return std::make_unique<CancelCommandWatch>(m_distributed, observer, std::move(watching));
}

void AutomatedRunDuties::calibrationResultShown(const RunFigures& figures) {
    if (!isServingRequest()) return;
    const auto result = automatedCalibrationFigures(figures.calibration);
    if (!result) {
        m_protocol.endRequestWithError("The calibration sent no result");
        return;
    }
    m_protocol.saveCalibrationResultDataForAutoRun(result->brightness, result->brightnessDeviation, result->gamma,
                                                   result->gammaDeviation, result->colorTemp,
                                                   result->colorTempDeviation);
    // After the screen is in the window.
    later(0s, [this] { capture(autotest::kCalibrationCapturePrefix); });
    // The validation starts from the calibration's result screen, so the capture has to be posted
    // ahead of this step.
    later(kResultPause, [this] {
        m_protocol.endRequestIfRunScreenRefused();
        m_protocol.hub().launchValidationProcessViewController(kValidationFromCalibrationResult);
    });
}

void AutomatedRunDuties::validationResultShown(const RunFigures& figures) {
    if (!isServingRequest()) return;
    // Worked out now and copied into the delayed step, because the figures passed in are a
    // reference that may not last through the pause.
    const auto result = automatedValidationFigures(figures.validation);
    later(0s, [this] { capture(autotest::kValidationCapturePrefix); });
    later(kResultPause, [this, result] {
        UIManager& hub = m_protocol.hub();
        // A cancel during the pause clears the flag, and the request must then get neither a
        // result nor an error.
        if (!hub.readIsAutoAppRequest()) return;
        if (!result) {
            m_protocol.endRequestWithError("The validation sent no result");
            return;
        }
        m_protocol.saveValidationResultDataForAutoRun(result->brightness, result->brightnessDeviation, result->gamma,
                                                      result->gammaDeviation, result->colorTemp,
                                                      result->colorTempDeviation, result->deltaE,
                                                      result->deltaEWhitePoint);
        // The order matters: the figures are saved before completion is announced, and the flag is
        // cleared first so that a listener already finds no request being served.
        hub.updateIsAutoAppRequest(false);
        m_protocol.postAutoRunCompleteNotification();
        hub.closeValidationResultUI();
    });
}

void AutomatedRunDuties::capture(const char* prefix) {
    autotest::captureWindowForAutoTest(m_mainWindow ? m_mainWindow() : nullptr,
                                       autotest::captureName(prefix, tabNumber()), m_captureFolder);
}

// With no posting function the task is dropped, not run at once. The weak reference lets tasks
// capture this object freely, as they are skipped after its destruction.
void AutomatedRunDuties::later(platform::Clock::Duration delay, std::function<void()> task) {
    if (!m_postToMainAfter) return;
    m_postToMainAfter(delay, [alive = std::weak_ptr<bool>(m_alive), task = std::move(task)] {
        if (!alive.expired()) task();
    });
}

// Falls back to 0 when there is no result record, so a capture still gets a name.
std::int32_t AutomatedRunDuties::tabNumber() const {
    const auto record = m_protocol.hub().readAutoRunResultDictionary();
    return record ? record->tabNumber : 0;
}

}  // namespace app::placeholders
