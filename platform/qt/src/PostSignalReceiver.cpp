#include "PostSignalReceiver.h"

#include <string>
#include <utility>

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusReply>
#include <QLatin1String>
#include <QMetaType>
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

PostSignalReceiver::PostSignalReceiver(QDBusConnection connection, Accepted accepted, Refused refused)
    : m_connection(std::move(connection)), m_accepted(std::move(accepted)), m_refused(std::move(refused)) {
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
    const QList<QVariant> arguments = message.arguments();
    // The name, where the first argument is a text: what a refusal is told by.
    const bool named = !arguments.isEmpty() && arguments.front().metaType() == QMetaType::fromType<QString>();
    const std::string name = named ? arguments.front().toString().toStdString() : std::string();
    if (message.signature() != QLatin1String(kPostSignature)) {
        const std::string why = "signature \"" + message.signature().toStdString() + "\", not \"" + kPostSignature + "\"";
        if (!named) {
            LV_LOG("notification from %s dropped: %s", sender.toStdString().c_str(), why.c_str());
            return;
        }
        return refuse({name, Refusal::Reason::UnreadableUserInfo, why}, sender);
    }
    if (auto refusal = senderRefusal(name, sender)) return refuse(std::move(*refusal), sender);
    std::string why;
    auto userInfo = dbus_values::fromMapArgument(arguments.at(2), &why);
    if (!userInfo) return refuse({name, Refusal::Reason::UnreadableUserInfo, why}, sender);
    if (!isFromRequiredOwner(name, sender)) return;
    m_accepted(Notification{name, std::move(*userInfo), arguments.at(1).toString().toStdString()});
}

void PostSignalReceiver::refuse(Refusal refusal, const QString& sender) {
    LV_LOG("notification \"%s\" from %s not delivered: %s", refusal.name.c_str(), sender.toStdString().c_str(),
           refusal.detail.c_str());
    if (m_refused) m_refused(refusal);
}

void PostSignalReceiver::requireSenderOwning(std::string name, std::string busName) {
    if (m_owners.count(busName) == 0) followOwnerOf(busName);
    m_requiredOwners[std::move(name)] = std::move(busName);
}

// The owner is followed in the order the bus delivers: its changes arrive among
// the Post signals, so a notification is judged by who owned the name when it
// was sent. A sender that posts and then ends (giving the name up) is trusted
// for what it posted before; one that gave the name up before posting is not.
void PostSignalReceiver::followOwnerOf(const std::string& busName) {
    m_owners[busName] = QString();
    if (!m_listening) return;
    const QString name = QString::fromStdString(busName);
    // Watched first, then asked: a change that reaches us after the answer but
    // happened before it names an earlier owner and is passed over.
    m_connection.connect(QLatin1String(kBusService), QLatin1String(kBusPath), QLatin1String(kBusService),
                         QLatin1String("NameOwnerChanged"), QStringList{name}, QString(), this,
                         SLOT(onNameOwnerChanged(QString, QString, QString)));
    QDBusMessage question = QDBusMessage::createMethodCall(
        QLatin1String(kBusService), QLatin1String(kBusPath), QLatin1String(kBusService), QLatin1String("GetNameOwner"));
    question << name;
    const QDBusMessage answer = m_connection.call(question, QDBus::Block, kOwnerQuestionTimeoutMilliseconds);
    if (answer.type() == QDBusMessage::ReplyMessage && answer.arguments().size() == 1) {
        becomeOwner(busName, answer.arguments().front().toString());
    }
}

void PostSignalReceiver::onNameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner) {
    const auto followed = m_owners.find(name.toStdString());
    if (followed == m_owners.end() || followed->second != oldOwner) return;
    becomeOwner(followed->first, newOwner);
}

// Its user is asked while the new owner is surely connected.
void PostSignalReceiver::becomeOwner(const std::string& busName, const QString& owner) {
    m_owners[busName] = owner;
    if (!owner.isEmpty()) senderRefusal(busName, owner);
}

bool PostSignalReceiver::isFromRequiredOwner(const std::string& name, const QString& sender) {
    const auto required = m_requiredOwners.find(name);
    if (required == m_requiredOwners.end()) return true;
    const auto owner = m_owners.find(required->second);
    const bool owns = owner != m_owners.end() && !owner->second.isEmpty() && owner->second == sender;
    if (!owns) {
        LV_LOG("notification \"%s\" from %s dropped: the sender does not own %s", name.c_str(),
               sender.toStdString().c_str(), required->second.c_str());
    }
    return owns;
}

// The bus hands over the sender's unique name with the message and knows whose
// it is while the sender is connected; unique names are never given twice, so
// an answer once had holds. A sender that has left cannot be told apart from
// one of another user, and is refused as such.
std::optional<PostSignalReceiver::Refusal> PostSignalReceiver::senderRefusal(const std::string& name,
                                                                             const QString& sender) {
    auto known = m_senderUsers.constFind(sender);
    if (known == m_senderUsers.constEnd()) {
        QDBusConnectionInterface* bus = m_connection.interface();
        if (bus == nullptr) return Refusal{name, Refusal::Reason::SenderUnknown, "no bus to ask about the sender"};
        const QDBusReply<uint> user = bus->serviceUid(sender);
        if (!user.isValid()) {
            if (user.error().name() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")) {
                return Refusal{name, Refusal::Reason::SenderLeft,
                               "the sender left the bus before the bus could say whose it is"};
            }
            return Refusal{name, Refusal::Reason::SenderUnknown,
                           "the bus does not say whose the sender is: " + user.error().message().toStdString()};
        }
        known = m_senderUsers.insert(sender, user.value());
    }
    if (known.value() == ::getuid()) return std::nullopt;
    return Refusal{name, Refusal::Reason::OtherUser,
                   "the sender is a process of user " + std::to_string(known.value())};
}

}  // namespace platform::qt
