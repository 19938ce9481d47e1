// The calibration run screen's reaction to the engine's statuses: errors,
// the sensor position, the steps with their progress and the success.
#include <atomic>

#include "engine/values/TimeInHourMinSec.h"
#include "models/MonitorModelInformation.h"
#include "platform/Logger.h"
#include "screens/run/CalibrationProcessViewController.h"
#include "screens/run/RunPictures.h"
#include "screens/run/RunProgressTables.h"
#include "screens/run/RunStepIndicator.h"
#include "screens/run/RunStepTable.h"
#include "screens/run/RunTextColour.h"
#include "shell/PreferenceManager.h"
#include "shell/hub/UIManager.h"
#include "tintor/StatusCodes.h"
#include "widgets/CalibrationProcessView.h"
#include "widgets/KestAttributedTextField.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestProgressBar.h"
#include "widgets/Localiser.h"

namespace app::run {
namespace {

using namespace std::chrono_literals;

constexpr auto kPositionBlink = 500ms;

// Which placement picture the blink shows next, for every run screen of the
// process alike: false the normal one. A later run goes on from where the
// last one stopped.
std::atomic<bool> g_blinkShowsFailureNext{false};

// The key's translated text with the number in its place: never a printf format.
QString localizedWithNumber(const char* key, std::int32_t number) {
    return widgets::localizedString(QString::fromLatin1(key)).arg(number);
}

}  // namespace

// The run's calibration mode, for its step codes, progress and times: the
// target's, which the run input was made from.
std::int32_t CalibrationProcessViewController::targetMode() const {
    const std::shared_ptr<MainViewData> target = m_context.hub.readCurrentCalibrationData();
    return target ? target->calibrationMode : 0;
}

std::int32_t CalibrationProcessViewController::targetLutMode() const {
    const std::shared_ptr<MainViewData> target = m_context.hub.readCurrentCalibrationData();
    return target ? target->E_3DLUTMode : 0;
}

std::int32_t CalibrationProcessViewController::profileFormat() const {
    return m_context.preferences.getUserPreference().eICCProfileFormat;
}

TimeInHourMinSec CalibrationProcessViewController::fetchMaxCalibrationTime() const {
    const std::shared_ptr<MainViewData> target = m_context.hub.readCurrentCalibrationData();
    const std::string text = maxCalibrationTime(m_context.hub.getCurrentMonitorProfileInfo(), profileFormat(),
                                                targetMode(), targetLutMode(), target ? target->iInputHDROption : 0);
    return values::convertStringToTimeStruct(text);
}

bool CalibrationProcessViewController::isErrorDialogOpen() const {
    return m_popUpOpen || (m_context.ports.isErrorDialogOpen && m_context.ports.isErrorDialogOpen());
}

// Codes act only while this screen's run is in progress, no pop-up of the
// program is open and no cancel is under way. A success during a pop-up is
// kept until it has closed: dropped, it would leave the finished run without
// its saved profile and its result screen.
void CalibrationProcessViewController::updateAlgoStatus(const platform::Notification& notification) {
    const auto found = notification.userInfo.find("Status");
    if (found == notification.userInfo.end()) {
        platform::log::plain("Calibration run: a status report without its code");
        return;
    }
    const std::int64_t status = found->second.toInteger(0);
    if (!m_engineStillRuns || !isCalibrationInProgress() ||
        (m_context.ports.readCancelCalibrationState && m_context.ports.readCancelCalibrationState())) {
        platform::log::plain("Calibration run: status %lld dropped (no run in progress)", static_cast<long long>(status));
        return;
    }
    const RunStatusReaction reaction = runStatusReaction(status);
    if (isErrorDialogOpen()) {
        if (reaction.kind == RunStatusKind::kSucceeded) keepSuccess();
        platform::log::plain("Calibration run: status %lld while a pop-up is open", static_cast<long long>(status));
        return;
    }
    switch (reaction.kind) {
    case RunStatusKind::kError:
        invalidateAllCalibrationTimers();
        showErrorPopUp(widgets::localizedString(QString::fromLatin1(reaction.popUpKey)));
        return;
    case RunStatusKind::kSucceeded: onRunSucceeded(); return;
    case RunStatusKind::kPositionRejected: onPositionRejected(); return;
    case RunStatusKind::kPositionAccepted: onPositionAccepted(); return;
    case RunStatusKind::kStep: onStepCode(status); return;
    case RunStatusKind::kDSubInit: displayPatchForDSUBInit(); return;
    case RunStatusKind::kIgnored: return;
    }
}

// This screen's pop-up completes the success when it closes; another part's
// pop-up is watched on the platform clock until it has closed.
void CalibrationProcessViewController::keepSuccess() {
    m_successPending = true;
    if (m_popUpOpen) return;
    m_popUpWatch.start(m_context.dispatcher, kRestartPoll, [this] {
        if (m_popUpOpen || !m_successPending || !m_engineStillRuns) {
            m_popUpWatch.stop();
            return;
        }
        if (isErrorDialogOpen()) return;
        m_popUpWatch.stop();
        platform::log::plain("Calibration run: the run succeeded while a pop-up was open");
        onRunSucceeded();
    });
}

// The run has ended with its result: nothing cancels it from here on. The
// engine's run thread is stopped after the manager's pause on the platform
// clock, never by waiting on this thread, and the success goes on after it.
void CalibrationProcessViewController::onRunSucceeded() {
    m_successPending = false;
    if (selectedType() == instrument::kBuiltInSensor && m_context.ports.moveSensor) m_context.ports.moveSensor(1);
    m_view->button(RunWizardView::kCancelRow)->setMbIsEnabled(false);
    const RunSuccessPorts& success = m_context.success;
    if (!success.finishRunStop) {
        if (m_context.ports.stopFinishedRun) m_context.ports.stopFinishedRun();
        endRun();
        afterFinishedRunStop();
        return;
    }
    if (success.announceRunStop) success.announceRunStop();
    endRun();
    // The stop is made also when the screen has closed meanwhile.
    m_context.dispatcher.postAfter(kFinishedRunStopPause,
                                   [finish = success.finishRunStop, alive = std::weak_ptr<bool>(m_alive), this] {
                                       finish();
                                       if (const auto live = alive.lock(); live && *live) afterFinishedRunStop();
                                   });
}

// A monitor that takes a forced picture-mode change with multi-EDID ends the
// run with that change, which restarts the engine; the success completes on
// the main window's call once the engine is up again, or on the 30 s guard.
void CalibrationProcessViewController::afterFinishedRunStop() {
    const RunSuccessPorts& success = m_context.success;
    const bool forced = m_context.ports.isPictureModeMonitor && m_context.ports.isPictureModeMonitor() &&
                        success.isForceChangePictureModeSupported && success.isForceChangePictureModeSupported();
    if (!forced) {
        handleOnSuccess();
        return;
    }
    platform::log::plain("Calibration run: the monitor changes its picture mode with multi-EDID");
    if (m_context.ports.setPictureModeChangeOnCalibrationSuccess) {
        m_context.ports.setPictureModeChangeOnCalibrationSuccess(true);
    }
    if (success.saveCalibrationResultForMultiEDID) success.saveCalibrationResultForMultiEDID();
    m_context.hub.SaveCalibrationDataMultiEDID();
    const std::shared_ptr<MainViewData> target = m_context.hub.readCurrentCalibrationData();
    if (success.forceChangePictureMode) success.forceChangePictureMode(target ? target->PictureMode : 0);
    const auto alive = std::weak_ptr<bool>(m_alive);
    auto whileAlive = [alive, this](void (CalibrationProcessViewController::*step)()) {
        return [alive, this, step] {
            if (const auto live = alive.lock(); live && *live) (this->*step)();
        };
    };
    m_pictureModeGuard.cancel();
    m_busyAnimationTimer.cancel();
    m_busyAnimationTimer = m_context.dispatcher.postAfter(
        kBusyAnimationDelay, whileAlive(&CalibrationProcessViewController::HandleAnimationOnDisplayChange));
    m_pictureModeGuard = m_context.dispatcher.postAfter(
        kPictureModeGuard, whileAlive(&CalibrationProcessViewController::onForcePictureModeTimeOut));
}

void CalibrationProcessViewController::HandleAnimationOnDisplayChange() {
    if (isEngineResetInProgress() && m_context.success.showBusyAnimation) m_context.success.showBusyAnimation();
}

bool CalibrationProcessViewController::isEngineResetInProgress() const {
    return m_context.success.isEngineResetInProgress && m_context.success.isEngineResetInProgress();
}

// The main window's call after the engine restart, or the guard's: the success
// completes exactly once. One that finds the restart under way completes when
// the restart has ended (the main window calls again then) or, at the latest,
// kRestartWaitLimit later.
void CalibrationProcessViewController::handleOnSuccess() {
    if (m_successHandled) {
        platform::log::plain("Calibration run: the success has already completed");
        return;
    }
    m_pictureModeGuard.cancel();
    if (isEngineResetInProgress()) {
        platform::log::plain("Calibration run: the success waits for the engine restart");
        waitForEngineRestart();
        return;
    }
    completeSuccess();
}

void CalibrationProcessViewController::onForcePictureModeTimeOut() {
    m_pictureModeGuard = {};
    platform::log::plain("Calibration run: no engine restart completed the success within its time");
    handleOnSuccess();
}

void CalibrationProcessViewController::waitForEngineRestart() {
    if (m_restartWait.isRunning()) return;
    m_restartWaitTicks = 0;
    m_restartWait.start(m_context.dispatcher, kRestartPoll, [this] {
        ++m_restartWaitTicks;
        if (isEngineResetInProgress() && m_restartWaitTicks * kRestartPoll < kRestartWaitLimit) return;
        platform::log::plain("Calibration run: the success completes after %d s of engine restart", m_restartWaitTicks);
        completeSuccess();
    });
}

void CalibrationProcessViewController::completeSuccess() {
    m_successHandled = true;
    m_restartWait.stop();
    m_pictureModeGuard.cancel();
    if (m_context.ports.enableTrayMenu) m_context.ports.enableTrayMenu(kTrayIdle);
    platform::log::plain("Calibration run: completed");
    m_subState = kSubStateCompleted;
    // Saves and installs the profile, reschedules the reminder, then opens the result screen.
    m_completion->saveProfile();
}

void CalibrationProcessViewController::onPositionRejected() {
    m_sensorCheckDeadline.cancel();
    // A scheduled automatic calibration records the failure and closes, after the steps below.
    queue([this] {
        if (!isAutoCalibrationStarted()) return;
        m_completion->saveCalibrationFailedErrorInUserPreference(kFailureInstrument, m_calibrationMode);
        // The run has ended: the display gets its own profile back, as after Back.
        if (m_engineStillRuns) endRun();
        restoreOriginalProfile();
        closeCalibrationView(false);
    });
    m_subState = kSubStateCalibratorError;
    widgets::CalibrationProcessView& patch = *m_view->patchView;
    patch.setM_eCalibrationState(m_subState);
    const QString text = widgets::localizedString(QStringLiteral("T_DEVICE_NOT_ATTACHED_TO_SCREEN"));
    m_view->info->updateRawText(text);
    m_view->info->setText(text);
    setTextColour(*m_view->info, Qt::red);
    setPatchTextVisible(true);
    m_view->button(RunWizardView::kNextRow)->setMbIsEnabled(true);
    m_view->button(RunWizardView::kBackRow)->setMbIsEnabled(true);
    m_blinkTimer.start(m_context.dispatcher, kPositionBlink, [this] { showCalibratorPositionErrView(); });
    patch.requestRedisplay();
}

void CalibrationProcessViewController::showCalibratorPositionErrView() {
    const bool failure = g_blinkShowsFailureNext.exchange(!g_blinkShowsFailureNext.load());
    m_view->patchView->setM_cBitmapImageRepObj(
        runPicture(failure ? QStringLiteral("Calibration_bg_fail.png") : QStringLiteral("Calibration_bg.png")));
    m_view->patchView->requestRedisplay();
}

void CalibrationProcessViewController::onPositionAccepted() {
    m_sensorCheckDeadline.cancel();
    m_subState = kSubStatePositionConfirmed;
    widgets::CalibrationProcessView& patch = *m_view->patchView;
    patch.setM_eCalibrationState(m_subState);
    const QString text = widgets::localizedString(QStringLiteral("T_CALIBRATION_IN_PROGRESS"));
    m_view->info->updateRawText(text);
    m_view->info->setText(text);
    setTextColour(*m_view->info, kInfoGrey);
    patch.setM_cBitmapImageRepObj(runPicture(QStringLiteral("Calibration_bg.png")));
    m_view->button(RunWizardView::kNextRow)->setMbIsEnabled(false);
    m_view->button(RunWizardView::kBackRow)->setMbIsEnabled(false);
    platform::log::plain("Calibration run: sensor position accepted");
    m_subState = kSubStateMeasuring;
    m_view->patchText->hide();
    startCalibrationProcessSignal();
    patch.requestRedisplay();
    toggleCalibrationUI(false);
    m_progress = 0;
    updateProgressBarAndRemainingTime(0);
    (isInternalPatternMonitor() ? m_view->compactProgressBar : m_view->progressBar)->show();
}

void CalibrationProcessViewController::onStepCode(std::int64_t status) {
    const std::optional<StepCodeEffect> effect = stepCodeEffect(status, targetMode(), targetLutMode(), profileFormat());
    if (!effect) return;
    if (effect->interval) {
        if (effect->flowStep) updateCalibrationFlowView(*effect->flowStep);
        if (effect->percentage) m_progress = *effect->percentage;
        updateProgressBarAndRemainingTime(m_progress);
        // The shown text of the gamut-mapping start stays once the run has reached 100.
        if (status != MCC_STAGE_GAMUT_STARTED || m_progress < 100) setProgressText("T_CALIBRATION_IN_PROGRESS");
        if (effect->stepNumber) m_stepNumber = *effect->stepNumber;
        m_progressTimer.start(m_context.dispatcher, *effect->interval, [this] { updateCalibrationProgress(); });
    } else {
        m_progressTimer.stop();
        if (effect->percentage) m_progress = *effect->percentage;
        updateProgressBarAndRemainingTime(m_progress);
        setProgressText(effect->completed ? "T_CALIBRATION_COMPLETED" : "T_CALIBRATION_IN_PROGRESS");
    }
    queue([this] { m_view->patchView->requestRedisplay(); });
}

void CalibrationProcessViewController::updateCalibrationProgress() {
    if (!isCalibrationInProgress()) return;
    m_progress = progressAfterTick(progressFamily(targetMode(), targetLutMode()), m_stepNumber, m_progress);
    updateProgressBarAndRemainingTime(m_progress);
    if (m_progress > 0 && m_context.ports.updatePercentageToMonitor) m_context.ports.updatePercentageToMonitor(m_progress);
    setProgressText("T_CALIBRATION_IN_PROGRESS");
    platform::log::plain("Calibration run: progress %d%%", m_progress);
}

// "<text>...NN%" on the current information label.
void CalibrationProcessViewController::setProgressText(const char* key) {
    widgets::KestAttributedTextField& label = isInternalPatternMonitor() ? *m_view->compactInfo : *m_view->info;
    const QString text = widgets::localizedString(QString::fromLatin1(key));
    label.updateRawText(text);
    label.updateProgressValue(m_progress);
    label.setText(QStringLiteral("%1...%2%").arg(text).arg(m_progress));
}

void CalibrationProcessViewController::updateProgressBarAndRemainingTime(std::int32_t percentage) {
    const bool compact = isInternalPatternMonitor();
    (compact ? m_view->compactProgressBar : m_view->progressBar)->updateProgressBar(percentage, 0);
    const RemainingTimeText left = remainingTimeText(
        remainingCalibrationTime(percentage, m_maxCalibrationTime, targetMode(), targetLutMode(), profileFormat()));
    widgets::KestAttributedTextField& label = compact ? *m_view->compactTimeRemaining : *m_view->timeRemaining;
    label.updateRawText(QString::fromLatin1(left.key));
    label.setText(localizedWithNumber(left.key, left.value));
}

void CalibrationProcessViewController::updateCalibrationFlowView(std::int32_t flowStep) {
    // The ticks belong to the list shown, the screen's calibration mode's.
    const std::optional<FlowIndicator> lit = flowIndicator(m_calibrationMode, flowStep);
    if (!lit) return;
    if (lit->stagePicture != nullptr) m_view->steps->setStagePicture(QString::fromLatin1(lit->stagePicture));
    m_view->steps->lightEntry(lit->entry);
}

void CalibrationProcessViewController::updateUIForWidth(int width, int height) {
    platform::log::plain("Calibration run: resolution %d x %d", width, height);
    m_layout = runLayoutFor(width, height);
    m_view->applyLayout(m_layout);
}

}  // namespace app::run
