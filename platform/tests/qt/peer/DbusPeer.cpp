// Test helper: another program on the session bus, written on libdbus apart
// from the Qt layer. It prints every Post signal of other senders as it reads
// it from the raw message (signature and typed values), echoes well-formed
// ones back as "PeerEcho" (object: the name it got), and on "PeerSendWrong"
// sends Post signals of wrong shapes followed by "PeerDone".
// Usage: DbusPeer [--own <bus name>]
#include <cmath>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include <dbus/dbus.h>

namespace {

// Signals sent from here carry this path and interface. The match rule in main spells the
// interface out again, so the two must change together.
constexpr const char* kPath = "/org/lumivane/Notifications";
constexpr const char* kInterface = "org.lumivane.Notifications";

// Declared ahead because dump and dumpAll call each other to walk nested containers.
std::string dump(DBusMessageIter* iterator);

// Joins the values from the iterator's position to the end of its level and leaves the iterator
// there. Arguments are joined with a space, array elements with a comma, and the key and value of
// a dictionary entry with "=". An empty container gives an empty text.
std::string dumpAll(DBusMessageIter* iterator, const char* separator) {
    std::string text;
    for (bool first = true; dbus_message_iter_get_arg_type(iterator) != DBUS_TYPE_INVALID;
         dbus_message_iter_next(iterator), first = false) {
        if (!first) text += separator;
        text += dump(iterator);
    }
    return text;
}

// Writes one value as its D-Bus type letter, a colon and the value, without moving the iterator. A
// variant adds no mark of its own, only its content shows: a user info with a 64-bit Status of 407
// becomes a{sv}[s:"Status"=x:407].
std::string dump(DBusMessageIter* iterator) {
    const int type = dbus_message_iter_get_arg_type(iterator);
    char buffer[64];
    switch (type) {
    case DBUS_TYPE_STRING: {
        // libdbus hands out a pointer into the message, so the text is copied into the result
        // before the message is released.
        const char* value = nullptr;
        dbus_message_iter_get_basic(iterator, &value);
        return std::string("s:\"") + value + "\"";
    }
    case DBUS_TYPE_BOOLEAN: {
        // D-Bus booleans are read as 32 bits; a C++ bool would be too small for what libdbus
        // writes here.
        dbus_bool_t value = FALSE;
        dbus_message_iter_get_basic(iterator, &value);
        return value ? "b:true" : "b:false";
    }
    case DBUS_TYPE_INT32: {
        dbus_int32_t value = 0;
        dbus_message_iter_get_basic(iterator, &value);
        std::snprintf(buffer, sizeof buffer, "i:%" PRId32, value);
        return buffer;
    }
    case DBUS_TYPE_INT64: {
        dbus_int64_t value = 0;
        dbus_message_iter_get_basic(iterator, &value);
        std::snprintf(buffer, sizeof buffer, "x:%" PRId64, static_cast<std::int64_t>(value));
        return buffer;
    }
    case DBUS_TYPE_DOUBLE: {
        double value = 0;
        dbus_message_iter_get_basic(iterator, &value);
        // 17 significant digits are enough to tell any two doubles apart, while %g drops trailing
        // zeros, so 0.25 still prints as 0.25.
        std::snprintf(buffer, sizeof buffer, "d:%.17g", value);
        return buffer;
    }
    case DBUS_TYPE_VARIANT: {
        DBusMessageIter inner;
        dbus_message_iter_recurse(iterator, &inner);
        return dump(&inner);
    }
    case DBUS_TYPE_ARRAY: {
        // The caller owns this text and must release it with dbus_free. It is the whole array
        // type, such as "av", so even an empty array shows its element type.
        char* signature = dbus_message_iter_get_signature(iterator);
        std::string text = signature;
        dbus_free(signature);
        DBusMessageIter inner;
        dbus_message_iter_recurse(iterator, &inner);
        return text + "[" + dumpAll(&inner, ",") + "]";
    }
    case DBUS_TYPE_DICT_ENTRY: {
        DBusMessageIter inner;
        dbus_message_iter_recurse(iterator, &inner);
        return dumpAll(&inner, "=");
    }
    default:
        // A type without a case above still shows its letter: an unsigned 32-bit value prints as
        // "u:?".
        std::snprintf(buffer, sizeof buffer, "%c:?", static_cast<char>(type));
        return buffer;
    }
}

// Copies one value, containers included, from a read iterator to a write one.
void copy(DBusMessageIter* from, DBusMessageIter* to) {
    const int type = dbus_message_iter_get_arg_type(from);
    if (dbus_type_is_basic(type)) {
        // A union with room for each basic type. For a string it holds only a pointer into the
        // source message, and appending copies the text.
        DBusBasicValue value;
        dbus_message_iter_get_basic(from, &value);
        dbus_message_iter_append_basic(to, type, &value);
        return;
    }
    DBusMessageIter inner;
    DBusMessageIter innerOut;
    dbus_message_iter_recurse(from, &inner);
    char* signature = nullptr;
    // Opening a variant for writing needs the type of its content, which is read here from the
    // value inside.
    if (type == DBUS_TYPE_VARIANT || type == DBUS_TYPE_ARRAY) signature = dbus_message_iter_get_signature(&inner);
    // An array's element signature is its own signature without the leading "a".
    std::string element;
    if (type == DBUS_TYPE_ARRAY) {
        char* arraySignature = dbus_message_iter_get_signature(from);
        // For "a{sv}" this gives "{sv}". Taking it from the array itself also works when there is
        // no element to ask.
        element = arraySignature + 1;
        dbus_free(arraySignature);
    }
    // libdbus wants the content type for arrays and variants, and null for a dictionary entry,
    // whose types follow from the enclosing array.
    dbus_message_iter_open_container(to, type,
                                     type == DBUS_TYPE_ARRAY     ? element.c_str()
                                     : type == DBUS_TYPE_VARIANT ? signature
                                                                 : nullptr,
                                     &innerOut);
    // Runs once for a variant, twice for a dictionary entry and not at all for an empty array,
    // which is still opened and closed and so arrives as an empty array.
    for (; dbus_message_iter_get_arg_type(&inner) != DBUS_TYPE_INVALID; dbus_message_iter_next(&inner)) {
        copy(&inner, &innerOut);
    }
    dbus_message_iter_close_container(to, &innerOut);
    // Still null for a dictionary entry, which dbus_free accepts.
    dbus_free(signature);
}

// Starts a Post signal with its name and an empty object. The third argument is left to the
// caller, who also owns the message and gives it up through sendAndFree.
DBusMessage* newPost(const char* name) {
    DBusMessage* signal = dbus_message_new_signal(kPath, kInterface, "Post");
    const char* object = "";
    dbus_message_append_args(signal, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING, &object, DBUS_TYPE_INVALID);
    return signal;
}

// Sending puts the message in the connection's outgoing queue, which holds its own reference, so
// ours can go at once. What is not written immediately leaves during the main loop's read_write.
// The caller must not touch the message afterwards.
void sendAndFree(DBusConnection* bus, DBusMessage* signal) {
    dbus_connection_send(bus, signal, nullptr);
    dbus_message_unref(signal);
}

// Sends the received user info back with the received name in the object field; the original
// object is not returned. The message must have the signature ssa{sv}, because two arguments are
// skipped and the third copied without a check.
void echo(DBusConnection* bus, DBusMessage* received, const char* name) {
    DBusMessage* signal = dbus_message_new_signal(kPath, kInterface, "Post");
    const char* echoName = "PeerEcho";
    dbus_message_append_args(signal, DBUS_TYPE_STRING, &echoName, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID);
    DBusMessageIter from;
    DBusMessageIter to;
    dbus_message_iter_init(received, &from);
    dbus_message_iter_next(&from);
    dbus_message_iter_next(&from);
    // Appending continues after the two strings already in the signal, so the copy becomes its
    // third argument.
    dbus_message_iter_init_append(signal, &to);
    copy(&from, &to);
    sendAndFree(bus, signal);
}

// Signals the Qt layer must drop: wrong signatures, and a value of a kind it does not carry.
void sendWrongShapes(DBusConnection* bus) {
    const char* name = "AlgoStatus";
    const char* text = "x";
    // Signature "ss": the user info is absent.
    DBusMessage* tooShort = dbus_message_new_signal(kPath, kInterface, "Post");
    dbus_message_append_args(tooShort, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID);
    sendAndFree(bus, tooShort);

    // Signature "sss": a string stands where the dictionary belongs.
    DBusMessage* threeStrings = newPost(name);
    dbus_message_append_args(threeStrings, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID);
    sendAndFree(bus, threeStrings);

    // Signature "ssa{ss}": a dictionary, but with plain strings instead of variants as values.
    DBusMessage* stringMap = newPost(name);
    DBusMessageIter append;
    DBusMessageIter map;
    DBusMessageIter entry;
    dbus_message_iter_init_append(stringMap, &append);
    dbus_message_iter_open_container(&append, DBUS_TYPE_ARRAY, "{ss}", &map);
    dbus_message_iter_open_container(&map, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
    dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &text);
    dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &text);
    dbus_message_iter_close_container(&map, &entry);
    dbus_message_iter_close_container(&append, &map);
    sendAndFree(bus, stringMap);

