/*
 * Sends blocking method calls over a D-Bus connection of its own and converts between libdbus
 * iterators and C++ values. A caller connects, passes call() a function that writes the arguments
 * with the append helpers, and unpacks the returned message with the reply helpers. The order of
 * the appends becomes the message's signature, so it must match the method called. Connection,
 * messages and libdbus errors each have an owning object, so early returns release them.
 */
#include "DbusSystemBus.h"

#include <cstdlib>

namespace platform::displayprofile {
namespace {

constexpr const char* kDefaultSystemBusAddress = "unix:path=/var/run/dbus/system_bus_socket";

// Owns a libdbus DBusError, which must be initialised before use and freed afterwards. take()
// copies name and message into the program's own DbusError, so the result outlives this object;
// null fields, as when no error is set, become empty strings.
class ScopedError {
public:
    ScopedError() { dbus_error_init(&m_error); }
    ~ScopedError() { dbus_error_free(&m_error); }
    ScopedError(const ScopedError&) = delete;
    ScopedError& operator=(const ScopedError&) = delete;

    DBusError* get() { return &m_error; }
    bool isSet() const { return dbus_error_is_set(&m_error) != 0; }
    DbusError take() const {
        return {m_error.name ? m_error.name : "", m_error.message ? m_error.message : ""};
    }

private:
    DBusError m_error;
};

// Object paths of an array iterator; nothing when an element is of another type.
std::optional<std::vector<std::string>> objectPathsOf(DBusMessageIter& array) {
    // The element type comes from the array's signature, so an empty array of object paths passes
    // and gives an empty list, while an empty array of strings gives nothing.
    if (dbus_message_iter_get_arg_type(&array) != DBUS_TYPE_ARRAY ||
        dbus_message_iter_get_element_type(&array) != DBUS_TYPE_OBJECT_PATH) {
        return std::nullopt;
    }
    std::vector<std::string> paths;
    DBusMessageIter element;
    dbus_message_iter_recurse(&array, &element);
    // Past the last element the type reads as invalid, which ends the loop.
    while (dbus_message_iter_get_arg_type(&element) == DBUS_TYPE_OBJECT_PATH) {
        const char* path = nullptr;
        dbus_message_iter_get_basic(&element, &path);
        // libdbus hands out a pointer into the message, so the text is copied before the message
        // can go away.
        paths.emplace_back(path);
        dbus_message_iter_next(&element);
    }
    return paths;
}

}  // namespace

std::unique_ptr<DbusSystemBus> DbusSystemBus::connect(std::string* why) {
    // The address is read on every call (libdbus's own bus lookup keeps the
    // first one it saw for the life of the process).
    const char* configured = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
    // A variable that is set but empty counts as unset.
    return connectTo(configured && *configured ? configured : kDefaultSystemBusAddress, why);
}

std::unique_ptr<DbusSystemBus> DbusSystemBus::connectTo(const std::string& address, std::string* why) {
    ScopedError error;
    DBusConnection* connection = dbus_connection_open_private(address.c_str(), error.get());
    if (connection == nullptr) {
        if (why) *why = "no system bus at " + address + ": " + error.take().describe();
        return nullptr;
    }
    // libdbus can end the whole process when a bus connection drops; here a lost bus must only
    // make calls fail.
    dbus_connection_set_exit_on_disconnect(connection, FALSE);
    // Ownership is taken before registering, so that a refused registration closes the connection
    // through the destructor.
    std::unique_ptr<DbusSystemBus> bus(new DbusSystemBus(connection));
    // Introduces the connection to the bus, which does not accept other calls from it before that.
    if (!dbus_bus_register(connection, error.get())) {
        if (why) *why = "the system bus at " + address + " refused the connection: " + error.take().describe();
        return nullptr;
    }
    return bus;
}

// A private connection has to be closed by its owner before the last reference is dropped;
// releasing the reference alone is an error in libdbus.
DbusSystemBus::~DbusSystemBus() {
    dbus_connection_close(m_connection);
    dbus_connection_unref(m_connection);
}

// The answer holds for this connection, because descriptor passing is negotiated with the bus
// while connecting.
bool DbusSystemBus::canPassFileDescriptors() const {
    return dbus_connection_can_send_type(m_connection, DBUS_TYPE_UNIX_FD) != 0;
}

// Can fail at three stages: building the request, writing its arguments and waiting for the reply.
// The first two end before anything is sent. `error` may be null and stays untouched on success.
DbusMessage DbusSystemBus::call(const std::string& destination, const std::string& path,
                                const std::string& interface, const std::string& method,
                                const Arguments& arguments, DbusError* error) {
    const DbusMessage request(
        dbus_message_new_method_call(destination.c_str(), path.c_str(), interface.c_str(), method.c_str()));
    if (!request) {
        if (error) *error = {"org.freedesktop.DBus.Error.NoMemory", "cannot build the call " + method};
        return nullptr;
    }
    DBusMessageIter iterator;
    dbus_message_iter_init_append(request.get(), &iterator);
    // An empty function means a method without arguments.
    if (arguments && !arguments(iterator)) {
        if (error) *error = {"org.freedesktop.DBus.Error.InvalidArgs", "cannot add the arguments of " + method};
        return nullptr;
    }
    ScopedError failure;
    // Blocks the calling thread until the reply, an error or the timeout. An error reply from the
    // service also ends as a null reply, with its name and message in `failure`.
    DbusMessage reply(
        dbus_connection_send_with_reply_and_block(m_connection, request.get(), kCallTimeoutMilliseconds, failure.get()));
    if (!reply) {
        if (error) *error = failure.isSet() ? failure.take() : DbusError{"", method + " got no reply"};
        return nullptr;
    }
    return reply;
}

bool appendString(DBusMessageIter& arguments, const std::string& text) {
    // D-Bus strings are UTF-8 without NUL; libdbus warns instead of failing on others.
    if (text.find('\0') != std::string::npos || !dbus_validate_utf8(text.c_str(), nullptr)) return false;
    // libdbus takes the address of a pointer to the text, hence the local variable, and copies the
    // text into the message.
    const char* value = text.c_str();
    return dbus_message_iter_append_basic(&arguments, DBUS_TYPE_STRING, &value) != 0;
}

// The path is checked first because libdbus treats a malformed one as a programming error:
// "/org/a" passes, "org/a" and "/org/a/" do not.
bool appendObjectPath(DBusMessageIter& arguments, const std::string& path) {
    if (!dbus_validate_path(path.c_str(), nullptr)) return false;
    const char* value = path.c_str();
    return dbus_message_iter_append_basic(&arguments, DBUS_TYPE_OBJECT_PATH, &value) != 0;
}

// libdbus duplicates the descriptor for the message, so the caller still owns its own and has to
// close it.
bool appendFileDescriptor(DBusMessageIter& arguments, int descriptor) {
    return dbus_message_iter_append_basic(&arguments, DBUS_TYPE_UNIX_FD, &descriptor) != 0;
}

bool appendStringDictionary(DBusMessageIter& arguments,
                            const std::vector<std::pair<std::string, std::string>>& entries) {
    DBusMessageIter array;
    if (!dbus_message_iter_open_container(&arguments, DBUS_TYPE_ARRAY, "{ss}", &array)) return false;
    // A refused string is remembered instead of returned at once, so that the open entry and the
    // array still get closed.
    bool appended = true;
    for (const auto& [key, value] : entries) {
        DBusMessageIter entry;
        if (!dbus_message_iter_open_container(&array, DBUS_TYPE_DICT_ENTRY, nullptr, &entry)) return false;
        appended = appended && appendString(entry, key) && appendString(entry, value);
        if (!dbus_message_iter_close_container(&array, &entry)) return false;
    }
    // The close stands first in the condition so that it runs even when a string was refused.
    return dbus_message_iter_close_container(&arguments, &array) != 0 && appended;
}

// Looks at the first value only; a reply without values or with another type there gives nothing.
std::optional<std::string> replyObjectPath(DBusMessage* reply) {
    DBusMessageIter iterator;
    if (!dbus_message_iter_init(reply, &iterator) || dbus_message_iter_get_arg_type(&iterator) != DBUS_TYPE_OBJECT_PATH) {
        return std::nullopt;
    }
    const char* path = nullptr;
    dbus_message_iter_get_basic(&iterator, &path);
    return std::string(path);
}

std::optional<std::vector<std::string>> replyObjectPaths(DBusMessage* reply) {
    DBusMessageIter iterator;
    if (!dbus_message_iter_init(reply, &iterator)) return std::nullopt;
    return objectPathsOf(iterator);
}

std::optional<std::vector<std::string>> replyVariantObjectPaths(DBusMessage* reply) {
    DBusMessageIter iterator;
    if (!dbus_message_iter_init(reply, &iterator) || dbus_message_iter_get_arg_type(&iterator) != DBUS_TYPE_VARIANT) {
        return std::nullopt;
    }
    // A variant holds a single value, so stepping into it lands directly on the array that
    // objectPathsOf() checks.
    DBusMessageIter inner;
    dbus_message_iter_recurse(&iterator, &inner);
    return objectPathsOf(inner);
}

}  // namespace platform::displayprofile
