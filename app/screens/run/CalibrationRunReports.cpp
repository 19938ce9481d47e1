// The calibration run screen's observers: the engine's reports (statuses,
// patches, results), the instrument list, the rotary disk and the hot keys.
#include <cmath>

#include <QLabel>

#include "platform/Logger.h"
#include "platform/qt/DistributedNotifications.h"
#include "autotest/AutomatedRunDuties.h"
#include "screens/run/CalibrationProcessViewController.h"
#include "screens/run/RunReportHelpers.h"
#include "screens/run/RunPictures.h"
#include "screens/run/RunStepTable.h"
#include "shell/hub/UIManager.h"
#include "tintor/StatusCodes.h"
#include "widgets/CalibrationProcessView.h"
#include "widgets/KestAttributedTextField.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestProgressBar.h"
#include "widgets/Localiser.h"

namespace app::run {

// Turns reports from the engine, the instrument and the hot keys into changes of the run screen
// and its state. Registrations go through observeReports, which records them in m_observations so
// that removeObservers can undo them. The patch handlers set the patch view's state and colour,
// and the disk handler decides whether Next can be pressed while the instrument is being prepared.
// A result is kept and handed to m_completion only while m_engineStillRuns is true; endRun clears
// that flag, and results that come later are ignored.
void CalibrationProcessViewController::addObservers() {
    platform::log::plain("Calibration run: observing the engine's reports");
    using Self = CalibrationProcessViewController;
    observeReports(m_context.reports, "AlgoCalibrationPatchForPanelFreq", &Self::showPanelFreqPositionPatch);
    observeReports(m_context.reports, "AlgoCalibrationPatch", &Self::updateColorPatch);
    observeReports(m_context.reports, "AlgoCalibratorPosition", &Self::showCalibratorPositionPatch);
    observeReports(m_context.reports, "AlgoStatus", &Self::updateAlgoStatus);
    observeReports(m_context.reports, "AlgoCalibrationResult", &Self::receivedCalibrationResult);
    // This handler and the hot key's take no notification, so a lambda drops it to fit the
    // (screen, report) call that observeReports makes.
    observeReports(m_context.local, "CalibratorListUpdated",
                   [](Self& self, const platform::Notification&) { self.updateCalibratorListPopUp(); });
    observeReports(m_context.local, "CANCEL_CALIBRATION_HOT_KEY_PRESSED",
                   [](Self& self, const platform::Notification&) { self.handleCancelHotKeyPressed(); });
    // The rotary disk's events come on the instrument's thread.
    observeReports(m_context.local, "CalibratorPositionEvent", &Self::updateCalibrationProcessSubState);
    // The automated test's cancel command acts as the hot key.
    if (m_context.duties != nullptr) {
        // The callback holds a bare this, so the watch must not outlive the screen;
        // removeObservers resets it together with the observations.
        m_cancelWatch = m_context.duties->watchCancelCommand([this] { handleCancelHotKeyPressed(); });
    }
}

// Observations are spread over two centres, m_context.reports and m_context.local, so each id is
// removed at the centre stored beside it. Clearing the list leaves a second call nothing to
// remove.
void CalibrationProcessViewController::removeObservers() {
    for (const Observation& observation : m_observations) observation.center->removeObserver(observation.id);
    m_observations.clear();
    m_cancelWatch.reset();
}

// The centre is kept by address next to the observer's id, so it has to live until removeObservers
// has run.
void CalibrationProcessViewController::observeReports(platform::NotificationCenter& center, const char* name,
                                                      ReportHandler handler) {
    // Reports are posted on the engine's thread; the screen takes them on the main thread while it lives.
    m_observations.push_back({&center, observeOnMainThread(center, name, m_context.dispatcher, m_alive,
                                                           [this, handler](const platform::Notification& report) {
                                                               handler(*this, report);
                                                           })});
}

// A report without a readable colour changes nothing: the progress bar and the last patch stay as
// they were.
void CalibrationProcessViewController::updateColorPatch(const platform::Notification& notification) {
    const std::optional<QColor> colour = patchColourOf(notification, false);
    if (!colour) {
        platform::log::plain("Calibration run: no colour information received with a measurement patch");
        return;
    }
    (isInternalPatternMonitor() ? m_view->compactProgressBar : m_view->progressBar)->show();
    widgets::CalibrationProcessView& patch = *m_view->patchView;
    // State and colour are both set before the single repaint, so the new colour is not drawn
    // under the previous state.
    patch.setM_eCalibrationState(kSubStateMeasuring);
    patch.setM_cViewFillColor(*colour);
    patch.repaint();
}

// Hides the tabs, the target panel, the info text and the buttons around the patch, or brings them
// back when black is false.
void CalibrationProcessViewController::blackOut(bool black) {
    m_view->tabView->setVisible(!black);
    QWidget* target = m_view->targetPanelNormal;
    // The port is optional; without it the normal target panel is the one switched.
    if (m_context.ports.isPictureModeMonitor && m_context.ports.isPictureModeMonitor()) {
        target = m_view->targetPanelPictureMode;
    }
    target->setVisible(!black);
    m_view->info->setVisible(!black);
    // A button returns only if its row has height. With black false and a row height of 0 this
    // still calls setVisible(false), so a row taken out of the wizard does not reappear with the
    // rest.
    m_view->button(RunWizardView::kNextRow)->setVisible(!black && m_view->rowHeight(RunWizardView::kNextRow) > 0);
    m_view->button(RunWizardView::kBackRow)->setVisible(!black && m_view->rowHeight(RunWizardView::kBackRow) > 0);
    for (BackdropView* backdrop : m_view->backdrops) backdrop->setBackdrop(black ? QBrush(Qt::black) : bodyPattern());
}

void CalibrationProcessViewController::showPanelFreqPositionPatch(const platform::Notification& notification) {
    // The surroundings go black before the colour is read, so they do so even for a report without
    // one. showCalibratorPositionPatch brings them back.
    blackOut(true);
    const std::optional<QColor> colour = patchColourOf(notification, false);
    if (!colour) {
        platform::log::plain("Calibration run: no colour information received with a panel-frequency patch");
        return;
    }
    (isInternalPatternMonitor() ? m_view->compactProgressBar : m_view->progressBar)->show();
    m_view->patchView->setM_eCalibrationState(kSubStateCalibratorPlaced);
    m_view->patchView->setM_cViewFillColor(*colour);
    m_view->patchView->repaint();
}

void CalibrationProcessViewController::showCalibratorPositionPatch(const platform::Notification& notification) {
    // Undoes the blackout of a panel-frequency patch first, so the wizard is visible again whether
    // or not this report has a colour.
    blackOut(false);
    const std::optional<QColor> colour = patchColourOf(notification, true);
    if (!colour) {
        platform::log::plain("Calibration run: no colour information received with a sensor-position patch");
        return;
    }
    m_view->patchView->setM_eCalibrationState(kSubStateCalibratorPlaced);
    m_view->patchView->setM_cViewFillColor(*colour);
    m_view->patchView->repaint();
    // Only the built-in sensor gets the placement picture here; with other instruments the picture
    // is left as it is.
    if (selectedType() == instrument::kBuiltInSensor) {
        setPicture(QStringLiteral("Calibration_bg.png"));
        m_view->picture->show();
    }
}

void CalibrationProcessViewController::updateCalibratorListPopUp() {
    // Only a lost instrument matters: the method returns if one is still connected, or if no port
    // can tell.
    if (!m_context.ports.isCalibratorConnected || m_context.ports.isCalibratorConnected()) return;
    // With no run in progress the screen closes. During a run the error appears only if the
    // monitor's USB is reported as plugged in; otherwise nothing happens here.
    if (!isCalibrationInProgress()) {
        closeCalibrationView(false);
    } else if (m_context.ports.isMonitorUSBPluggedIn && m_context.ports.isMonitorUSBPluggedIn()) {
        platform::log::plain("Calibration run: the instrument was unplugged during the run");
        showErrorPopUp(widgets::localizedString(QStringLiteral("T_COMMUNICATION_ERROR_WITH_METER")));
    }
}

void CalibrationProcessViewController::updateCalibrationProcessSubState(const platform::Notification& notification) {
    const std::optional<std::int32_t> position = diskPositionOf(notification);
    if (!position) return;
    // The position is stored in every sub-state, but Next follows it only in
    // kSubStatePrepareCalibrator, because other steps set that button by their own rules.
    m_diskState = *position;
    if (m_subState != kSubStatePrepareCalibrator) return;
    m_view->button(RunWizardView::kNextRow)->setMbIsEnabled(diskPositionEnablesNext(m_diskState));
}

void CalibrationProcessViewController::receivedCalibrationResult(const platform::Notification& notification) {
    const auto found = notification.userInfo.find("CalibrationResult");
    // Three cases are dropped without a log line: no result in the report, a result that is not an
    // array, and a run that has already ended.
    if (found == notification.userInfo.end() || !found->second.isArray() || !m_engineStillRuns) return;
    std::vector<double> values;
    // One value is pushed per element, with 0.0 as the fallback, so the copy keeps the length and
    // order of the report's array.
    for (const platform::Value& value : found->second.toArray()) values.push_back(value.toReal(0.0));
    // The run completes on its success status, which follows the result.
    if (m_context.figures) m_context.figures->calibration = std::move(values);
    m_completion->receivedCalibrationResult(notification.userInfo, m_calibrationMode);
}

void CalibrationProcessViewController::endRun() {
    // Cleared first, since updateAlgoStatus, receivedCalibrationResult and the sensor-check
    // deadline all test it. The display's profile is not restored here; a caller that needs that
    // does it itself, as onPositionRejected does.
    m_engineStillRuns = false;
    m_hotKeyHintShown = false;
    invalidateAllCalibrationTimers();
    if (m_context.ports.updateCalibrationProgressStatus) m_context.ports.updateCalibrationProgressStatus(false);
}

}  // namespace app::run