    // The signature is the right ssa{sv}; only the unsigned 32-bit type inside the variant is
    // wrong, so the receiver has to look at the value to notice.
    DBusMessage* unsignedValue = newPost(name);
    DBusMessageIter variant;
    const char* key = "Status";
    const dbus_uint32_t value = 407;
    dbus_message_iter_init_append(unsignedValue, &append);
    dbus_message_iter_open_container(&append, DBUS_TYPE_ARRAY, "{sv}", &map);
    dbus_message_iter_open_container(&map, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
    dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
    dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "u", &variant);
    dbus_message_iter_append_basic(&variant, DBUS_TYPE_UINT32, &value);
    dbus_message_iter_close_container(&entry, &variant);
    dbus_message_iter_close_container(&map, &entry);
    dbus_message_iter_close_container(&append, &map);
    sendAndFree(bus, unsignedValue);

    // A real that is no number, as a value and inside an array.
    for (const bool inArray : {false, true}) {
        DBusMessage* notANumber = newPost(name);
        DBusMessageIter array;
        const double nan = std::nan("");
        dbus_message_iter_init_append(notANumber, &append);
        dbus_message_iter_open_container(&append, DBUS_TYPE_ARRAY, "{sv}", &map);
        dbus_message_iter_open_container(&map, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
        dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
        // The type announced here must match what is appended below: a bare double, or an array of
        // variants that holds one.
        dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, inArray ? "av" : "d", &variant);
        if (inArray) {
            DBusMessageIter item;
            dbus_message_iter_open_container(&variant, DBUS_TYPE_ARRAY, "v", &array);
            dbus_message_iter_open_container(&array, DBUS_TYPE_VARIANT, "d", &item);
            dbus_message_iter_append_basic(&item, DBUS_TYPE_DOUBLE, &nan);
            // Containers close from the inside out, each against the iterator it was opened from.
            dbus_message_iter_close_container(&array, &item);
            dbus_message_iter_close_container(&variant, &array);
        } else {
            dbus_message_iter_append_basic(&variant, DBUS_TYPE_DOUBLE, &nan);
        }
        dbus_message_iter_close_container(&entry, &variant);
        dbus_message_iter_close_container(&map, &entry);
        dbus_message_iter_close_container(&append, &map);
        sendAndFree(bus, notANumber);
    }

