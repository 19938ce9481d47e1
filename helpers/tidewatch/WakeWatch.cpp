/*
 * Passes logind's sleep signal on to a callback, dropping the announcement sent before sleep.
 */
#include "WakeWatch.h"

#include <utility>

#include <QDBusConnection>

namespace helpers::tidewatch {

WakeWatch::WakeWatch(std::function<void()> woke) : m_woke(std::move(woke)) {
    QDBusConnection system = QDBusConnection::systemBus();
    if (!system.isConnected()) return;
    // The slot is found by its text signature at run time, so renaming it or changing its
    // parameter would still compile but fail to connect.
    m_isWatching = system.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                                  QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                                  SLOT(onPrepareForSleep(bool)));
}

void WakeWatch::onPrepareForSleep(bool goingToSleep) {
    if (!goingToSleep) m_woke();
}

}  // namespace helpers::tidewatch
