/*
 * Asks over D-Bus whether a screen reader is on, in two blocking calls. The first asks the bus
 * itself whether the accessibility name has an owner, and only then does the second read the
 * property from that owner. Each call may take up to a second, so a caller can be held for about
 * two.
 */
#include "updates/ScreenReader.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QString>
#include <QVariant>

namespace app::settings::updates {
namespace {

constexpr int kReplyMilliseconds = 1000;
const char* const kAccessibilityBus = "org.a11y.Bus";

}  // namespace

bool isScreenReaderEnabled() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    // Asking an absent name would have the bus start it.
    QDBusMessage hasOwner = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    hasOwner << QString::fromLatin1(kAccessibilityBus);
    const QDBusMessage owned = bus.call(hasOwner, QDBus::Block, kReplyMilliseconds);
    // A time-out or an error comes back as a message of another type, so it ends here as "off".
    if (owned.type() != QDBusMessage::ReplyMessage || owned.arguments().isEmpty() ||
        !owned.arguments().constFirst().toBool()) {
        return false;
    }

    QDBusMessage get = QDBusMessage::createMethodCall(QString::fromLatin1(kAccessibilityBus),
                                                      QStringLiteral("/org/a11y/bus"),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << QStringLiteral("org.a11y.Status") << QStringLiteral("ScreenReaderEnabled");
    const QDBusMessage reply = bus.call(get, QDBus::Block, kReplyMilliseconds);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
    // Properties.Get wraps its result in a D-Bus variant, which has to be unwrapped first.
    const QVariant value = reply.arguments().constFirst().value<QDBusVariant>().variant();
    // The type is checked because toBool() would also turn numbers and texts into true.
    return value.typeId() == QMetaType::Bool && value.toBool();
}

}  // namespace app::settings::updates
