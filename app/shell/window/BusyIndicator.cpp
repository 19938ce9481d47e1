// The input-blocking overlay and the busy indicator of the main window.
#include "shell/hub/HubTypes.h"
#include "shell/hub/UIManager.h"
#include "shell/window/MainWindowController.h"
#include "widgets/KestOverlayView.h"
#include "widgets/Spinner.h"

namespace app::window {
namespace {

constexpr QRect kIndicatorFrame(467, 339, 90, 90);

}  // namespace

void MainWindowController::addOverlayView() {
    tell(m_ports.hideTrayMenuDuringAppInit, true);
    enableTracking(false);
    if (m_overlay || m_contentView == nullptr) return;
    m_overlay = new app::widgets::KestOverlayView(m_contentView);
    m_overlay->setGeometry(0, 0, m_window->width(), m_window->height());
    m_overlay->show();
    m_overlay->raise();
}

void MainWindowController::removeOverlayView() {
    enableTracking(true);
    delete m_overlay.data();
    m_overlay = nullptr;
    tell(m_ports.hideTrayMenuDuringAppInit, false);
}

void MainWindowController::showAnimation() {
    if (m_isAnimationStarted || m_contentView == nullptr) return;
    addOverlayView();
    m_isAnimationStarted = true;
    delete m_busyIndicator.data();
    m_busyIndicator = new app::widgets::Spinner(m_contentView);
    m_busyIndicator->setGeometry(kIndicatorFrame);
    m_busyIndicator->show();
    m_busyIndicator->raise();
    m_busyIndicator->startAnimation();
    showAnimationIcon(isCalibrationTabCurrent());
}

void MainWindowController::showAnimationIcon(bool show) {
    if (m_busyIndicator) m_busyIndicator->setVisible(m_isAnimationStarted && show);
}

void MainWindowController::removeAnimation() {
    if (!m_isAnimationStarted) return;
    // A display change is being handled: everything stays up until it is done.
    if (ask(m_ports.displayChangeCount, 0) != 0) {
        m_isAnimationRemovalDeferred = true;
        return;
    }
    m_isAnimationRemovalDeferred = false;
    if (m_busyIndicator) {
        m_busyIndicator->stopAnimation();
        delete m_busyIndicator.data();
        m_busyIndicator = nullptr;
    }
    m_isAnimationStarted = false;
    removeOverlayView();
}

// A change counted during a restart may be absorbed without a restart of its
// own: then no later removal comes (the main view takes the indicator down only
// while the window is shown), and the overlay would block the window for good.
void MainWindowController::completeDeferredAnimationRemoval() {
    if (!m_isAnimationRemovalDeferred) return;
    if (ask(m_ports.displayChangeCount, 0) != 0 || ask(m_ports.isAppInitInProgress, false)) return;
    removeAnimation();
}

void MainWindowController::updateCancelCalibrationAnimation(bool show) {
    if (!m_objCalibrationProcessViewController) return;
    if (show) {
        m_objCalibrationProcessViewController->showCancelAnimation();
    } else {
        m_objCalibrationProcessViewController->removeCancelAnimation();
    }
}

void MainWindowController::updateCancelValidationAnimation(bool show) {
    if (!m_objValidationProcessViewController) return;
    if (show) {
        m_objValidationProcessViewController->showCancelAnimation();
    } else {
        m_objValidationProcessViewController->removeCancelAnimation();
    }
}

}  // namespace app::window
