#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>
#include <QObject>
#include <QString>

#include "platform/NotificationCenter.h"
#include "platform/qt/DistributedNotifications.h"

namespace platform::qt {

inline constexpr const char* kNotificationsPath = "/org/lumivane/Notifications";
inline constexpr const char* kNotificationsInterface = "org.lumivane.Notifications";
inline constexpr const char* kPostSignal = "Post";

// Listens for Post signals of other processes of this user and hands over the
// ones that are well formed, on the thread it lives on (the main thread). The
// others go to `refused` when their name can be read; none is dropped unsaid.
class PostSignalReceiver final : public QObject {
    Q_OBJECT

public:
    using Accepted = std::function<void(const Notification&)>;
    using Refusal = DistributedNotifications::Refusal;
    using Refused = std::function<void(const Refusal&)>;

    PostSignalReceiver(QDBusConnection connection, Accepted accepted, Refused refused);
    bool isListening() const { return m_listening; }

    // Notifications `name` are accepted only from the process that owned
    // `busName` when it sent them.
    void requireSenderOwning(std::string name, std::string busName);

public Q_SLOTS:
    void onPost(const QDBusMessage& message);
    void onNameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);

private:
    // Why the sender is not known to be a process of this user; nothing when it is one.
    std::optional<Refusal> senderRefusal(const std::string& name, const QString& sender);
    void refuse(Refusal refusal, const QString& sender);
    bool isFromRequiredOwner(const std::string& name, const QString& sender);
    void followOwnerOf(const std::string& busName);
    void becomeOwner(const std::string& busName, const QString& owner);

    QDBusConnection m_connection;
    Accepted m_accepted;
    Refused m_refused;
    QHash<QString, uint> m_senderUsers;
    std::map<std::string, std::string> m_requiredOwners;  // notification name -> bus name
    std::map<std::string, QString> m_owners;              // followed bus name -> its owner's unique name
    bool m_listening = false;
};

}  // namespace platform::qt
