/*
 * Carries one run from the Start button, or a queued self-start, to its result, failure or
 * cancellation. The ports start and stop the engine, whose answers come back as notifications
 * handled by onPatch, onStatus and onResult. The running flag ties these together: it blocks a
 * second start, decides whether a cancel has anything to stop and lets a failure be reported once
 * per run. Closing goes through the delegate and may destroy this object, so nothing may touch
 * members after close().
 */
#include "screens/placeholders/RunPlaceholder.h"

#include <algorithm>
#include <cmath>

#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/NotificationCenter.h"
#include "screens/placeholders/AutomatedRunDuties.h"
#include "platform/qt/DistributedNotifications.h"
#include "shell/hub/UIManager.h"
#include "tintor/StatusCodes.h"

namespace app::placeholders {
namespace {

// Other status codes are shown as text and do not end the run.
bool isFailure(std::int64_t status) {
    return status == MCC_CALIBRATION_FAILED || status == MCC_VALIDATION_SENSOR_CHECK_FAILED ||
           status == MCC_CALIBRATION_STATE_FAILED || status == MCC_LUT_TRANSFER_CALIBRATION_STATE_FAILED;
}

int level(const platform::Value& value) {
    // Fractions outside 0 to 1 are clamped first, because QColor takes channels of 0 to 255. For
    // example 0.5 gives 127.5, which rounds to 128, and 1.2 gives 255.
    const double fraction = std::clamp(value.toReal(0.0), 0.0, 1.0);
    return static_cast<int>(std::lround(fraction * 255.0));
}

}  // namespace

RunPlaceholder::RunPlaceholder(Kind kind, UIManager& hub, RunPorts ports, std::shared_ptr<RunFigures> figures,
                               platform::qt::DistributedNotifications& notifications,
                               app::window::IRunScreenDelegate& delegate, AutomatedRunDuties* duties)
    : m_kind(kind),
      m_hub(hub),
      m_ports(std::move(ports)),
      m_figures(std::move(figures)),
      m_notifications(notifications),
      m_delegate(delegate),
      m_view(kind == Kind::Calibration ? "CalibrationProcessPlaceholder" : "ValidationProcessPlaceholder"),
      m_startButton(new QPushButton(QStringLiteral("Start"), m_view.widget())),
      m_cancelButton(new QPushButton(QStringLiteral("Cancel"), m_view.widget())),
      m_duties(duties) {
    m_view.widget()->layout()->addWidget(m_startButton);
    m_view.widget()->layout()->addWidget(m_cancelButton);
    // The view's widget is the connection's context, so no click reaches this object once the
    // widget is gone.
    QObject::connect(m_startButton, &QPushButton::clicked, m_view.widget(), [this] { start(); });
    // Queued: closing drops this screen with the button that asked for it.
    QObject::connect(m_cancelButton, &QPushButton::clicked, m_view.widget(), [this] { cancel(); }, Qt::QueuedConnection);
    if (isCalibration()) {
        observe("AlgoCalibrationPatch", &RunPlaceholder::onPatch);
        observe("AlgoCalibrationPatchForPanelFreq", &RunPlaceholder::onPatch);
        observe("AlgoCalibrationResult", &RunPlaceholder::onResult);
    } else {
        observe("AlgoValidationPatch", &RunPlaceholder::onPatch);
        observe("AlgoCalibratorPositionValidate", &RunPlaceholder::onPatch);
    }
    observe("AlgoStatus", &RunPlaceholder::onStatus);
    if (m_duties) {
        // The cancel command acts as the cancel hot key (the duties run it on a later turn of the main loop).
        m_cancelWatch = m_duties->watchCancelCommand([this] { cancel(); });
        // Nobody presses Start during an automated request: the screen starts itself.
        if (m_duties->isServingRequest()) {
            // Queued so that the constructor returns first: start() can fail and lead to closing,
            // which must not happen to a half-built screen. The call is dropped if the widget is
            // destroyed before it runs.
            QMetaObject::invokeMethod(m_view.widget(), [this] { start(); }, Qt::QueuedConnection);
        }
    }
}

RunPlaceholder::~RunPlaceholder() {
    // The registered handlers hold a plain pointer to this object, so each must be removed before
    // it goes.
    for (const std::uint64_t id : m_observers) m_notifications.removeObserver(id);
}

void RunPlaceholder::observe(const char* name, void (RunPlaceholder::*handler)(const platform::Notification&)) {
    m_observers.push_back(m_notifications.addObserver(
        name, [this, handler](const platform::Notification& notification) { (this->*handler)(notification); }));
}

void RunPlaceholder::start() {
    // A click and the queued self-start can both arrive; the second one does nothing.
    if (m_running) return;
    const std::shared_ptr<MainViewData> current = m_hub.readCurrentCalibrationData();
    const MainViewData target = current ? *current : MainViewData{};
    const auto& starter = isCalibration() ? m_ports.startCalibration : m_ports.startValidation;
    // A missing port counts as code -1 and takes the same error path as a refused start.
    const int code = starter ? starter(target) : -1;
    if (code != 0) {
        // The run never began, so runEnded is not called and the Start button stays enabled.
        fail(QStringLiteral("The run could not start (code %1)").arg(code));
        return;
    }
    m_running = true;
    m_startButton->setEnabled(false);
    m_view.setText(QStringLiteral("Running"));
}

void RunPlaceholder::cancel() {
    // Without a run in progress this just closes the screen. A cancelled run calls the cancel port
    // but not runEnded, which is kept for results and failures.
    if (m_running) {
        const auto& stop = isCalibration() ? m_ports.cancelCalibration : m_ports.cancelValidation;
        if (stop) stop();
        m_running = false;
    }
    close();
}

void RunPlaceholder::onPatch(const platform::Notification& notification) {
    const auto found = notification.userInfo.find("Color");
    // A malformed colour is ignored and the last patch stays; entries after the third are not
    // read.
    if (found == notification.userInfo.end() || !found->second.isArray() || found->second.toArray().size() < 3) return;
    const auto& colour = found->second.toArray();
    m_patch = QColor(level(colour[0]), level(colour[1]), level(colour[2]));
    QPalette palette = m_view.widget()->palette();
    palette.setColor(QPalette::Window, m_patch);
    m_view.widget()->setPalette(palette);
}

void RunPlaceholder::onStatus(const platform::Notification& notification) {
    const auto found = notification.userInfo.find("Status");
    if (found == notification.userInfo.end()) return;
    const std::int64_t status = found->second.toInteger(0);
    m_view.setText(QStringLiteral("Status %1").arg(status));
    // A failure status that arrives before the start, after a cancel or a second time changes the
    // text and raises no further error.
    if (m_running && isFailure(status)) {
        // Ended before the error is reported, so the cancel that fail() may queue finds no run to
        // stop and just closes the screen.
        endRun();
        fail(QStringLiteral("The run failed (status %1)").arg(status));
    }
}

void RunPlaceholder::onResult(const platform::Notification& notification) {
    const auto found = notification.userInfo.find("CalibrationResult");
    if (found == notification.userInfo.end() || !found->second.isArray()) return;
    std::vector<double> values;
    for (const platform::Value& value : found->second.toArray()) values.push_back(value.toReal(0.0));
    // Stored before the result screen is launched, because the result placeholder reads the
    // figures in its constructor.
    m_figures->calibration = std::move(values);
    endRun();
    handleOnSuccess();
}

void RunPlaceholder::handleOnSuccess() {
    if (isCalibration()) {
        m_hub.launchCalibrationResultUI();
    } else {
        m_hub.launchValidationResultUI();
    }
}

void RunPlaceholder::endRun() {
    m_running = false;
    if (m_ports.runEnded) m_ports.runEnded();
}

void RunPlaceholder::fail(const QString& message) {
    // During an automated request the error goes back to the test program instead of a pop-up.
    if (m_duties && m_duties->reportRunError(message.toStdString())) {
        // Queued so that the handler or click that led here returns before the screen is dropped.
        QMetaObject::invokeMethod(m_view.widget(), [this] { cancel(); }, Qt::QueuedConnection);
        return;
    }
    // The user may dismiss the pop-up after this screen is gone; the weak pointer has then expired
    // and the answer is ignored.
    m_hub.showErrorDialog(message.toStdString(), [this, alive = std::weak_ptr<bool>(m_alive)](std::int32_t, std::int32_t) {
        if (!alive.expired()) close();
    });
}

void RunPlaceholder::close() {
    if (isCalibration()) {
        m_delegate.closeCalibrationProcessViewControllerCallBack(false);
    } else {
        m_delegate.closeValidationProcessViewController(false);
    }
}

}  // namespace app::placeholders
