// The calibration run screen's observers: the engine's reports (statuses,
// patches, results), the instrument list, the rotary disk and the hot keys.
#include <cmath>

#include <QLabel>

#include "platform/Logger.h"
#include "platform/qt/DistributedNotifications.h"
#include "screens/run/CalibrationProcessViewController.h"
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
namespace {

bool isFailure(std::int64_t status) {
    return status == MCC_CALIBRATION_FAILED || status == MCC_VALIDATION_SENSOR_CHECK_FAILED ||
           status == MCC_CALIBRATION_STATE_FAILED || status == MCC_LUT_TRANSFER_CALIBRATION_STATE_FAILED;
}

// A colour channel 0 to 1 as a device level 0 to 255; none for a value that is no number.
std::optional<int> level(const platform::Value& value) {
    if (!value.isReal() && !value.isInteger()) return std::nullopt;
    const double fraction = value.toReal(0.0);
    if (!std::isfinite(fraction)) return std::nullopt;
    return static_cast<int>(std::lround(std::clamp(fraction, 0.0, 1.0) * 255.0));
}

}  // namespace

void CalibrationProcessViewController::addObservers() {
    platform::log::plain("Calibration run: observing the engine's reports");
    using Self = CalibrationProcessViewController;
    observeReports(m_context.reports, "AlgoCalibrationPatchForPanelFreq", &Self::showPanelFreqPositionPatch);
    observeReports(m_context.reports, "AlgoCalibrationPatch", &Self::updateColorPatch);
    observeReports(m_context.reports, "AlgoCalibratorPosition", &Self::showCalibratorPositionPatch);
    observeReports(m_context.reports, "AlgoStatus", &Self::updateAlgoStatus);
    observeReports(m_context.reports, "AlgoCalibrationResult", &Self::receivedCalibrationResult);
    observeReports(m_context.local, "CalibratorListUpdated",
                   [](Self& self, const platform::Notification&) { self.updateCalibratorListPopUp(); });
    observeReports(m_context.local, "CANCEL_CALIBRATION_HOT_KEY_PRESSED",
                   [](Self& self, const platform::Notification&) { self.handleCancelHotKeyPressed(); });
    // The rotary disk's events come on the instrument's thread.
    observeReports(m_context.local, "CalibratorPositionEvent", &Self::updateCalibrationProcessSubState);
    m_distributedObserver = m_context.distributed.addObserver(
        "AUTO_RUN_CANCEL_CALIBRATION_COMMAND_NOTIFICATION",
        [this](const platform::Notification&) { handleCancelHotKeyPressed(); });
}

void CalibrationProcessViewController::removeObservers() {
    for (const Observation& observation : m_observations) observation.center->removeObserver(observation.id);
    m_observations.clear();
    if (m_distributedObserver != 0) m_context.distributed.removeObserver(m_distributedObserver);
    m_distributedObserver = 0;
}

void CalibrationProcessViewController::observeReports(platform::NotificationCenter& center, const char* name,
                                                      ReportHandler handler) {
    // Reports are posted on the engine's thread: the observer touches nothing of
    // the screen there, and the screen takes the report on the main thread while it lives.
    m_observations.push_back(
        {&center, center.addObserver(name, [this, handler, dispatcher = &m_context.dispatcher,
                                            alive = std::weak_ptr<bool>(m_alive)](const platform::Notification& report) {
             dispatcher->post([this, handler, alive, report] {
                 if (const auto live = alive.lock(); live && *live) handler(*this, report);
             });
         })});
}

std::optional<QColor> CalibrationProcessViewController::patchColour(const platform::Notification& notification,
                                                                    bool acceptLonger) const {
    const auto found = notification.userInfo.find("Color");
    if (found == notification.userInfo.end() || !found->second.isArray()) return std::nullopt;
    const auto& channels = found->second.toArray();
    if (channels.size() < 4 || (!acceptLonger && channels.size() > 4)) return std::nullopt;
    const auto red = level(channels[0]);
    const auto green = level(channels[1]);
    const auto blue = level(channels[2]);
    const auto alpha = level(channels[3]);
    if (!red || !green || !blue || !alpha) return std::nullopt;
    return QColor(*red, *green, *blue, *alpha);
}

void CalibrationProcessViewController::updateColorPatch(const platform::Notification& notification) {
    const std::optional<QColor> colour = patchColour(notification, false);
    if (!colour) {
        platform::log::plain("Calibration run: no colour information received with a measurement patch");
        return;
    }
    (isInternalPatternMonitor() ? m_view->compactProgressBar : m_view->progressBar)->show();
    widgets::CalibrationProcessView& patch = *m_view->patchView;
    patch.setM_eCalibrationState(kSubStateMeasuring);
    patch.setM_cViewFillColor(*colour);
    patch.repaint();
}

