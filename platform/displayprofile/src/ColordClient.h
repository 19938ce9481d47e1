#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "DbusSystemBus.h"
#include "platform/displayprofile/DisplayProfile.h"

// The few calls of colord (org.freedesktop.ColorManager on the system bus) that
// give a display a profile and take it back.
namespace platform::displayprofile {

inline constexpr const char* kColordService = "org.freedesktop.ColorManager";

class ColordClient {
public:
    // Nothing, with the reason, when there is no system bus or colord does not answer on it.
    static std::unique_ptr<ColordClient> connect(std::string* why);

    // colord's device for the display: the one whose XRANDR_name is the output's
    // name; without a name, the only display device colord knows stands for display 0.
    std::optional<std::string> findDisplayDevice(const DisplayTarget& display, std::string* why);
    // The device's profiles, the default first.
    std::optional<std::vector<std::string>> deviceProfiles(const std::string& device, std::string* why);

    struct Registration {
        std::string profile;   // object path
        bool created = false;  // created by this call (and so to be deleted with the installation)
    };
    // colord's profile for the file with these bytes, created when colord has
    // none under the id the bytes give.
    std::optional<Registration> registerProfile(const std::filesystem::path& file,
                                                std::span<const std::uint8_t> bytes, std::string* why);

    bool addProfile(const std::string& device, const std::string& profile, std::string* why);
    bool removeProfile(const std::string& device, const std::string& profile, std::string* why);
    bool makeProfileDefault(const std::string& device, const std::string& profile, std::string* why);
    // True also for a profile colord no longer has.
    bool deleteProfile(const std::string& profile, std::string* why);

    // Generic call to the colord object at `path`, for the rare call above does not cover.
    DbusMessage call(const std::string& path, const std::string& interface, const std::string& method,
                     const DbusSystemBus::Arguments& arguments, std::string* why);

private:
    explicit ColordClient(std::unique_ptr<DbusSystemBus> bus) : m_bus(std::move(bus)) {}

    std::unique_ptr<DbusSystemBus> m_bus;
};

// The id colord knows a profile by: the program's prefix and a hash of its bytes,
// so that new contents under the same file name make a new colord profile.
std::string colordProfileId(std::span<const std::uint8_t> bytes);

}  // namespace platform::displayprofile
