/*
 * Drives colord over D-Bus to make a temporary display device, give it profiles and read back what
 * colord holds. create opens the connection and asks the manager for the device; the object then
 * keeps the connection and the device's object path, which the later calls use. profiles and
 * addDefaultProfile throw with colord's error when a call fails, while create and profileFilename
 * answer with nothing. Profiles that were added are remembered, so that the destructor can take
 * their mappings back over the same connection.
 */
#include "platform/testing/ColordTestDevice.h"

#include <stdexcept>

#include <unistd.h>

#include "ColordClient.h"
#include "DbusSystemBus.h"

namespace platform::testing {

using displayprofile::DbusError;
using displayprofile::DbusMessage;
using displayprofile::DbusSystemBus;

namespace {

constexpr const char* kManagerPath = "/org/freedesktop/ColorManager";
constexpr const char* kManagerInterface = "org.freedesktop.ColorManager";
constexpr const char* kDeviceInterface = "org.freedesktop.ColorManager.Device";

// The string inside the variant that org.freedesktop.DBus.Properties.Get answers.
std::optional<std::string> variantString(DBusMessage* reply) {
    DBusMessageIter iterator;
    // The type is checked at both levels before anything is read: an empty reply, a first argument
    // that is no variant, or a variant of another type gives nothing.
    if (!dbus_message_iter_init(reply, &iterator) || dbus_message_iter_get_arg_type(&iterator) != DBUS_TYPE_VARIANT) {
        return std::nullopt;
    }
    DBusMessageIter inner;
    dbus_message_iter_recurse(&iterator, &inner);
    if (dbus_message_iter_get_arg_type(&inner) != DBUS_TYPE_STRING) return std::nullopt;
    const char* text = nullptr;
    dbus_message_iter_get_basic(&inner, &text);
    // The text belongs to the message, so it is copied before the caller lets the reply go.
    return std::string(text);
}

}  // namespace

// Keeps the D-Bus types out of the public header, which only declares this struct, and puts
// colord's service name into each call.
struct ColordTestDevice::Bus {
    std::unique_ptr<DbusSystemBus> bus;

