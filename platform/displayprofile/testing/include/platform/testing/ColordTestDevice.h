#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::testing {

// A display device of the test's own in colord (org.freedesktop.ColorManager),
// for tests that give a display its profile through colord without touching
// the machine's real displays. Its scope is "temp": colord drops it when the
// object (and its bus connection) ends, even if the test does not.
class ColordTestDevice {
public:
    // A device whose XRANDR_name is `outputName`. Nothing, with the reason,
    // when no colord answers on the bus at `address` or it refuses the device.
    static std::unique_ptr<ColordTestDevice> create(const std::string& address, const std::string& outputName,
                                                    std::string* why);
    ~ColordTestDevice();
    ColordTestDevice(const ColordTestDevice&) = delete;
    ColordTestDevice& operator=(const ColordTestDevice&) = delete;

    const std::string& path() const { return m_path; }
    // The device's profiles as colord lists them, the default first.
    std::vector<std::string> profiles();
    // A profile of the file (scope "temp") added to the device and made its default.
    std::string addDefaultProfile(const std::string& id, const std::filesystem::path& file);
    // The file colord has for a profile; nothing when colord no longer has the profile.
    std::optional<std::string> profileFilename(const std::string& profile);

private:
    struct Bus;
    ColordTestDevice(std::unique_ptr<Bus> bus, std::string path);

    std::unique_ptr<Bus> m_bus;
    std::string m_path;
    std::vector<std::string> m_addedProfiles;
};

}  // namespace platform::testing
