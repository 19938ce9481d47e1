/*
 * Subscribes to Post signals on the given bus and passes each message unchanged to a callback.
 */
#include "ReplyListener.h"

#include "ReplyText.h"

namespace autotest_driver {

ReplyListener::ReplyListener(QDBusConnection bus, std::function<void(const QDBusMessage&)> received)
    : m_received(std::move(received)) {
    // The empty service name accepts the signal from whichever program sent it.
    m_listening = bus.isConnected() && bus.connect(QString(), QLatin1String(kNotificationsPath),
                                                   QLatin1String(kNotificationsInterface),
                                                   QLatin1String(kPostSignal), this, SLOT(onPost(QDBusMessage)));
}

void ReplyListener::onPost(const QDBusMessage& message) { m_received(message); }

}  // namespace autotest_driver
