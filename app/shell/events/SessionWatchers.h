#pragma once

#include <functional>
#include <optional>

#include <QDBusConnection>
#include <QObject>
#include <QString>

namespace app::events {

// System sleep and wake: logind's PrepareForSleep(b) on the system bus
// (true before sleeping, false after waking).
class SleepWatcher final : public QObject {
    Q_OBJECT

public:
    SleepWatcher(QDBusConnection systemBus, std::function<void(bool sleeping)> handler);
    // Whether the signal is followed (false without a bus).
    bool isWatching() const { return m_watching; }

private Q_SLOTS:
    void prepareForSleep(bool sleeping);

private:
    std::function<void(bool)> m_handler;
    bool m_watching = false;
};

// Screen lock and unlock: the desktop screen saver's ActiveChanged(b) on the
// session bus and logind's Lock and Unlock signals of this program's own
// session on the system bus. Both may report one change: the handler hears
// each change of state once.
class ScreenLockWatcher final : public QObject {
    Q_OBJECT

public:
    // `sessionPath`: the logind session object to follow; none follows only the screen saver.
    ScreenLockWatcher(QDBusConnection sessionBus, QDBusConnection systemBus, std::optional<QString> sessionPath,
                      std::function<void(bool locked)> handler);
    bool isWatchingScreenSaver() const { return m_watchingScreenSaver; }
    bool isWatchingSession() const { return m_watchingSession; }

private Q_SLOTS:
    void activeChanged(bool active);
    void sessionLocked();
    void sessionUnlocked();

private:
    void report(bool locked);

    std::function<void(bool)> m_handler;
    std::optional<bool> m_locked;
    bool m_watchingScreenSaver = false;
    bool m_watchingSession = false;
};

// The object path of the logind session this process belongs to; none when
// logind does not answer.
std::optional<QString> ownLogindSessionPath(QDBusConnection systemBus);

}  // namespace app::events
