#pragma once

#include <QByteArray>
#include <QDBusMessage>
#include <QJsonObject>
#include <QString>

namespace autotest_driver {

inline constexpr const char* kNotificationsPath = "/org/lumivane/Notifications";
inline constexpr const char* kNotificationsInterface = "org.lumivane.Notifications";
inline constexpr const char* kPostSignal = "Post";

// A Post signal (s name, s object, a{sv} user info) as JSON:
// {"notification": name, "userInfo": {key: {"type": D-Bus type, "value": value}}}.
// Nothing (an empty object) when the signal is not of that signature.
QJsonObject postAsJson(const QDBusMessage& message);

// The notification name of a Post signal; empty for other signals.
QString postName(const QDBusMessage& message);

}  // namespace autotest_driver
