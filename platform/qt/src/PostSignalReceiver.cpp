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
constexpr const char* kBusService = "org.freedesktop.DBus";
constexpr const char* kBusPath = "/org/freedesktop/DBus";
// The bus itself answers; a bus that does not answer in this time drops the notification.
constexpr int kOwnerQuestionTimeoutMilliseconds = 5000;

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
    if (!isFromRequiredOwner(name, sender)) return;
    m_accepted(Notification{name, std::move(*userInfo), arguments.at(1).toString().toStdString()});
}

void PostSignalReceiver::requireSenderOwning(std::string name, std::string busName) {
    m_requiredOwners[std::move(name)] = std::move(busName);
}

// Asked at delivery: a sender that has since given up the name is no longer trusted.
bool PostSignalReceiver::isFromRequiredOwner(const std::string& name, const QString& sender) {
    const auto required = m_requiredOwners.find(name);
    if (required == m_requiredOwners.end()) return true;
    QDBusMessage question = QDBusMessage::createMethodCall(
        QLatin1String(kBusService), QLatin1String(kBusPath), QLatin1String(kBusService), QLatin1String("GetNameOwner"));
    question << QString::fromStdString(required->second);
    const QDBusMessage answer = m_connection.call(question, QDBus::Block, kOwnerQuestionTimeoutMilliseconds);
    const bool owns = answer.type() == QDBusMessage::ReplyMessage && answer.arguments().size() == 1 &&
                      answer.arguments().front().toString() == sender;
    if (!owns) {
        LV_LOG("notification \"%s\" from %s dropped: the sender does not own %s", name.c_str(),
               sender.toStdString().c_str(), required->second.c_str());
    }
    return owns;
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
