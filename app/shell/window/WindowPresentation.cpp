// Full screen, window placement, the resolution warning and the screen-size
// watch of the main window.
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "engine/values/LocalizedText.h"
#include "platform/Logger.h"
#include "platform/qt/MainThreadDispatcher.h"
#include "shell/hub/HubTypes.h"
#include "shell/hub/UIManager.h"
#include "shell/window/CoveringScreens.h"
#include "shell/window/KestMainWindow.h"
#include "shell/window/MainWindowController.h"

namespace app::window {
namespace {

using namespace std::chrono_literals;

constexpr auto kShowContentDelay = 50ms;
constexpr int kMinimumWidth = 1024;
constexpr int kMinimumHeight = 768;
// The run screen at window size covers the whole window: the window's
// geometry holds no title bar (the window draws its own buttons) to leave free.
constexpr int kWindowSizeRunHeightLoss = 0;

// A frame at 10, 20 sized 800 by 600 is written as "{{10, 20}, {800, 600}}".
QString frameText(const QRect& frame) {
    return QStringLiteral("{{%1, %2}, {%3, %4}}").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
}

// The primary screen can itself be null when no screen is attached, so callers still have to check
// the result.
QScreen* orMainScreen(QScreen* screen) { return screen != nullptr ? screen : QGuiApplication::primaryScreen(); }

}  // namespace

QScreen* MainWindowController::screenOfRun() const { return orMainScreen(ask(m_ports.readCurrentOrbelScreen, static_cast<QScreen*>(nullptr))); }

// Puts the controller's view over the whole window and the window over a whole screen. The content
// view stays hidden while flags, screen and geometry change, and a delayed task shows it again.
// What is saved here (frame, flags, screen size) is read later by the two ways back and by
// handleScreenResolutionChange.
void MainWindowController::enterFullScreenForViewController(IScreenController& vc) {
    KestMainWindow* window = mainWindow();
    if (window == nullptr) return;
    m_contentView->hide();
    applyContentLook(false);
    m_cachedViewController = &vc;
    // Saved only on the way in from window size. A second call while already covering a screen
    // would otherwise store the full-screen frame and flags, and there would be no window size to
    // return to.
    if (!m_ISFullScreenWindow) {
        m_previousWindowFrame = window->geometry();
        m_windowedFlags = window->windowFlags();
    }
    // The tutorial covers the screen the window is on; other views cover the screen of the monitor
    // under calibration.
    const bool tutorial = &vc == m_objTutorialViewController.get();
    QScreen* screen = tutorial ? orMainScreen(window->screen()) : screenOfRun();
    m_cachedScreen = screen;
    m_cachedScreenSize = screen != nullptr ? screen->geometry().size() : QSize();
    // Above other windows; there is no way here to keep the user from
    // switching programs or force-quitting.
    window->setWindowFlags(m_windowedFlags | Qt::WindowStaysOnTopHint);
    if (screen != nullptr) {
        window->setGeometry(screen->geometry());
        // A widget has no window handle until its native window is created, so the handle is
        // tested before use.
        if (QWindow* handle = window->windowHandle()) handle->setScreen(screen);
    }
    m_ISFullScreenWindow = true;
    window->setCoverView(vc.view(), 0);
    m_contentTopOffset = kFullScreenTopOffset;
    window->setContentTopOffset(m_contentTopOffset);
    window->showFullScreen();
    window->raise();
    if (screen != nullptr) window->move(screen->geometry().topLeft());
    // The task can run after this controller is gone. The weak pointer is tested first, so that no
    // member is read in that case.
    m_dispatcher.postAfter(kShowContentDelay, [this, alive = std::weak_ptr<bool>(m_alive)] {
        if (!alive.expired() && m_contentView != nullptr) m_contentView->show();
    });
}

// Undoes the full-screen look for both ways back. Callers check the window for null first. Qt
// hides a widget when its flags change, so showNormal() has to follow setWindowFlags().
void MainWindowController::restoreWindowChrome() {
    KestMainWindow* window = mainWindow();
    m_contentTopOffset = 0;
    window->setContentTopOffset(0);
    applyContentLook(true);
    window->setWindowFlags(m_windowedFlags);
    window->showNormal();
}

// Ends the full-screen view entirely and puts the window back at the frame saved on entry. The
// view is hidden and unparented first, even when there is no window, so that the window no longer
// holds it as a child.
void MainWindowController::exitFullScreenForViewController(IScreenController& vc) {
    KestMainWindow* window = mainWindow();
    m_ISFullScreenWindow = false;
    if (QWidget* view = vc.view()) {
        view->hide();
        view->setParent(nullptr);
    }
    if (window == nullptr) return;
    window->setCoverView(nullptr);
    restoreWindowChrome();
    m_contentView->show();
    window->setGeometry(m_previousWindowFrame);
    platform::log::plain("EXIT SCREEN:%s", frameText(m_previousWindowFrame).toStdString().c_str());
    window->raise();
    window->activateWindow();
    window->move(m_previousWindowFrame.topLeft());
    m_cachedViewController = nullptr;
}

// Only the calibration run and the validation run map to a controller; for other states nothing
// happens.
void MainWindowController::normalizeFullScreenForViewController(std::int32_t screen) {
    IScreenController* vc = nullptr;
    if (screen == eUIStateCalibrationRun) vc = m_objCalibrationProcessViewController.get();
    if (screen == eUIStateValidationRun) vc = m_objValidationProcessViewController.get();
    if (vc != nullptr) normalizeFullScreenForViewController(*vc);
}

// Unlike the exit above, this keeps the run going on view: it stays as the cover, but in a window
// of the earlier size centred on a screen. That is the primary screen, or for an internal pattern
// monitor the one not under calibration.
void MainWindowController::normalizeFullScreenForViewController(IScreenController& vc) {
    KestMainWindow* window = mainWindow();
    if (window == nullptr) return;
    m_ISFullScreenWindow = false;
    toggleCloseButton(false);
    restoreWindowChrome();
    m_contentView->show();
    QScreen* target = QGuiApplication::primaryScreen();
    if (ask(m_ports.isInternalPatternMonitor, false)) {
        target = orMainScreen(ask(m_ports.readCurrentNonOrbelScreen, static_cast<QScreen*>(nullptr)));
    }
    const QSize size = m_previousWindowFrame.size();
    QRect frame(QPoint(), size);
    if (target != nullptr) {
        const QRect area = target->geometry();
        // With a 1920x1080 screen at 0, 0 and a 1200x800 window, x is 960 - 600 = 360 and y is 540
        // - 400 = 140. Adding the area's origin keeps this right for a screen placed beside
        // another.
        frame.moveTopLeft(QPoint(area.x() + area.width() / 2 - size.width() / 2,
                                 area.y() + area.height() / 2 - size.height() / 2));
        if (QWindow* handle = window->windowHandle()) handle->setScreen(target);
    }
    platform::log::plain("NORMAL SCREEN:%s", frameText(frame).toStdString().c_str());
    window->setGeometry(frame);
    window->setCoverView(vc.view(), kWindowSizeRunHeightLoss);
    window->raise();
    window->activateWindow();
    window->move(frame.topLeft());
    m_cachedViewController = nullptr;
}

// Centres the window on the primary screen from a posted task, which gives up if the controller or
// window has gone by then.
void MainWindowController::movePellAppToMainScreen() {
    m_dispatcher.post([this, alive = std::weak_ptr<bool>(m_alive)] {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (alive.expired() || !m_window || screen == nullptr) return;
        const QRect area = screen->geometry();
        QRect frame = m_window->geometry();
        frame.moveTopLeft(QPoint(area.x() + (area.width() - frame.width()) / 2,
                                 area.y() + (area.height() - frame.height()) / 2));
        m_window->setGeometry(frame);
        m_window->raise();
    });
}

void MainWindowController::showResolutionWindow(std::int32_t state) {
    // The flag is set below before it is known whether a warning is needed. Clearing it when no
    // dialog is open lets a later call check again, while an open warning is not shown twice.
    if (!ask(m_errors.isOpen, false)) m_isResolutionWindow = false;
    if (m_isResolutionWindow) return;
    m_isResolutionWindow = true;
    if (isCoveringScreenState(state)) return;
    QScreen* screen = screenOfRun();
    if (screen == nullptr) return;
    const QSize size = screen->geometry().size();
    // Either side being short is enough: 1280x720 warns because 720 is below 768, while exactly
    // 1024x768 passes.
    if (size.width() >= kMinimumWidth && size.height() >= kMinimumHeight) return;
    m_hub.showErrorDialog(app::values::localizedText("T_SET_MONITOR_RESOLUTION_GREATER_1024X768").toStdString(),
                          [this, alive = std::weak_ptr<bool>(m_alive)](std::int32_t, std::int32_t) {
                              if (alive.expired()) return;
                              m_isResolutionWindow = false;
                              closeErrorDialog();
                          });
}

// Compares sizes only while the window covers a screen, choosing that screen by the same rule as
// on entry. The remembered size is not updated here, so repeated calls at a changed size report it
// again.
void MainWindowController::handleScreenResolutionChange() {
    if (!m_ISFullScreenWindow) return;
    QScreen* screen = isTutorialViewOpen() && m_window ? orMainScreen(m_window->screen()) : screenOfRun();
    if (screen == nullptr) return;
    // The size the covered screen had when the window went full screen.
    if (screen->geometry().size() != m_cachedScreenSize) tell(m_ports.triggerDisplayChangeEvent, false);
}

}  // namespace app::window
