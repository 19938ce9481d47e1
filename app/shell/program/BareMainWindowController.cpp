/*
 * Holds a plain window with one content view that fills it, and hands error messages to an
 * ErrorPopupPresenter that lays them over that view. Showing, raising, counting refreshes and the
 * error pop-up really work; the remaining screen requests either end in notYet(), which logs their
 * name, or do nothing. The widgets live from the constructor until releaseWidgets(), and the
 * methods that touch them check for null, so requests arriving after the release pass without
 * effect.
 */
#include "shell/program/BareMainWindowController.h"

#include <QVBoxLayout>
#include <QWidget>

#include "platform/Logger.h"
#include "shell/program/ErrorPopupPresenter.h"
#include "shell/program/TrayMenu.h"

namespace app::program {
namespace {

constexpr QSize kWindowSize(1100, 720);

}  // namespace

// The content view is created as a child of the window, so m_window must stay declared before
// m_contentView. The pop-up presenter switches tracking through the lambda, which writes to this
// object; the presenter must therefore not outlive it.
BareMainWindowController::BareMainWindowController(TrayMenu* tray)
    : m_tray(tray),
      m_window(std::make_unique<QWidget>()),
      m_contentView(new QWidget(m_window.get())),
      m_errorPopup(std::make_unique<ErrorPopupPresenter>([this](bool enabled) { m_isTrackingEnabled = enabled; })) {
    m_window->setWindowTitle(QStringLiteral("Lumivane"));
    m_window->resize(kWindowSize);
    auto* layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_contentView);
}

BareMainWindowController::~BareMainWindowController() { releaseWidgets(); }

// The presenter goes first, because its destructor still detaches and hides an open pop-up that
// lies on the content view. The window then deletes the content view as its child, which is why
// that pointer is only cleared and not deleted. A second call, such as the destructor's after an
// explicit release, finds null pointers and does nothing.
void BareMainWindowController::releaseWidgets() {
    m_errorPopup.reset();
    m_contentView = nullptr;
    m_window.reset();
}

bool BareMainWindowController::isWindowVisible() const { return m_window && m_window->isVisible(); }

void BareMainWindowController::removeAnimation() {}

void BareMainWindowController::showResolutionWindow(std::int32_t) {}

// Closing the pop-up this way drops its completion without calling it.
void BareMainWindowController::cleanup() { closeErrorDialog(); }

void BareMainWindowController::showWindow() {
    if (!m_window) return;
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void BareMainWindowController::refreshMainWindowView() { ++m_refreshCount; }

void BareMainWindowController::initiailizeView() {}

void BareMainWindowController::loadDesiredView(std::int32_t) { notYet("loadDesiredView"); }

void BareMainWindowController::launchCalibrationProcessViewController() {
    notYet("launchCalibrationProcessViewController");
}

void BareMainWindowController::closeCalibrationProcessViewController(bool, bool) {
    notYet("closeCalibrationProcessViewController");
}

void BareMainWindowController::launchCalibrationResultUI() { notYet("launchCalibrationResultUI"); }

void BareMainWindowController::closeCalibrationResultUI() { notYet("closeCalibrationResultUI"); }

void BareMainWindowController::launchValidationProcessViewController(std::int32_t) {
    notYet("launchValidationProcessViewController");
}

void BareMainWindowController::closeValidationProcessViewController(bool) {
    notYet("closeValidationProcessViewController");
}

void BareMainWindowController::launchValidationResultUI() { notYet("launchValidationResultUI"); }

void BareMainWindowController::closeValidationResultUI() { notYet("closeValidationResultUI"); }

void BareMainWindowController::closeTutorialViewController() { notYet("closeTutorialViewController"); }

void BareMainWindowController::closeConfigureReservationUI() { notYet("closeConfigureReservationUI"); }

void BareMainWindowController::normalizeFullScreenForViewController(std::int32_t) {
    notYet("normalizeFullScreenForViewController");
}

void BareMainWindowController::monitorUSBCablePluggedIn() { notYet("monitorUSBCablePluggedIn"); }

void BareMainWindowController::monitorUSBCablePluggedOut() { notYet("monitorUSBCablePluggedOut"); }

void BareMainWindowController::hideMainWindowView(const std::vector<std::int32_t>&) { notYet("hideMainWindowView"); }

void BareMainWindowController::movePellAppToMainScreen() { notYet("movePellAppToMainScreen"); }

// The tray changes at once, while the panel appears on a later pass of the event loop. The
// completion is moved on to the presenter, so it is discarded here when the widgets are already
// released.
void BareMainWindowController::showErrorDialog(const std::string& message, PopupCompletion completion) {
    if (m_tray) {
        m_tray->hidTrayMenuDuringAppInit(false);
        m_tray->enableTrayMenu(TrayMenu::kErrorOverMainWindow);
    }
    if (m_errorPopup) m_errorPopup->showErrorDialog(message, m_contentView, std::move(completion));
}

void BareMainWindowController::closeErrorDialog() {
    if (m_errorPopup) m_errorPopup->closeErrorDialog();
}

void BareMainWindowController::notYet(const char* request) const {
    platform::log::plain("Main window: %s is not available yet", request);
}

}  // namespace app::program
