#include "PostSignalReceiver.h"

#include <string>
#include <utility>

#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QLatin1String>
#include <unistd.h>

#include "DbusValues.h"
#include "platform/Logger.h"

namespace platform::qt {
namespace {

constexpr const char* kPostSignature = "ssa{sv}";

}  // namespace

PostSignalReceiver::PostSignalReceiver(QDBusConnection connection, Accepted accepted)
    : m_connection(std::move(connection)), m_accepted(std::move(accepted)) {
    // A slot that takes the message alone receives every signature; the check is ours.
    m_listening = m_connection.isConnected() &&
                  m_connection.connect(QString(), QLatin1String(kNotificationsPath),
                                       QLatin1String(kNotificationsInterface), QLatin1String(kPostSignal), this,
                                       SLOT(onPost(QDBusMessage)));
    if (!m_listening) LV_LOG("notifications of other programs are not received: no session bus");
}

void PostSignalReceiver::onPost(const QDBusMessage& message) {
    const QString sender = message.service();
    // This process's own posts reached its observers in-process already.
    if (sender == m_connection.baseService()) return;
    if (message.signature() != QLatin1String(kPostSignature)) {
        LV_LOG("notification from %s dropped: signature \"%s\", not \"%s\"", sender.toStdString().c_str(),
               message.signature().toStdString().c_str(), kPostSignature);
        return;
    }
    if (!isFromThisUser(sender)) {
        LV_LOG("notification from %s dropped: not from a program of this user", sender.toStdString().c_str());
        return;
    }
    const QList<QVariant> arguments = message.arguments();
    std::string why;
    auto userInfo = dbus_values::fromMapArgument(arguments.at(2), &why);
    const std::string name = arguments.at(0).toString().toStdString();
    if (!userInfo) {
        LV_LOG("notification \"%s\" from %s dropped: %s", name.c_str(), sender.toStdString().c_str(), why.c_str());
        return;
    }
    m_accepted(Notification{name, std::move(*userInfo), arguments.at(1).toString().toStdString()});
}

bool PostSignalReceiver::isFromThisUser(const QString& sender) {
    auto known = m_senderUsers.constFind(sender);
    if (known == m_senderUsers.constEnd()) {
        QDBusConnectionInterface* bus = m_connection.interface();
        if (bus == nullptr) return false;
        const QDBusReply<uint> user = bus->serviceUid(sender);
        if (!user.isValid()) return false;
        known = m_senderUsers.insert(sender, user.value());
    }
    return known.value() == ::getuid();
}

}  // namespace platform::qt
