/*
 * Carries out a profile installation's steps as method calls to colord over one bus connection.
 * connect() hands out a client only after colord has answered; the caller then finds the display's
 * device, reads its profile list, registers a profile, and attaches it or makes it the default,
 * passing on the object paths that earlier calls returned. Most requests go through call(), which
 * reduces an error to text. registerProfile() and deleteProfile() use the bus directly because
 * they decide by the error's name. Failures come back as an empty value or false, and `why` may be
 * null.
 */
#include "ColordClient.h"

#include <cstdint>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace platform::displayprofile {
namespace {

constexpr const char* kManagerPath = "/org/freedesktop/ColorManager";
constexpr const char* kManagerInterface = "org.freedesktop.ColorManager";
constexpr const char* kDeviceInterface = "org.freedesktop.ColorManager.Device";
// This error and the next are answers rather than failures to registerProfile(), and this one also
// to deleteProfile(), so both are compared by name.
constexpr const char* kNotFound = "org.freedesktop.ColorManager.NotFound";
constexpr const char* kAlreadyExists = "org.freedesktop.ColorManager.AlreadyExists";

// A read-only descriptor that is closed on every way out of the scope. A failed open leaves a
// negative number, which get() hands out for the caller to check and the destructor skips. Copying
// is off because two owners would close the same number twice.
class FileDescriptor {
public:
    explicit FileDescriptor(const std::filesystem::path& file) : m_descriptor(::open(file.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~FileDescriptor() {
        if (m_descriptor >= 0) ::close(m_descriptor);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_descriptor; }

private:
    int m_descriptor;
};

}  // namespace

// The id depends on the bytes alone, so the same contents lead to the same colord profile in a
// later run and under another file name. With no bytes the hash keeps its start value, and the id
// is the prefix followed by cbf29ce484222325. Changing the prefix or the hash would make profiles
// registered earlier impossible to find.
std::string colordProfileId(std::span<const std::uint8_t> bytes) {
    // FNV-1a, 64 bits: an identity for the contents, not a security measure.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const std::uint8_t byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001b3ULL;
    }
    // Room for 16 hex digits and the terminating NUL; %016llx pads with zeros, so the id has the
    // same length for small hashes too.
    char text[17] = {};
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return std::string("lumivane-") + text;
}

std::unique_ptr<ColordClient> ColordClient::connect(std::string* why) {
    auto bus = DbusSystemBus::connect(why);
    if (!bus) return nullptr;
    std::unique_ptr<ColordClient> client(new ColordClient(std::move(bus)));
    // Any answer from the manager object shows colord runs (or was started for the call).
    if (!client->call(kManagerPath, kManagerInterface, "GetDevicesByKind",
                      [](DBusMessageIter& arguments) { return appendString(arguments, "display"); }, why)) {
        // Reached only when the call itself failed: an empty list of displays is still a reply, so
        // a colord without displays counts as present.
        return nullptr;
    }
    return client;
}

// Leaves `why` untouched on success and puts the method in front of the error otherwise, as in
// "colord AddProfile: ...". The error's name is not passed on separately, so callers that must
// tell errors apart cannot use this method.
DbusMessage ColordClient::call(const std::string& path, const std::string& interface, const std::string& method,
                               const DbusSystemBus::Arguments& arguments, std::string* why) {
    DbusError error;
    DbusMessage reply = m_bus->call(kColordService, path, interface, method, arguments, &error);
    if (!reply && why) *why = "colord " + method + ": " + error.describe();
    return reply;
}

// A known output name decides alone: when colord has no device for it, the result is nothing,
// without falling back to the only display. Without a name, a device is returned just for index 0
// with exactly one display known. With two displays even display 0 gets nothing, since no rule
// here ties colord's order to the desktop's.
std::optional<std::string> ColordClient::findDisplayDevice(const DisplayTarget& display, std::string* why) {
    if (!display.outputName.empty()) {
        const DbusMessage reply = call(kManagerPath, kManagerInterface, "FindDeviceByProperty",
                                       [&](DBusMessageIter& arguments) {
                                           return appendString(arguments, "XRANDR_name") &&
                                                  appendString(arguments, display.outputName);
                                       },
                                       why);
        return reply ? replyObjectPath(reply.get()) : std::nullopt;
    }
    const DbusMessage reply = call(kManagerPath, kManagerInterface, "GetDevicesByKind",
                                   [](DBusMessageIter& arguments) { return appendString(arguments, "display"); }, why);
    const auto devices = reply ? replyObjectPaths(reply.get()) : std::nullopt;
    if (!devices) return std::nullopt;
    if (display.index != 0 || devices->size() != 1) {
        if (why) {
            *why = "colord knows " + std::to_string(devices->size()) +
                   " displays and the output's name is unknown, so display " + std::to_string(display.index) +
                   " has no colord device";
        }
        return std::nullopt;
    }
    return devices->front();
}

// A device without profiles gives an empty list, while nothing means that the question failed;
// callers depend on the difference. The property arrives wrapped in a variant, which is why the
// variant reader is used.
std::optional<std::vector<std::string>> ColordClient::deviceProfiles(const std::string& device, std::string* why) {
    const DbusMessage reply = call(device, "org.freedesktop.DBus.Properties", "Get",
                                   [](DBusMessageIter& arguments) {
                                       return appendString(arguments, kDeviceInterface) &&
                                              appendString(arguments, "Profiles");
                                   },
                                   why);
    if (!reply) return std::nullopt;
    auto profiles = replyVariantObjectPaths(reply.get());
    if (!profiles && why) *why = "colord answered no profile list for " + device;
    return profiles;
}

// Looks for the id first and creates a profile only when that finds none. `created` decides the
// undo later: a profile found here belongs to someone else or to an earlier installation, and must
// not be deleted on behalf of this one.
std::optional<ColordClient::Registration> ColordClient::registerProfile(const std::filesystem::path& file,
                                                                        std::span<const std::uint8_t> bytes,
                                                                        std::string* why) {
    const std::string id = colordProfileId(bytes);
    // Nothing can mean "not found" or "failed". For the first, `why` stays untouched, because the
    // caller then goes on to create the profile.
    const auto findById = [&]() -> std::optional<Registration> {
        DbusError error;
        const DbusMessage reply = m_bus->call(kColordService, kManagerPath, kManagerInterface, "FindProfileById",
                                              [&](DBusMessageIter& arguments) { return appendString(arguments, id); },
                                              &error);
        if (!reply) {
            if (error.name != kNotFound && why) *why = "colord FindProfileById: " + error.describe();
            return std::nullopt;
        }
        const auto path = replyObjectPath(reply.get());
        if (!path) return std::nullopt;
        return Registration{*path, false};
    };
    if (auto known = findById()) return known;

    // colord reads the profile through the descriptor: it may not be allowed into the user's home.
    const FileDescriptor descriptor(file);
    if (descriptor.get() < 0) {
        if (why) *why = "cannot open " + file.string();
        return std::nullopt;
    }
    // The method and its arguments have to change together: the descriptor is the third argument
    // of CreateProfileWithFd and does not exist in CreateProfile, where colord has just the file
    // name to go by.
    const bool withDescriptor = m_bus->canPassFileDescriptors();
    DbusError error;
    const DbusMessage reply = m_bus->call(
        kColordService, kManagerPath, kManagerInterface, withDescriptor ? "CreateProfileWithFd" : "CreateProfile",
        [&](DBusMessageIter& arguments) {
            return appendString(arguments, id) && appendString(arguments, "normal") &&
                   (!withDescriptor || appendFileDescriptor(arguments, descriptor.get())) &&
                   appendStringDictionary(arguments, {{"Filename", file.string()}});
        },
        &error);
    if (!reply) {
        // The second lookup reports created = false, so the undo leaves the other party's profile
        // alone.
        if (error.name == kAlreadyExists) return findById();  // created meanwhile by someone else
        if (why) *why = "colord CreateProfile: " + error.describe();
        return std::nullopt;
    }
    const auto path = replyObjectPath(reply.get());
    if (!path) {
        if (why) *why = "colord answered CreateProfile without a profile";
        return std::nullopt;
    }
    return Registration{*path, true};
}

// As with the next two methods, any reply counts as success and its contents are not read; the
// result is false only when the call failed.
bool ColordClient::addProfile(const std::string& device, const std::string& profile, std::string* why) {
    // "hard": the user's own choice, kept in colord's mapping database.
    return static_cast<bool>(call(device, kDeviceInterface, "AddProfile",
                                  [&](DBusMessageIter& arguments) {
                                      return appendString(arguments, "hard") && appendObjectPath(arguments, profile);
                                  },
                                  why));
}

// Detaches the profile from the device; the profile itself stays known to colord until
// deleteProfile().
bool ColordClient::removeProfile(const std::string& device, const std::string& profile, std::string* why) {
    return static_cast<bool>(call(device, kDeviceInterface, "RemoveProfile",
                                  [&](DBusMessageIter& arguments) { return appendObjectPath(arguments, profile); },
                                  why));
}

// A reply does not prove the new order. Callers read deviceProfiles() again and compare its first
// entry.
bool ColordClient::makeProfileDefault(const std::string& device, const std::string& profile, std::string* why) {
    return static_cast<bool>(call(device, kDeviceInterface, "MakeProfileDefault",
                                  [&](DBusMessageIter& arguments) { return appendObjectPath(arguments, profile); },
                                  why));
}

// Because a missing profile counts as deleted, an undo that stopped halfway can be repeated from
// the start.
bool ColordClient::deleteProfile(const std::string& profile, std::string* why) {
    DbusError error;
    const DbusMessage reply = m_bus->call(
        kColordService, kManagerPath, kManagerInterface, "DeleteProfile",
        [&](DBusMessageIter& arguments) { return appendObjectPath(arguments, profile); }, &error);
    // A profile colord has dropped meanwhile (it forgets "normal" ones on restart) is gone already.
    if (reply || error.name == kNotFound) return true;
    if (why) *why = "colord DeleteProfile: " + error.describe();
    return false;
}

}  // namespace platform::displayprofile