    DbusMessage call(const std::string& path, const std::string& interface, const std::string& method,
                     const DbusSystemBus::Arguments& arguments, DbusError* error = nullptr) {
        // The wrapper is given an error object in any case, so a caller with no use for the reason
        // can leave `error` null.
        DbusError failure;
        DbusMessage reply = bus->call(displayprofile::kColordService, path, interface, method, arguments, &failure);
        if (error) *error = failure;
        return reply;
    }
    DbusMessage callOrThrow(const std::string& path, const std::string& interface, const std::string& method,
                            const DbusSystemBus::Arguments& arguments) {
        DbusError error;
        DbusMessage reply = call(path, interface, method, arguments, &error);
        // A null reply is what marks a failed call; the method's name goes into the text to tell
        // which step of a test failed.
        if (!reply) throw std::runtime_error("colord " + method + ": " + error.describe());
        return reply;
    }
};

std::unique_ptr<ColordTestDevice> ColordTestDevice::create(const std::string& address, const std::string& outputName,
                                                           std::string* why) {
    auto bus = std::make_unique<Bus>();
    bus->bus = DbusSystemBus::connectTo(address, why);
    if (!bus->bus) return nullptr;
    // The process id keeps test runs side by side apart: process 812 with output DP-1 asks for
    // lumivane-test-812-DP-1. Two devices for the same output in one process would ask for the
    // same id.
    const std::string id = "lumivane-test-" + std::to_string(::getpid()) + "-" + outputName;
    DbusError error;
    const DbusMessage reply = bus->call(kManagerPath, kManagerInterface, "CreateDevice",
                                        [&](DBusMessageIter& arguments) {
                                            // CreateDevice takes the id, the scope and the
                                            // properties in this order; the first append that
                                            // fails skips the rest and makes the function return
                                            // false.
                                            return displayprofile::appendString(arguments, id) &&
                                                   displayprofile::appendString(arguments, "temp") &&
                                                   displayprofile::appendStringDictionary(
                                                       arguments, {{"Kind", "display"},
                                                                   {"Colorspace", "rgb"},
                                                                   {"XRANDR_name", outputName}});
                                        },
                                        &error);
    const auto path = reply ? displayprofile::replyObjectPath(reply.get()) : std::nullopt;
    if (!path) {
        if (why) *why = "colord made no test device: " + error.describe();
        return nullptr;
    }
    // std::make_unique cannot reach the private constructor, hence the plain new.
    return std::unique_ptr<ColordTestDevice>(new ColordTestDevice(std::move(bus), *path));
}

ColordTestDevice::ColordTestDevice(std::unique_ptr<Bus> bus, std::string path)
    : m_bus(std::move(bus)), m_path(std::move(path)) {}

ColordTestDevice::~ColordTestDevice() {
    // The device and the temporary profiles go with the connection; the
    // device-to-profile mappings colord keeps on disk are taken back here.
    for (const std::string& profile : m_addedProfiles) {
        // Uses call and not callOrThrow: a destructor must not throw, and one profile that cannot
        // be removed must not keep the others from their turn.
        m_bus->call(m_path, kDeviceInterface, "RemoveProfile", [&](DBusMessageIter& arguments) {
            return displayprofile::appendObjectPath(arguments, profile);
        });
    }
}

std::vector<std::string> ColordTestDevice::profiles() {
    const DbusMessage reply =
        m_bus->callOrThrow(m_path, "org.freedesktop.DBus.Properties", "Get", [](DBusMessageIter& arguments) {
            return displayprofile::appendString(arguments, kDeviceInterface) &&
                   displayprofile::appendString(arguments, "Profiles");
        });
    const auto paths = displayprofile::replyVariantObjectPaths(reply.get());
    // Only a missing list throws; an empty one is returned as it is.
    if (!paths) throw std::runtime_error("colord answered no profile list");
    return *paths;
}

// The order of the three calls matters: the profile must exist before it can be added, and must
// belong to the device before it can become its default.
std::string ColordTestDevice::addDefaultProfile(const std::string& id, const std::filesystem::path& file) {
    const DbusMessage created =
        m_bus->callOrThrow(kManagerPath, kManagerInterface, "CreateProfile", [&](DBusMessageIter& arguments) {
            return displayprofile::appendString(arguments, id) && displayprofile::appendString(arguments, "temp") &&
                   displayprofile::appendStringDictionary(arguments, {{"Filename", file.string()}});
        });
    const auto profile = displayprofile::replyObjectPath(created.get());
    if (!profile) throw std::runtime_error("colord answered CreateProfile without a profile");
    // In colord a "hard" relation is an explicit assignment, as opposed to a "soft" one.
    m_bus->callOrThrow(m_path, kDeviceInterface, "AddProfile", [&](DBusMessageIter& arguments) {
        return displayprofile::appendString(arguments, "hard") && displayprofile::appendObjectPath(arguments, *profile);
    });
    // Remembered before the next call, so that the destructor removes the mapping even when
    // MakeProfileDefault throws.
    m_addedProfiles.push_back(*profile);
    m_bus->callOrThrow(m_path, kDeviceInterface, "MakeProfileDefault", [&](DBusMessageIter& arguments) {
        return displayprofile::appendObjectPath(arguments, *profile);
    });
    return *profile;
}

std::optional<std::string> ColordTestDevice::profileFilename(const std::string& profile) {
    // call leaves the reply null on failure, so a profile path that colord no longer knows gives
    // nothing and not an exception; other failures of the call look the same to the test.
    const DbusMessage reply =
        m_bus->call(profile, "org.freedesktop.DBus.Properties", "Get", [](DBusMessageIter& arguments) {
            return displayprofile::appendString(arguments, "org.freedesktop.ColorManager.Profile") &&
                   displayprofile::appendString(arguments, "Filename");
        });
    return reply ? variantString(reply.get()) : std::nullopt;
}

}  // namespace platform::testing