void CalibrationProcessViewController::blackOut(bool black) {
    m_view->tabView->setVisible(!black);
    QWidget* target = m_view->targetPanelNormal;
    if (m_context.ports.isPictureModeMonitor && m_context.ports.isPictureModeMonitor()) {
        target = m_view->targetPanelPictureMode;
    }
    target->setVisible(!black);
    m_view->info->setVisible(!black);
    m_view->button(RunWizardView::kNextRow)->setVisible(!black && m_view->rowHeight(RunWizardView::kNextRow) > 0);
    m_view->button(RunWizardView::kBackRow)->setVisible(!black && m_view->rowHeight(RunWizardView::kBackRow) > 0);
    for (BackdropView* backdrop : m_view->backdrops) backdrop->setBackdrop(black ? QBrush(Qt::black) : bodyPattern());
}

void CalibrationProcessViewController::showPanelFreqPositionPatch(const platform::Notification& notification) {
    blackOut(true);
    const std::optional<QColor> colour = patchColour(notification, false);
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
    blackOut(false);
    const std::optional<QColor> colour = patchColour(notification, true);
    if (!colour) {
        platform::log::plain("Calibration run: no colour information received with a sensor-position patch");
        return;
    }
    m_view->patchView->setM_eCalibrationState(kSubStateCalibratorPlaced);
    m_view->patchView->setM_cViewFillColor(*colour);
    m_view->patchView->repaint();
    if (selectedType() == instrument::kBuiltInSensor) {
        setPicture(QStringLiteral("Calibration_bg.png"));
        m_view->picture->show();
    }
}

void CalibrationProcessViewController::updateCalibratorListPopUp() {
    if (!m_context.ports.isCalibratorConnected || m_context.ports.isCalibratorConnected()) return;
    if (!isCalibrationInProgress()) {
        closeCalibrationView(false);
    } else if (m_context.ports.isMonitorUSBPluggedIn && m_context.ports.isMonitorUSBPluggedIn()) {
        platform::log::plain("Calibration run: the instrument was unplugged during the run");
        showErrorPopUp(widgets::localizedString(QStringLiteral("T_COMMUNICATION_ERROR_WITH_METER")));
    }
}

void CalibrationProcessViewController::updateCalibrationProcessSubState(const platform::Notification& notification) {
    const auto found = notification.userInfo.find("CalibratorEventInfo");
    if (found == notification.userInfo.end()) return;
    m_diskState = static_cast<std::int32_t>(found->second.toInteger(4));
    if (m_subState != kSubStatePrepareCalibrator) return;
    m_view->button(RunWizardView::kNextRow)->setMbIsEnabled(m_diskState == 0 || m_diskState == 3);
}

// Until the run-status handling is built: failures end the run with the error
// pop-up, which closes the screen; the sensor check moves the wizard on.
void CalibrationProcessViewController::updateAlgoStatus(const platform::Notification& notification) {
    const auto found = notification.userInfo.find("Status");
    if (found == notification.userInfo.end()) return;
    const std::int64_t status = found->second.toInteger(0);
    if (!m_engineStillRuns) return;
    m_view->timeRemaining->setText(QStringLiteral("Status %1").arg(status));
    if (status == MCC_SENSOR_NOT_ON_SCREEN) {
        m_subState = kSubStateCalibratorError;
        m_view->patchView->setM_cBitmapImageRepObj(runPicture(QStringLiteral("Calibration_bg_fail.png")));
        setPicture(QStringLiteral("Calibration_bg_fail.png"));
        setInfoKey("T_DEVICE_NOT_ATTACHED_TO_SCREEN");
        enableCalibrationNextAndPrevButtons();
        m_view->button(RunWizardView::kNextRow)->setMbIsEnabled(true);
    } else if (status == MCC_SENSOR_POSITION_CONFIRMED) {
        // The position is confirmed (10) and the measuring phase (11) follows at once.
        m_subState = kSubStatePositionConfirmed;
        m_subState = kSubStateMeasuring;
        startCalibrationProcessSignal();
    } else if (status == MCC_ANALOG_ADJUSTMENT_PATCH) {
        displayPatchForDSUBInit();
    } else if (isFailure(status)) {
        endRun();
        m_closeAfterPopUp = true;
        showErrorPopUp(QStringLiteral("The run failed (status %1)").arg(status));
    }
}

void CalibrationProcessViewController::receivedCalibrationResult(const platform::Notification& notification) {
    const auto found = notification.userInfo.find("CalibrationResult");
    if (found == notification.userInfo.end() || !found->second.isArray() || !m_engineStillRuns) return;
    std::vector<double> values;
    for (const platform::Value& value : found->second.toArray()) values.push_back(value.toReal(0.0));
    if (m_context.figures) m_context.figures->calibration = std::move(values);
    endRun();
    handleOnSuccess();
}

void CalibrationProcessViewController::endRun() {
    m_engineStillRuns = false;
    m_hotKeyHintShown = false;
    invalidateAllCalibrationTimers();
    if (m_context.ports.updateCalibrationProgressStatus) m_context.ports.updateCalibrationProgressStatus(false);
}

}  // namespace app::run
