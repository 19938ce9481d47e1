#include "shell/events/HotKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>

#include "engine/values/InputNotifications.h"
#include "platform/Logger.h"
#include "platform/NotificationCenter.h"

namespace app::events {
namespace {

constexpr std::int32_t kLeftDown = 1;
constexpr std::int32_t kRightDown = 2;
constexpr std::int32_t kLeftUp = 3;
constexpr std::int32_t kRightUp = 4;

// The keypad flag tells where a key sits, not a modifier the user holds.
constexpr Qt::KeyboardModifiers kHeldModifiers = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier |
                                                 Qt::MetaModifier | Qt::GroupSwitchModifier;

}  // namespace

HotKeys::HotKeys(std::function<bool()> isErrorDialogOpen) : m_isErrorDialogOpen(std::move(isErrorDialogOpen)) {}

HotKeys::~HotKeys() { unregister(); }

bool HotKeys::registerForCancelCalibrationHotKeyWatcher() {
    // Application shortcuts need no permission: the trust check answers trusted.
    LV_LOG("Accessibility Enabled");
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) {
        LV_LOG("No application object: the hot keys are not available");
        return false;
    }
    if (!m_installed) application->installEventFilter(this);
    m_installed = true;
    return true;
}

void HotKeys::unregister() {
    if (!m_installed) return;
    if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(this);
    m_installed = false;
}

bool HotKeys::isCancelHotKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_X && (event.modifiers() & kHeldModifiers) == (Qt::ControlModifier | Qt::AltModifier);
}

bool HotKeys::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // A key event reaches the window first, then the widgets it is passed
    // through: it is looked at once, at the window.
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || qobject_cast<QWindow*>(watched) == nullptr)
        return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (type == QEvent::KeyPress && isCancelHotKey(key)) {
        if (!(m_isErrorDialogOpen && m_isErrorDialogOpen())) {
            LV_LOG("Cancel calibration hot key pressed");
            platform::NotificationCenter::defaultCenter().post(kCancelCalibrationHotKeyPressed);
        }
    } else if (key.key() == Qt::Key_Left || key.key() == Qt::Key_Right) {
        const bool left = key.key() == Qt::Key_Left;
        const std::int32_t code = type == QEvent::KeyPress ? (left ? kLeftDown : kRightDown) : (left ? kLeftUp : kRightUp);
        app::values::postNotificationForArrowKey(code);
    }
    return false;
}

}  // namespace app::events