    // Well formed, with an empty user info, so it can be delivered. It goes last so that its
    // arrival tells the receiver that the wrong signals have already come through.
    DBusMessage* done = newPost("PeerDone");
    dbus_message_iter_init_append(done, &append);
    dbus_message_iter_open_container(&append, DBUS_TYPE_ARRAY, "{sv}", &map);
    dbus_message_iter_close_container(&append, &map);
    sendAndFree(bus, done);
}

}  // namespace

// Connects, subscribes, takes a name if asked, and only then prints "ready", the line a test waits
// for before it posts. After that it serves signals until the connection closes. A setup error
// goes to stderr and ends the program with 1.
int main(int argc, char** argv) {
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* bus = dbus_bus_get(DBUS_BUS_SESSION, &error);
    if (bus == nullptr) {
        std::fprintf(stderr, "no session bus: %s\n", error.message);
        return 1;
    }
    // With an error to fill in, this call waits for the bus to reply, so the subscription is in
    // force before "ready" is printed.
    dbus_bus_add_match(bus, "type='signal',interface='org.lumivane.Notifications',member='Post'", &error);
    if (argc == 3 && std::strcmp(argv[1], "--own") == 0) {
        // The flag keeps this program from being put in line for a name that another connection
        // holds.
        dbus_bus_request_name(bus, argv[2], DBUS_NAME_FLAG_DO_NOT_QUEUE, &error);
    }
    if (dbus_error_is_set(&error)) {
        std::fprintf(stderr, "%s\n", error.message);
        return 1;
    }
    std::printf("ready\n");
    // Output to a pipe is buffered in blocks, so without the flush the waiting test would not see
    // the line.
    std::fflush(stdout);
    // The match rule also lets this program's own signals through. Comparing senders with this
    // name keeps it from echoing its own echoes without end.
    const std::string self = dbus_bus_get_unique_name(bus);
    // Blocks without a time limit until there is traffic, and returns false once the connection is
    // closed.
    while (dbus_connection_read_write(bus, -1)) {
        // One read can bring in several messages, so the queue is emptied before blocking again;
        // otherwise the rest would sit until new traffic came.
        while (DBusMessage* message = dbus_connection_pop_message(bus)) {
            const char* sender = dbus_message_get_sender(message);
            if (dbus_message_is_signal(message, kInterface, "Post") && sender && self != sender) {
                DBusMessageIter arguments;
                std::string name;
                std::string line = dbus_message_get_signature(message);
                // False for a signal without arguments, which leaves the name empty and prints an
                // empty line.
                if (dbus_message_iter_init(message, &arguments)) {
                    if (dbus_message_iter_get_arg_type(&arguments) == DBUS_TYPE_STRING) {
                        const char* first = nullptr;
                        dbus_message_iter_get_basic(&arguments, &first);
                        // Copied because the pointer belongs to the message. Reading does not move
                        // the iterator, so the dump below still begins with this first argument.
                        name = first;
                    }
                    line += " " + dumpAll(&arguments, " ");
                }
                std::printf("%s\n", line.c_str());
                std::fflush(stdout);
                if (name == "PeerSendWrong") {
                    // Checked before the signature, so this request gets the wrong signals as its
                    // answer and no echo.
                    sendWrongShapes(bus);
                } else if (std::strcmp(dbus_message_get_signature(message), "ssa{sv}") == 0) {
                    echo(bus, message, name.c_str());
                }
            }
            // A popped message belongs to the caller, whether or not it was a signal of interest.
            dbus_message_unref(message);
        }
    }
    return 0;
}
