/*
 * Subscribes to D-Bus signals for sleep and screen lock and passes them to one handler per watcher
 * as a bool. The sleep watcher forwards its signal directly, while the lock watcher merges two
 * sources through report(), which remembers the last state. ownLogindSessionPath supplies the kind
 * of path the lock watcher needs for its logind source, so it has to be called before that watcher
 * is built.
 */
#include "shell/events/SessionWatchers.h"

#include <unistd.h>

#include <QDBusMessage>
#include <QDBusObjectPath>

#include "platform/Logger.h"

namespace app::events {
namespace {

const QString kLogindService = QStringLiteral("org.freedesktop.login1");
const QString kLogindPath = QStringLiteral("/org/freedesktop/login1");
const QString kLogindManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kLogindSession = QStringLiteral("org.freedesktop.login1.Session");
const QString kScreenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kScreenSaverInterface = QStringLiteral("org.freedesktop.ScreenSaver");
constexpr int kReplyTimeoutMilliseconds = 3000;

}  // namespace

SleepWatcher::SleepWatcher(QDBusConnection systemBus, std::function<void(bool)> handler)
    : m_handler(std::move(handler)) {
    // SLOT() names the slot as text, so a renamed slot or a changed parameter shows up only at run
    // time, as a failed connect.
    m_watching = systemBus.isConnected() &&
                 systemBus.connect(kLogindService, kLogindPath, kLogindManager, QStringLiteral("PrepareForSleep"),
                                   this, SLOT(prepareForSleep(bool)));
    if (!m_watching) platform::log::plain("System sleep and wake are not followed: no logind on the system bus");
}

void SleepWatcher::prepareForSleep(bool sleeping) {
    if (m_handler) m_handler(sleeping);
}

ScreenLockWatcher::ScreenLockWatcher(QDBusConnection sessionBus, QDBusConnection systemBus,
                                     std::optional<QString> sessionPath, std::function<void(bool)> handler)
    : m_handler(std::move(handler)) {
    m_watchingScreenSaver =
        sessionBus.isConnected() && sessionBus.connect(kScreenSaverService, kScreenSaverPath, kScreenSaverInterface,
                                                       QStringLiteral("ActiveChanged"), this, SLOT(activeChanged(bool)));
    // The two sources are independent: without a session path the screen saver alone can still
    // drive the handler.
    if (sessionPath && systemBus.isConnected()) {
        m_watchingSession = systemBus.connect(kLogindService, *sessionPath, kLogindSession, QStringLiteral("Lock"),
                                              this, SLOT(sessionLocked())) &&
                            systemBus.connect(kLogindService, *sessionPath, kLogindSession, QStringLiteral("Unlock"),
                                              this, SLOT(sessionUnlocked()));
    }
    if (!m_watchingScreenSaver && !m_watchingSession) platform::log::plain("Screen lock and unlock are not followed");
}

void ScreenLockWatcher::activeChanged(bool active) { report(active); }
void ScreenLockWatcher::sessionLocked() { report(true); }
void ScreenLockWatcher::sessionUnlocked() { report(false); }

// m_locked starts empty, so the first report gets through even when it is false. After that,
// ActiveChanged(true) followed by Lock calls the handler once, because the second finds m_locked
// already true.
void ScreenLockWatcher::report(bool locked) {
    if (m_locked == locked) return;  // the other source already told of this change
    m_locked = locked;
    if (m_handler) m_handler(locked);
}

// Blocks the calling thread until logind answers, for at most 3 seconds.
std::optional<QString> ownLogindSessionPath(QDBusConnection systemBus) {
    if (!systemBus.isConnected()) return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(kLogindService, kLogindPath, kLogindManager,
                                                       QStringLiteral("GetSessionByPID"));
    // The D-Bus argument type follows the C++ type: logind expects an unsigned 32-bit number, and
    // the signed pid_t would be sent as a signed one.
    call.setArguments({QVariant::fromValue(static_cast<uint>(::getpid()))});
    const QDBusMessage reply = systemBus.call(call, QDBus::Block, kReplyTimeoutMilliseconds);
    // Errors and timeouts also arrive as a message, of another type than ReplyMessage.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) return std::nullopt;
    const auto path = reply.arguments().front().value<QDBusObjectPath>().path();
    // An argument that is not an object path converts to a default one, whose path is empty.
    if (path.isEmpty()) return std::nullopt;
    return path;
}

}  // namespace app::events
