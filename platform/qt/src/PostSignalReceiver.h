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

namespace platform::qt {

inline constexpr const char* kNotificationsPath = "/org/lumivane/Notifications";
inline constexpr const char* kNotificationsInterface = "org.lumivane.Notifications";
inline constexpr const char* kPostSignal = "Post";

// Listens for Post signals of other processes of this user and hands over the
// ones that are well formed, on the thread it lives on (the main thread).
class PostSignalReceiver final : public QObject {
    Q_OBJECT

public:
    using Accepted = std::function<void(const Notification&)>;

    PostSignalReceiver(QDBusConnection connection, Accepted accepted);
    bool isListening() const { return m_listening; }

    // Notifications `name` are accepted only from the current owner of `busName`.
    void requireSenderOwning(std::string name, std::string busName);

public Q_SLOTS:
    void onPost(const QDBusMessage& message);

private:
    bool isFromThisUser(const QString& sender);
    bool isFromRequiredOwner(const std::string& name, const QString& sender);

    QDBusConnection m_connection;
    Accepted m_accepted;
    QHash<QString, uint> m_senderUsers;
    std::map<std::string, std::string> m_requiredOwners;  // notification name -> bus name
    bool m_listening = false;
};

}  // namespace platform::qt
