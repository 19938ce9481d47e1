// The calibration run screen's Next path and the start of the run.
#include <chrono>

#include <QColor>

#include "platform/Logger.h"
#include "screens/data/RunInputBuilder.h"
#include "screens/run/CalibrationProcessViewController.h"
#include "screens/run/RunPictures.h"
#include "screens/run/RunStepTable.h"
#include "screens/run/RunTextColour.h"
#include "screens/run/TestProfileFile.h"
#include "shell/hub/UIManager.h"
#include "widgets/CalibrationProcessView.h"
#include "widgets/KestAttributedTextField.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestProgressBar.h"
#include "widgets/Localiser.h"

namespace app::run {

// Takes the wizard from a press of Next to a running calibration. The instrument work is done by
// m_preparation, whose code comes back to finishNext; 0 advances the sub-state and, once the
// instrument is placed, leads to startCalibrationProcess. That method writes the test profile,
// builds the input, keeps the display's own profile, installs the reference profile and starts the
// engine, in this order. A step that fails ends in failStart, which returns the wizard to the
// placement. After the engine accepts the position, startCalibrationProcessSignal changes the
// wizard to its running layout.
void CalibrationProcessViewController::handleNextButtonClickEvent(std::function<void()> done) {
    if (m_preparation->isBusy()) {
        platform::log::plain("Calibration run: Next ignored while the instrument is prepared");
        return;
    }
    m_userCalibration->hide();
    // A rejected position leaves red info text, the patch text and possibly the failure picture on
    // screen; the normal look is put back before the next attempt.
    setPatchTextVisible(false);
    setInfoText(calibrationInfoText());
    setTextColour(*m_view->info, kInfoGrey);
    platform::log::plain("Calibration run: Next in sub-state %d", m_subState);
    m_view->patchView->setM_cBitmapImageRepObj(runPicture(QStringLiteral("Calibration_bg.png")));
    // The instrument work per type and sub-state (panel, Initialize row, re-selection) is the preparation's.
    m_preparation->next(m_subState, [this, done = std::move(done)](int code) { finishNext(code, done); });
}

// A code other than 0 leaves the sub-state and the buttons alone, so the user can press Next
// again; done is called in both cases.
void CalibrationProcessViewController::finishNext(int code, std::function<void()> done) {
    if (code == 0) {
        updateNextCalibrationProcessState();
        if (m_subState == kSubStateCalibratorPlaced) {
            // Back and Next go off before the start is handed over, so a second press cannot ask
            // for another run meanwhile. backToPlacement or a rejected position turns them on
            // again.
            m_view->button(RunWizardView::kBackRow)->setMbIsEnabled(false);
            m_view->button(RunWizardView::kNextRow)->setMbIsEnabled(false);
            // The placed sub-state is only passed through: a second advance follows at once,
            // before the run is requested.
            updateNextCalibrationProcessState();
            m_preparation->startRun([this] { startCalibrationProcess(); });
        }
    }
    // done reports that this press was dealt with, not that the engine is running, since the start
    // is left to the callback given to startRun.
    if (done) done();
}

void CalibrationProcessViewController::startCalibrationProcess() {
    m_progress = 0;
    // afterFinishedRunStop sets this to true for a forced picture-mode change; it is reset so that
    // an earlier run's value does not carry over.
    if (m_context.ports.setPictureModeChangeOnCalibrationSuccess) {
        m_context.ports.setPictureModeChangeOnCalibrationSuccess(false);
    }
    std::string error;
    // This comes before the display's profile is touched, so a failure here has nothing to
    // restore.
    if (!writeTestProfile(m_context.hub.readCurrentWindowDisplayID(), &error)) {
        platform::log::plain("Calibration run: the display list could not be written: %s", error.c_str());
        failStart("the test profile's display list");
        return;
    }
    const std::int32_t type = selectedType();
    // The local shared_ptr keeps the data alive while calibrationRunInput works with the raw
    // pointer.
    const std::shared_ptr<MainViewData> target = m_context.hub.readCurrentCalibrationData();
    screens::RunInputContext context =
        m_context.ports.runInputContext ? m_context.ports.runInputContext(type) : screens::RunInputContext{};
    // These two fields are set after the port has filled the context, so they replace whatever it
    // put there. For example, colorPosition becomes 2 for the built-in sensor and 6 for any other
    // instrument.
    context.isInternalPatternMonitor = isInternalPatternMonitor();
    context.colorPosition = type == instrument::kBuiltInSensor ? 2 : 6;
    const AlgorithmInput input = screens::calibrationRunInput(target.get(), context);

    // The display's profile is kept once, before this screen's first start: a start
    // again after a rejected sensor position finds the reference profile on it.
    if (!m_originalProfileKept && m_context.ports.storeOriginalProfile) m_context.ports.storeOriginalProfile();
    m_originalProfileKept = true;
    // A monitor with internal patterns skips the reference profile. A missing port counts as
    // nothing to install, while a port that returns false stops the start.
    if (!isInternalPatternMonitor() && m_context.ports.installReferenceProfile &&
        !m_context.ports.installReferenceProfile()) {
        platform::log::plain("Calibration run: the reference profile could not be installed");
        restoreOriginalProfile();
        failStart("the reference profile");
        return;
    }
    // Without a port the result is -1, which takes the same path as a refusal by the engine: any
    // value but 0 restores the profile and fails the start.
    const int started = m_context.ports.startCalibration ? m_context.ports.startCalibration(input) : -1;
    if (started != 0) {
        platform::log::plain("Calibration run: the engine refused the run (%d)", started);
        restoreOriginalProfile();
        failStart("the engine's start");
        return;
    }
    m_hotKeyRequested = false;
    m_engineStillRuns = true;
    // A success kept from an earlier run must not complete this one; the poll in keepSuccess stops
    // when it finds the flag cleared.
    m_successPending = false;
    // Fetched before any progress is shown, because updateProgressBarAndRemainingTime works out
    // the remaining time from it.
    m_maxCalibrationTime = fetchMaxCalibrationTime();
    updateCalibrationFlowView(0);
    platform::log::plain("Calibration run: started with instrument %d", type);
    m_context.hub.updateShouldBlockAutoCalibration(false);
    if (m_context.ports.updateCalibrationProgressStatus) m_context.ports.updateCalibrationProgressStatus(true);

    // The engine confirms or rejects the sensor position within the limit of
    // this start, or the instrument is lost; an answer, a new start or the
    // screen's close ends the wait.
    auto alive = std::weak_ptr<bool>(m_alive);
    // Cancelling the previous wait first means a repeated start is judged by its own time limit
    // alone.
    m_sensorCheckDeadline.cancel();
    m_sensorCheckDeadline = m_context.dispatcher.postAfter(std::chrono::seconds(kSensorCheckLimitSeconds), [this, alive] {
        const auto live = alive.lock();
        // The pop-up appears only if the screen still lives, the sub-state is still
        // kSubStateStartRequested and the run has not ended; otherwise the wait has lost its
        // purpose.
        if (!live || !*live || m_subState != kSubStateStartRequested || !m_engineStillRuns) return;
        platform::log::plain("Calibration run: no sensor check from the engine in %d s", kSensorCheckLimitSeconds);
        showErrorPopUp(widgets::localizedString(QStringLiteral("T_COMMUNICATION_ERROR_WITH_METER")));
    });
}

void CalibrationProcessViewController::restoreOriginalProfile() {
    if (m_context.ports.restoreOriginalProfile) m_context.ports.restoreOriginalProfile();
    // With the flag cleared, the next start stores the display's profile afresh instead of relying
    // on the copy kept before.
    m_originalProfileKept = false;
}

// A run that could not start: the monitor-communication pop-up, no run in
// progress, and the wizard back at the sensor placement with Back and Next
// on, whatever the instrument; closing the pop-up leaves it there.
void CalibrationProcessViewController::failStart(const char* reason) {
    platform::log::plain("Calibration run: not started (%s)", reason);
    // After a rejected position the flag can still be true from the earlier start, so it is
    // cleared even though this start never reached the engine.
    m_engineStillRuns = false;
    if (m_context.ports.updateCalibrationProgressStatus) m_context.ports.updateCalibrationProgressStatus(false);
    // The wizard is moved back before the pop-up opens, so the placement step is already in place
    // behind it.
    backToPlacement();
    showErrorPopUp(widgets::localizedString(QStringLiteral("T_COMMUNICATION_ERROR_WITH_MONITOR")),
                   AfterPopUp::kBackToPlacement);
}

void CalibrationProcessViewController::backToPlacement() {
    m_subState = kSubStatePlaceCalibrator;
    m_view->button(RunWizardView::kBackRow)->setMbIsEnabled(true);
    m_view->button(RunWizardView::kNextRow)->setMbIsEnabled(true);
}

void CalibrationProcessViewController::startCalibrationProcessSignal() {
    queue([this] {
        m_view->setRowHeight(RunWizardView::kBackRow, kButtonRowRemoved);
        m_view->setRowHeight(RunWizardView::kNextRow, kButtonRowRemoved);
        m_view->setRowHeight(RunWizardView::kInitializeRow, kButtonRowRemoved);
        m_view->setRowSpacings(0, 0);
        // onPositionAccepted has just disabled Next and Back. They are enabled again while their
        // rows are removed, so they are usable when the rows return.
        m_view->button(RunWizardView::kNextRow)->setMbIsEnabled(true);
        m_view->button(RunWizardView::kBackRow)->setMbIsEnabled(true);
        m_view->setRowHeight(RunWizardView::kCancelRow, kButtonRowShown);
        m_view->button(RunWizardView::kCancelRow)->setMbIsEnabled(true);
        const QString hint = widgets::localizedString(QStringLiteral("T_CANCELCALIBRATION_VALIDATION_BY_HOT_KEY"));
        // With internal patterns the hint takes the info label and progress goes to compactInfo.
        // Otherwise the hint has its own label and info stays free for progress, the same split
        // that setProgressText uses.
        if (isInternalPatternMonitor()) {
            m_view->info->updateRawText(hint);
            m_view->info->setText(hint);
            m_view->info->show();
            const QString progress = widgets::localizedString(QStringLiteral("T_CALIBRATION_IN_PROGRESS"));
            m_view->compactInfo->updateRawText(progress);
            m_view->compactInfo->updateProgressValue(m_progress);
            // The last percent sign is literal: with m_progress at 0 the label ends in "...0%".
            m_view->compactInfo->setText(QStringLiteral("%1...%2%").arg(progress).arg(m_progress));
        } else {
            m_view->cancelHint->updateRawText(hint);
            m_view->cancelHint->setText(hint);
            m_view->cancelHint->show();
        }
        m_hotKeyHintShown = true;
    });
}

void CalibrationProcessViewController::displayPatchForDSUBInit() {
    widgets::CalibrationProcessView& patch = *m_view->patchView;
    patch.setM_eCalibrationState(kSubStateMeasuring);
    // The two fills share the area equally, 50 percent white and 50 percent black.
    patch.setM_fillAreaPercentage(50.0F);
    patch.setM_fillAreaPercentage1(50.0F);
    patch.setM_cViewFillColor(Qt::white);
    patch.setM_cViewFillColor1(Qt::black);
    setTextColour(*m_view->info, kInfoGrey);
    queue([this] { m_view->patchView->requestRedisplay(); });
}

}  // namespace app::run
