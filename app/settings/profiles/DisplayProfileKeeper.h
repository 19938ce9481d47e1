#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "profiles/DisplayTargets.h"

// Gives displays their profiles through the display-profile layer, keeps the
// state of one display before a calibration and puts it back. Every call may
// come from any thread: the run's cancel path restores while the main thread
// installs.
namespace app::profiles {

class DisplayProfileKeeper {
public:
    // `connectors` lists the desktop's displays; without one the X server's
    // outputs are asked.
    explicit DisplayProfileKeeper(ConnectorOrder connectors = {});

    // Makes `profile` the profile of the display; true only when a publisher
    // (the X server's property, colord) took it, not when it was only copied.
    bool install(std::uint32_t displayId, const std::filesystem::path& profile);

    // Keeps what the display shows now: the profile this program gave it, or
    // the display's own profile. False when no display has this id.
    bool keep(std::uint32_t displayId);

    // Puts back what keep() kept for this display; the kept state stays kept.
    // A display with nothing kept is left as it is; the answer is then false.
    // False also when a publisher could not be put back.
    bool restore(std::uint32_t displayId);

    bool hasKept() const;
    // Drops the kept state, changing no display.
    void forgetKept();

private:
    struct Installed {
        std::uint32_t index = 0;
        std::string fileName;
        std::vector<std::uint8_t> bytes;
    };
    struct Kept {
        std::uint32_t displayId = 0;
        std::uint32_t index = 0;
        std::optional<Installed> programProfile;  // nothing: the display's own profile
    };

    std::optional<platform::displayprofile::DisplayTarget> resolve(std::uint32_t displayId) const;
    bool installLocked(std::uint32_t displayId, const platform::displayprofile::DisplayTarget& target,
                       const std::filesystem::path& profile);
    bool undoProgramProfile(std::uint32_t index);

    ConnectorOrder m_connectors;
    mutable std::mutex m_mutex;
    std::optional<Kept> m_kept;
    std::map<std::uint32_t, Installed> m_installed;  // by display id
};

}  // namespace app::profiles
