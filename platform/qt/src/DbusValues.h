#pragma once

#include <optional>
#include <string>

#include <QVariant>
#include <QVariantMap>

#include "platform/Value.h"

// User-info values to and from what QtDBus marshals (see DistributedNotifications.h).
namespace platform::qt::dbus_values {

// The a{sv} of a user info; nothing, with the reason, when a value cannot travel.
std::optional<QVariantMap> toMap(const UserInfo& userInfo, std::string* why);

// The user info of an a{sv} argument as QtDBus hands it over; nothing, with
// the reason, when it holds a value of another kind or a real that is not
// finite.
std::optional<UserInfo> fromMapArgument(const QVariant& argument, std::string* why);

}  // namespace platform::qt::dbus_values
