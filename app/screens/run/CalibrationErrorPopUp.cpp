// The calibration run screen's error pop-up and its three paths: the
// automated-test program's run, a scheduled automatic calibration, the user.
#include "platform/Logger.h"
#include "autotest/AutomatedRunDuties.h"
#include "screens/run/CalibrationProcessViewController.h"
#include "screens/run/RunStepTable.h"
#include "shell/PreferenceManager.h"
#include "shell/hub/UIManager.h"
#include "shell/hub/UnansweredPopup.h"
#include "widgets/Localiser.h"

namespace app::run {
namespace {

std::int32_t failureCode(const QString& message) {
    using widgets::localizedString;
    if (message == localizedString(QStringLiteral("T_COMMUNICATION_ERROR_WITH_METER")) ||
        message == localizedString(QStringLiteral("T_DEVICE_NOT_ATTACHED_TO_SCREEN"))) {
        return kFailureInstrument;
    }
    if (message == localizedString(QStringLiteral("T_COMMUNICATION_ERROR_WITH_MONITOR"))) return kFailureMonitor;
    return 0;
}

}  // namespace

// A run in progress, or one this screen started that nothing has ended yet:
// the facade's flag may have been cleared by others meanwhile, and the screen
// must not stay on a run that is over with the reference profile on the display.
bool CalibrationProcessViewController::hasRunToEnd() const { return isCalibrationInProgress() || m_engineStillRuns; }

// Cancels the run in progress. One the engine ended by itself only needs the
// cancel's clean-up; one the engine still measures (instrument lost, no sensor
// check) is stopped, so no run thread is left behind.
void CalibrationProcessViewController::cancelRun() {
    const bool stopped = !m_engineStillRuns;
    m_engineStillRuns = false;
    m_hotKeyHintShown = false;
    // Last: the facade's cancel closes this screen.
    const auto cancel = m_context.ports.cancelCalibration;
    if (cancel) cancel(stopped);
}

void CalibrationProcessViewController::showErrorPopUp(const QString& message) {
    showErrorPopUp(message, AfterPopUp::kClosePath);
}

void CalibrationProcessViewController::showErrorPopUp(const QString& message, AfterPopUp after) {
    const std::int32_t type = selectedType();
    // An automated request being served ends with the error text instead of a pop-up.
    if (m_context.duties != nullptr && m_context.duties->reportRunError(message.toStdString())) {
        if (hasRunToEnd()) {
            cancelRun();
        } else if (after == AfterPopUp::kBackToPlacement) {
            backToPlacement();
        } else {
            if (reopensFirstStepAfterAutomatedError(type)) reInitializeUI();
            enableCalibrationNextAndPrevButtons();
        }
        return;
    }
    queue([this, message, type, after] {
        if (m_context.ports.enableTrayMenu) m_context.ports.enableTrayMenu(kTrayErrorShown);
        invalidateAllCalibrationTimers();
        updateButtonTrackingState(false);
        if (!isAutoCalibrationStarted()) {
            auto alive = std::weak_ptr<bool>(m_alive);
            m_popUpOpen = true;
            const std::uint64_t popUp = ++m_popUpsShown;
            // Over this screen, which covers the main window; the tray stays in its error state.
            // Its close path runs after the pop-up's own click has returned: it may close this screen.
            m_context.hub.showErrorDialog(message.toStdString(), m_view.get(),
                                          shell::completionTellingUnanswered(
                                              [this, alive, after](std::int32_t, std::int32_t) {
                                                  if (const auto live = alive.lock(); live && *live) {
                                                      queue([this, after] { onPopUpClosed(after); });
                                                  }
                                              },
                                              [this, alive, popUp] {
                                                  if (const auto live = alive.lock(); live && *live) {
                                                      queue([this, popUp] { onPopUpGoneUnanswered(popUp); });
                                                  }
                                              }));
            return;
        }
        // A scheduled automatic calibration: no pop-up; the failure is recorded.
        shell::PreferenceManager& preferences = m_context.preferences;
        preferences.loadUserPreferences();
        m_context.hub.updatePellWindowManuallyClosed(false);
        preferences.updatePellExitedBeforeAutoCalibrationState(false);
        preferences.saveUserPreference();
        // The failure record (code, target, time) for the next start.
        if (const std::int32_t code = failureCode(message); code != 0) {
            m_completion->saveCalibrationFailedErrorInUserPreference(code, m_calibrationMode);
        }
        if (type == instrument::kBuiltInSensor && m_context.ports.moveSensor) m_context.ports.moveSensor(1);
        if (hasRunToEnd()) handleCancelButtonClickEvent();
    });
}

// Another part closed or replaced this screen's pop-up: the screen follows its
// run again, and a success kept meanwhile completes once no pop-up is open.
void CalibrationProcessViewController::onPopUpGoneUnanswered(std::uint64_t popUp) {
    if (!m_popUpOpen || popUp != m_popUpsShown) return;
    platform::log::plain("Calibration run: the pop-up was closed without an answer");
    m_popUpOpen = false;
    if (!isErrorDialogOpen()) updateButtonTrackingState(true);
    if (m_successPending && m_engineStillRuns) keepSuccess();
}

void CalibrationProcessViewController::onPopUpClosed(AfterPopUp after) {
    m_popUpOpen = false;
    updateButtonTrackingState(true);
    // The engine finished while the pop-up was up: the monitor already holds the new tables.
    if (m_successPending && m_engineStillRuns) {
        platform::log::plain("Calibration run: the run succeeded while the pop-up was open");
        onRunSucceeded();
        return;
    }
    if (const std::shared_ptr<MainViewData> target = m_context.hub.readCurrentCalibrationData()) {
        target->bManualWhitePoint = false;
        m_context.hub.updateCurrentCalibrationData(target);
    }
    const std::int32_t type = selectedType();
    if (type == instrument::kBuiltInSensor && m_context.ports.moveSensor) m_context.ports.moveSensor(1);
    if (hasRunToEnd()) {
        cancelRun();
    } else if (after == AfterPopUp::kBackToPlacement) {
        // The instrument is still prepared: the user places the sensor again.
        backToPlacement();
    } else if (type == instrument::kK10) {
        if (m_context.ports.enableTrayMenu) m_context.ports.enableTrayMenu(kTrayIdle);
        removeCancelAnimation();
        closeCalibrationView(false);
    } else {
        if (reopensFirstStepAfterPopUp(type)) reInitializeUI();
        enableCalibrationNextAndPrevButtons();
    }
}

}  // namespace app::run
