#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <dbus/dbus.h>

// Method calls on the system bus over a private libdbus connection, so that the
// program's own bus connections are never touched. Every call waits at most
// kCallTimeoutMilliseconds for its reply.
namespace platform::displayprofile {

inline constexpr int kCallTimeoutMilliseconds = 5000;

struct DbusMessageUnref {
    void operator()(DBusMessage* message) const { dbus_message_unref(message); }
};
using DbusMessage = std::unique_ptr<DBusMessage, DbusMessageUnref>;

// The error of a failed call: its D-Bus name ("org.freedesktop.DBus.Error.ServiceUnknown") and message.
struct DbusError {
    std::string name;
    std::string message;
    std::string describe() const { return message.empty() ? name : message; }
};

class DbusSystemBus {
public:
    // The bus at $DBUS_SYSTEM_BUS_ADDRESS, or else the system bus; nothing, with the reason, without one.
    static std::unique_ptr<DbusSystemBus> connect(std::string* why);
    // The bus at a D-Bus address ("unix:path=...").
    static std::unique_ptr<DbusSystemBus> connectTo(const std::string& address, std::string* why);
    ~DbusSystemBus();
    DbusSystemBus(const DbusSystemBus&) = delete;
    DbusSystemBus& operator=(const DbusSystemBus&) = delete;

    bool canPassFileDescriptors() const;

    using Arguments = std::function<bool(DBusMessageIter&)>;
    // The reply of `method`; nothing, with the error, when the call failed or
    // its arguments could not be added.
    DbusMessage call(const std::string& destination, const std::string& path, const std::string& interface,
                     const std::string& method, const Arguments& arguments, DbusError* error);

private:
    explicit DbusSystemBus(DBusConnection* connection) : m_connection(connection) {}

    DBusConnection* m_connection;
};

// Argument writers for DbusSystemBus::call.
bool appendString(DBusMessageIter& arguments, const std::string& text);
bool appendObjectPath(DBusMessageIter& arguments, const std::string& path);
bool appendFileDescriptor(DBusMessageIter& arguments, int descriptor);
bool appendStringDictionary(DBusMessageIter& arguments, const std::vector<std::pair<std::string, std::string>>& entries);

// Reply readers: the reply's only value, when it has that type.
std::optional<std::string> replyObjectPath(DBusMessage* reply);
std::optional<std::vector<std::string>> replyObjectPaths(DBusMessage* reply);
// The object paths inside the variant that org.freedesktop.DBus.Properties.Get answers.
std::optional<std::vector<std::string>> replyVariantObjectPaths(DBusMessage* reply);

}  // namespace platform::displayprofile
