// The validation run screen's observers: the engine's statuses, patches and
// result, the instrument's position events and the hot key; the position
// check, the progress, success and failure.
#include <algorithm>
#include <cmath>

#include <QLabel>

#include "platform/Logger.h"
#include "autotest/AutomatedRunDuties.h"
#include "screens/run/RunPictures.h"
#include "screens/run/RunReportHelpers.h"
#include "screens/run/RunStepIndicator.h"
#include "screens/run/RunStepTable.h"
#include "screens/run/RunTextColour.h"
#include "screens/validation/ValidationProcessViewController.h"
#include "screens/validation/ValidationResultDecoder.h"
#include "screens/validation/ValidationRunTables.h"
#include "shell/hub/UIManager.h"
#include "widgets/CalibrationProcessView.h"
#include "widgets/KestAttributedTextField.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestProgressBar.h"
#include "widgets/Localiser.h"

namespace app::validation {
namespace {

using run::RunWizardView;

}  // namespace

// Subscribes to two centres: the engine's reports come from one, the instrument events and the hot
// key from the other. Both position reports share one handler. Each call adds a new set of
// observations, so removeObservers has to run before this is called again, or reports would be
// handled twice.
void ValidationProcessViewController::addObservers() {
    using Self = ValidationProcessViewController;
    observe(m_context.reports, "AlgoStatus", &Self::updateAlgoStatus);
    observe(m_context.reports, "AlgoValidationPatch", &Self::showValidationPatch);
    observe(m_context.reports, "AlgoCalibratorPosition", &Self::showCalibratorPositionPatch);
    observe(m_context.reports, "AlgoCalibratorPositionValidate", &Self::showCalibratorPositionPatch);
    observe(m_context.reports, "AlgoCalibrationPatchForPanelFreq", &Self::showPanelFreqPositionPatch);
    observe(m_context.reports, "AlgoValidationResult", &Self::saveValidationResult);
    observe(m_context.local, "CalibratorPositionEvent", &Self::updateCalibrationProcessSubState);
    observe(m_context.local, "CalibratorListUpdated",
            [](Self& self, const platform::Notification&) { self.updateCalibratorListPopUp(); });
    observe(m_context.local, "CANCEL_CALIBRATION_HOT_KEY_PRESSED",
            [](Self& self, const platform::Notification&) { self.handleCancelHotKeyPressed(); });
    // The automated test's cancel command acts as the hot key.
    if (m_context.duties != nullptr) {
        // The callback holds a plain pointer to the screen, so the watch must not outlive it;
        // removeObservers releases it.
        m_cancelWatch = m_context.duties->watchCancelCommand([this] { handleCancelHotKeyPressed(); });
    }
}

void ValidationProcessViewController::removeObservers() {
    // An id is used with the centre that issued it, which is why each observation stores both.
    // Clearing the list makes a second call harmless.
    for (const Observation& observation : m_observations) observation.center->removeObserver(observation.id);
    m_observations.clear();
    m_cancelWatch.reset();
}

// Registers one handler and remembers it for removeObservers. The handler takes the screen as its
// first argument, so member functions and lambdas fit the same type.
void ValidationProcessViewController::observe(platform::NotificationCenter& center, const char* name,
                                              ReportHandler handler) {
    // Reports are posted on the engine's thread: the screen takes them on the main thread while it lives.
    m_observations.push_back({&center, run::observeOnMainThread(center, name, m_context.dispatcher, m_alive,
                                                                [this, handler](const platform::Notification& report) {
                                                                    handler(*this, report);
                                                                })});
}

void ValidationProcessViewController::updateAlgoStatus(const platform::Notification& notification) {
    // Statuses that arrive outside a run are dropped, as are reports without a numeric status
    // below.
    if (!isCalibrationInProgress()) return;
    const auto found = notification.userInfo.find("Status");
    if (found == notification.userInfo.end() || !found->second.isNumber()) return;
    const StatusReaction reaction = validationStatusReaction(found->second.toInteger(0));
    const QString message = reaction.popUpKey ? widgets::localizedString(QString::fromLatin1(reaction.popUpKey)) : QString();
    // Every action except kSucceeded returns from within the switch, so the code after it is the
    // success path alone.
    switch (reaction.action) {
    case StatusAction::kIgnore: return;
    case StatusAction::kStopTimers: invalidateTimers(); return;
    case StatusAction::kFailed: validationProcessFailed(); return;
    case StatusAction::kPositionConfirmed: validationPositionCheckSucceeded(); return;
    case StatusAction::kPositionFailed: validationPositionCheckFailed(); return;
    // The two pop-up cases differ only in whether the timers stop before or after the message is
    // shown.
    case StatusAction::kStopThenPopUp:
        invalidateTimers();
        showErrorPopUp(message);
        return;
    case StatusAction::kPopUpThenStop:
        showErrorPopUp(message);
        invalidateTimers();
        return;
    case StatusAction::kSucceeded: break;
    }
    // Success.
    const std::int32_t type = selectedType();
    // The sensor is moved only when the run used the built-in one. Ports are tested before each
    // call, here and below, so one that is not set is passed over.
    if (type == run::instrument::kBuiltInSensor && m_context.ports.run.moveSensor) m_context.ports.run.moveSensor(1);
    if (m_context.ports.stopValidation) m_context.ports.stopValidation();
    if (m_context.ports.run.updateCalibrationProgressStatus) m_context.ports.run.updateCalibrationProgressStatus(false);
    m_hotKeyHintShown = false;
    // A picture mode is changed back only on a monitor that has picture modes and supports a
    // forced change. Otherwise the run completes at once; with a forced change, completion waits
    // for handleOnSuccess or for the timeout set below.
    const bool forced = isPictureModeMonitor() && m_context.ports.isForceChangePictureModeSupported &&
                        m_context.ports.isForceChangePictureModeSupported();
    if (!forced) {
        HandleOnValidationSuccess();
        return;
    }
    if (m_context.ports.setPictureModeChangeOnValidationSuccess) {
        m_context.ports.setPictureModeChangeOnValidationSuccess(true);
    }
    if (m_context.ports.saveForMultiEDID) m_context.ports.saveForMultiEDID();
    const std::shared_ptr<MainViewData> last = m_context.hub.readLastCalibrationData();
    // Asks for the mode stored with the last calibration, or mode 0 when there is none.
    if (m_context.ports.forceChangePictureMode) m_context.ports.forceChangePictureMode(last ? last->PictureMode : 0);
    // A timeout still pending from an earlier success is cancelled, so only the new one can fire.
    if (m_forcePictureModeTimer) m_forcePictureModeTimer->cancel();
    // The animation appears only if the engine reset is still going on after two seconds, so a
    // quick change shows none.
    afterWait(kBusyAnimationSeconds * 1000, [this] {
        if (m_context.ports.isEngineResetInProgress && m_context.ports.isEngineResetInProgress() &&
            m_context.ports.showBusyAnimation) {
            m_context.ports.showBusyAnimation();
        }
    });
    // Limits the wait for the mode change to 30 seconds. The callback holds only a weak reference
    // to the alive flag, so it does nothing if it fires after the screen is gone.
    m_forcePictureModeTimer = m_context.dispatcher.postAfter(
        std::chrono::seconds(kForcedPictureModeSeconds), [this, alive = std::weak_ptr<bool>(m_alive)] {
            if (const auto live = alive.lock(); live && *live) onForcePictureModeTimeOut();
        });
}

void ValidationProcessViewController::HandleOnValidationSuccess() {
    // Recorded first, because onForcePictureModeTimeOut reads this flag to decide whether success
    // still has to be handled.
    b_IsHandleOnValidationSuccessCalled = true;
    // The pending timeout is cancelled here so that it cannot complete the same run a second time.
    if (m_forcePictureModeTimer) {
        m_forcePictureModeTimer->cancel();
        m_forcePictureModeTimer.reset();
    }
    if (m_context.ports.isEngineResetInProgress && m_context.ports.isEngineResetInProgress()) return;
    invalidateTimers();
    if (m_context.ports.run.enableTrayMenu) m_context.ports.run.enableTrayMenu(run::kTrayIdle);
    // The sub-state is set to completed before the result view is launched, so whatever the launch
    // calls finds the run finished.
    m_subState = run::kSubStateCompleted;
    if (m_context.ports.resetKestCalibrator) m_context.ports.resetKestCalibrator();
    m_context.hub.launchValidationResultUI();
}

// Completes the run when no success call came within the time limit; the flag keeps it from
// repeating one that did.
void ValidationProcessViewController::onForcePictureModeTimeOut() {
    if (m_forcePictureModeTimer) {
        m_forcePictureModeTimer->cancel();
        m_forcePictureModeTimer.reset();
    }
    if (!b_IsHandleOnValidationSuccessCalled) HandleOnValidationSuccess();
}

// Ends a failed run: the timers stop, a built-in sensor gets the same move as after success, and
// the tray menu returns to idle before the message is shown. Clearing the automated request stops
// an automated run from walking the wizard further.
void ValidationProcessViewController::validationProcessFailed() {
    invalidateTimers();
    if (selectedType() == run::instrument::kBuiltInSensor && m_context.ports.run.moveSensor) {
        m_context.ports.run.moveSensor(1);
    }
    if (m_context.ports.run.enableTrayMenu) m_context.ports.run.enableTrayMenu(run::kTrayIdle);
    showErrorPopUp(widgets::localizedString(QStringLiteral("T_VALIDATION_FAILED")));
    m_context.hub.updateIsAutoAppRequest(false);
}

// Takes the screen from the position check to the measurement. The sub-state goes through position
// confirmed, with its tick mark and pictures, and reaches measuring before the start signal is
// sent, so anything the signal triggers finds the measuring state.
void ValidationProcessViewController::validationPositionCheckSucceeded() {
    toggleValidationUI(false);
    invalidateTimers();
    // Progress must restart at zero because showValidationPatch computes each new value from the
    // previous one.
    m_cValidationProgressValue = 0.0F;
    m_subState = run::kSubStatePositionConfirmed;
    updateTickMark(kStepMeasurement);
    queue([this] { m_view->steps->setStagePicture(QStringLiteral("CheckStatuc.gif")); });
    widgets::CalibrationProcessView& patch = *m_view->patchView;
    patch.setM_eCalibrationState(run::kSubStatePositionConfirmed);
    // Monitors that draw their own patches show the text on the compact line, matching the layout
    // chosen at the top; the others use the normal one.
    QWidget* info = isInternalPatternMonitor() ? static_cast<QWidget*>(m_view->compactInfo) : m_view->info;
    static_cast<widgets::KestAttributedTextField*>(info)->setText(
        widgets::localizedString(QStringLiteral("T_VALIDATION_IN_PROGRESS")));
    run::setTextColour(*info, run::kInfoGrey);
    patch.setM_cBitmapImageRepObj(run::runPicture(QStringLiteral("Calibration_bg.png")));
    (isInternalPatternMonitor() ? m_view->compactProgressBar : m_view->progressBar)->updateProgressBar(0, 0);
    // Next and Back stay disabled while measuring; a failed position check enables them again.
    m_view->button(RunWizardView::kNextRow)->setMbIsEnabled(false);
    m_view->button(RunWizardView::kBackRow)->setMbIsEnabled(false);
    m_subState = run::kSubStateMeasuring;
    m_view->patchText->hide();
    startValidationProcessSignal();
    queue([this] { m_view->patchView->requestRedisplay(); });
}

// Lets the user place the instrument again and retry: the message turns red, the patch text
// returns, and Next and Back are enabled. The timers are stopped before the blinking starts, since
// the other order could end the new blinking at once.
void ValidationProcessViewController::validationPositionCheckFailed() {
    invalidateTimers();
    m_subState = run::kSubStateCalibratorError;
    widgets::CalibrationProcessView& patch = *m_view->patchView;
    patch.setM_eCalibrationState(run::kSubStateCalibratorError);
    setInfoText(widgets::localizedString(QStringLiteral("T_DEVICE_NOT_ATTACHED_TO_SCREEN")));
    run::setTextColour(*m_view->info, Qt::red);
    m_view->patchText->show();
    m_view->button(RunWizardView::kNextRow)->setMbIsEnabled(true);
    m_view->button(RunWizardView::kBackRow)->setMbIsEnabled(true);
    startBlinking();
    queue([this] { m_view->patchView->requestRedisplay(); });
    // A failed placement ends an automated run's control over the wizard.
    m_context.hub.updateIsAutoAppRequest(false);
}

// Shared by the two position handlers. The frame, the information line and the buttons change
// before the colour is examined, so a report without a usable colour still switches the
// surroundings and leaves only the patch as it was.
void ValidationProcessViewController::paintPatch(const platform::Notification& notification, bool blackFrame) {
    for (run::BackdropView* backdrop : m_view->backdrops) backdrop->setBackdrop(blackFrame ? QBrush(Qt::black) : run::bodyPattern());
    m_view->info->setVisible(!blackFrame);
    // A button returns only if its row has a height, so one in a row collapsed to zero stays
    // hidden with the normal frame too.
    m_view->button(RunWizardView::kNextRow)->setVisible(!blackFrame && m_view->rowHeight(RunWizardView::kNextRow) > 0);
    m_view->button(RunWizardView::kBackRow)->setVisible(!blackFrame && m_view->rowHeight(RunWizardView::kBackRow) > 0);
    const std::optional<QColor> colour = run::patchColourOf(notification, true);
    if (!colour) {
        platform::log::plain("Validation run: a patch without a usable colour was ignored");
        return;
    }
    m_view->patchView->setM_eCalibrationState(run::kSubStateCalibratorPlaced);
    m_view->patchView->setM_cViewFillColor(*colour);
    queue([this] { m_view->patchView->requestRedisplay(); });
    if (selectedType() == run::instrument::kBuiltInSensor) setPicture(QStringLiteral("Calibration_bg.png"));
}

// Keeps the normal backdrop, with the information line and buttons in view.
void ValidationProcessViewController::showCalibratorPositionPatch(const platform::Notification& notification) {
    paintPatch(notification, false);
}

// Paints the surroundings black and hides the information line and buttons, leaving the patch on a
// dark frame.
void ValidationProcessViewController::showPanelFreqPositionPatch(const platform::Notification& notification) {
    paintPatch(notification, true);
}

void ValidationProcessViewController::showValidationPatch(const platform::Notification& notification) {
    const auto found = notification.userInfo.find("Color");
    // A report without a colour array does not count as a patch and leaves the progress alone.
    if (found == notification.userInfo.end() || !found->second.isArray()) return;
    const bool compact = isInternalPatternMonitor();
    (compact ? m_view->compactProgressBar : m_view->progressBar)->show();
    m_cValidationProgressValue = progressAfterPatch(m_cValidationProgressValue, m_fNumberOfPatches);
    updateValidationProgress();
    const QString running = widgets::localizedString(QStringLiteral("T_VALIDATION_IN_PROGRESS"));
    widgets::KestAttributedTextField* info = compact ? m_view->compactInfo : m_view->info;
    // The cast drops the fraction, so a progress of 42.9 is shown as 42%.
    info->setText(QStringLiteral("%1...%2%").arg(running).arg(static_cast<int>(m_cValidationProgressValue)));
    // Such a monitor draws the patch itself, so only the progress and text are updated here and
    // m_PatchNumber does not advance.
    if (compact) return;
    const std::optional<QColor> colour = run::patchColourOf(notification, true);
    // The progress has already moved by now, so an unusable colour costs only the repaint and the
    // patch count.
    if (!colour) {
        platform::log::plain("Validation run: a validation patch without four colour components");
        return;
    }
    ++m_PatchNumber;
    m_view->patchView->setM_eCalibrationState(run::kSubStateCalibratorPlaced);
    m_view->patchView->setM_cViewFillColor(*colour);
    queue([this] { m_view->patchView->requestRedisplay(); });
}

void ValidationProcessViewController::updateValidationProgress() {
    // Off the GUI thread this call is passed on to that thread and ends here, since Qt widgets may
    // be changed only there.
    if (!onGuiThread("updateValidationProgress", [this] { updateValidationProgress(); })) return;
    const int percent = static_cast<int>(m_cValidationProgressValue);
    const bool compact = isInternalPatternMonitor();
    (compact ? m_view->compactProgressBar : m_view->progressBar)->updateProgressBar(percent, 0);
    // Gives a translation key and the value for its placeholder, worked out from the whole
    // percentage, the patch count and the maximum time.
    const RemainingTimeText left =
        remainingTimeText(percent, static_cast<std::int32_t>(m_fNumberOfPatches), m_eMaxValidationTime);
    const QString text = widgets::localizedString(QString::fromLatin1(left.key)).arg(left.value);
    (compact ? m_view->compactTimeRemaining : m_view->timeRemaining)->setText(text);
    // A progress below one percent truncates to 0 and is not passed on.
    if (percent > 0 && m_context.ports.updatePercentageToMCC) m_context.ports.updatePercentageToMCC(percent);
}

void ValidationProcessViewController::saveValidationResult(const platform::Notification& notification) {
    const auto found = notification.userInfo.find("ValidationResult");
    std::optional<ValidationResultInfo> result;
    if (found != notification.userInfo.end() && found->second.isArray()) {
        result = decodeValidationResult(found->second.toArray());
    }
    // A missing entry, one that is not an array and one that fails to decode all end here. The
    // user sees a message only while a run is in progress; otherwise the refusal is just logged.
    if (!result) {
        platform::log::plain("Validation run: a malformed validation result was refused");
        if (isCalibrationInProgress()) showErrorPopUp(widgets::localizedString(QStringLiteral("T_VALIDATION_FAILED")));
        return;
    }
    // The contents are copied into the record the hub already holds and the pointer is kept, so
    // others sharing that record see the new result.
    if (const std::shared_ptr<ValidationResultInfo> held = m_context.hub.m_ptrObjValidationResult()) *held = *result;
    // The report prints the patch set this run measured, whatever the preference says by then.
    m_context.hub.updateValidationResultType(m_startedValidationType);
}

void ValidationProcessViewController::updateCalibrationProcessSubState(const platform::Notification& notification) {
    const std::optional<std::int32_t> position = run::diskPositionOf(notification);
    if (!position) return;
    // The position is remembered in every sub-state, but it changes the Next button only while the
    // calibrator is being prepared.
    m_eColorMunkiSensorState = *position;
    if (m_subState != run::kSubStatePrepareCalibrator) return;
    m_view->button(RunWizardView::kNextRow)->setMbIsEnabled(run::diskPositionEnablesNext(m_eColorMunkiSensorState));
}

// The target's instrument was unplugged: an error during a run, else the screen closes.
void ValidationProcessViewController::updateCalibratorListPopUp() {
    // Nothing happens while the instrument is still connected, or when no port can tell.
    if (!m_context.ports.run.isCalibratorConnected || m_context.ports.run.isCalibratorConnected()) return;
    if (isCalibrationInProgress()) {
        platform::log::plain("Validation run: the instrument was unplugged during the run");
        showErrorPopUp(widgets::localizedString(QStringLiteral("T_COMMUNICATION_ERROR_WITH_METER")));
        return;
    }
    closeValidationView(false);
}

}  // namespace app::validation
