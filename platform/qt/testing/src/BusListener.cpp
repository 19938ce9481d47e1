/*
 * Records the notification signals seen on a separate bus connection, so that posts made on the
 * process's shared connection arrive here as from another program.
 */
#include "platform/qt/testing/BusListener.h"

#include <QDBusArgument>

namespace platform::qt::testing {

// The connection name must be unique among live listeners: Qt returns the existing connection for
// a name already in use, and the first destructor would then disconnect it for both.
BusListener::BusListener(QString connectionName)
    : m_connectionName(std::move(connectionName)),
      m_connection(QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_connectionName)) {
    m_listening = m_connection.isConnected() &&
                  m_connection.connect(QString(), QStringLiteral("/org/lumivane/Notifications"),
                                       QStringLiteral("org.lumivane.Notifications"), QStringLiteral("Post"), this,
                                       SLOT(onPost(QDBusMessage)));
}

BusListener::~BusListener() { QDBusConnection::disconnectFromBus(m_connectionName); }

int BusListener::count(const QString& name) const {
    int found = 0;
    for (const Received& each : m_received) found += each.name == name ? 1 : 0;
    return found;
}

void BusListener::onPost(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() != 3) return;
    QVariantMap userInfo;
    // QtDBus leaves an a{sv} marshalled inside a QDBusArgument, so it has to be streamed out into
    // the map.
    arguments[2].value<QDBusArgument>() >> userInfo;
    m_received.append({arguments[0].toString(), userInfo});
    Q_EMIT arrived();
}

}  // namespace platform::qt::testing
