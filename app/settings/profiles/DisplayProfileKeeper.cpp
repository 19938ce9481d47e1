/*
 * Installs display profiles and can put one display back to an earlier state. install() records
 * the bytes it put in place by display id; keep() copies that record if the profile is still on;
 * restore() undoes the present profile and, where a copy was kept, installs it again. keep() must
 * therefore come before the change that restore() is to reverse. One mutex guards both records:
 * the public methods lock it and the private ones expect it held.
 */
#include "profiles/DisplayProfileKeeper.h"

#include <algorithm>
#include <span>
#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/BoundedFile.h"
#include "platform/Logger.h"
#include "platform/Paths.h"

namespace app::profiles {
namespace {

namespace displayprofile = platform::displayprofile;

// 64 shifted left by 20 is 67,108,864 bytes, or 64 MiB.
constexpr std::uintmax_t kLargestProfileFile = std::uintmax_t{64} << 20;

// Where a kept profile of this program is written again before it is re-installed.
std::filesystem::path keptProfileFolder() {
    return platform::paths::lumivaneData() / "DisplayProfiles" / "Kept";
}

}  // namespace

DisplayProfileKeeper::DisplayProfileKeeper(ConnectorOrder connectors) : m_connectors(std::move(connectors)) {}

// Asks for the connector order anew at each call, since an index is good only for the order it
// came from. The callback runs with the mutex held, so it must not call back into this object: the
// mutex is not recursive.
std::optional<displayprofile::DisplayTarget> DisplayProfileKeeper::resolve(std::uint32_t displayId) const {
    const auto connectors = m_connectors ? m_connectors() : xrandrConnectorOrder();
    if (!connectors) return std::nullopt;
    return targetForDisplayId(displayId, *connectors);
}

bool DisplayProfileKeeper::installLocked(std::uint32_t displayId, const displayprofile::DisplayTarget& target,
                                         const std::filesystem::path& profile) {
    const displayprofile::InstallResult result = displayprofile::installTemporaryProfile(target, profile);
    // Recorded before success is checked, because a file can be in place although the installation
    // as a whole failed. The bytes are read back from the installed copy, so a later restore does
    // not need the source file. If the read fails, an older record stays.
    if (!result.installedFile.empty()) {
        std::string why;
        auto bytes = platform::readBoundedFile(result.installedFile, kLargestProfileFile, &why);
        if (bytes) {
            m_installed[displayId] = Installed{target.index, profile.filename().string(),
                                               std::vector<std::uint8_t>(bytes->begin(), bytes->end())};
        }
    }
    if (!result.succeeded()) {
        platform::log::plain("Failed to set Profile:: %s", result.describe().c_str());
        return false;
    }
    platform::log::plain("Profile %s set for display %u: %s", profile.filename().c_str(), displayId,
                         result.describe().c_str());
    return true;
}

bool DisplayProfileKeeper::install(std::uint32_t displayId, const std::filesystem::path& profile) {
    std::lock_guard lock(m_mutex);
    const auto target = resolve(displayId);
    if (!target) {
        platform::log::plain("Failed to set Profile:: no display has the id %u", displayId);
        return false;
    }
    return installLocked(displayId, *target, profile);
}

bool DisplayProfileKeeper::keep(std::uint32_t displayId) {
    std::lock_guard lock(m_mutex);
    const auto target = resolve(displayId);
    if (!target) {
        // An unknown display also drops what was kept before, so restore() cannot bring back an
        // outdated state.
        m_kept.reset();
        platform::log::plain("No profile kept: no display has the id %u", displayId);
        return false;
    }
    Kept kept{displayId, target->index, std::nullopt};
    const auto installed = m_installed.find(displayId);
    const auto withTemporary = displayprofile::displaysWithTemporaryProfile();
    const bool programProfileOn =
        std::find(withTemporary.begin(), withTemporary.end(), target->index) != withTemporary.end();
    // The record counts only if a temporary profile is still on at this index and was installed at
    // the same one. A profile recorded at index 0 for a display now at index 1 is not taken, and
    // the display's own profile is assumed.
    if (installed != m_installed.end() && programProfileOn && installed->second.index == target->index) {
        kept.programProfile = installed->second;
    }
    // There is one kept state in total: keeping a second display replaces the first.
    m_kept = std::move(kept);
    return true;
}

bool DisplayProfileKeeper::undoProgramProfile(std::uint32_t index) {
    const displayprofile::RestoreResult result = displayprofile::restoreDisplayProfile(index);
    if (!result.succeeded()) {
        platform::log::plain("Failed to restore the profile of display %u: %s", index, result.describe().c_str());
        return false;
    }
    return true;
}

bool DisplayProfileKeeper::restore(std::uint32_t displayId) {
    std::lock_guard lock(m_mutex);
    if (!m_kept || m_kept->displayId != displayId) {
        // Nothing kept for this display: it keeps what it shows.
        platform::log::plain("No original profile kept for display %u", displayId);
        return false;
    }
    const Kept& kept = *m_kept;
    // On failure both records stay, so the restore can be tried again.
    if (!undoProgramProfile(kept.index)) return false;
    // The undone profile is no longer on; installLocked() makes a new record below if a kept one
    // goes back.
    m_installed.erase(displayId);
    if (!kept.programProfile) {
        platform::log::plain("The original profile of display %u is back", displayId);
        return true;
    }
    // The kept profile was this program's: install its bytes again.
    const auto file = keptProfileFolder() / kept.programProfile->fileName;
    std::string why;
    std::error_code error;
    // The error is not looked at here: a folder that could not be made shows up as a failed write
    // just below.
    std::filesystem::create_directories(file.parent_path(), error);
    if (!platform::writeFileAtomically(file, std::span<const unsigned char>(kept.programProfile->bytes), &why)) {
        platform::log::plain("Failed to restore the profile of display %u: %s", displayId, why.c_str());
        return false;
    }
    const displayprofile::DisplayTarget target{kept.index, {}};
    const auto connectors = m_connectors ? m_connectors() : xrandrConnectorOrder();
    const auto current = connectors ? targetForDisplayId(displayId, *connectors) : std::nullopt;
    // The connectors may have changed since keep(), so the display is looked up again. If it is
    // not found, the kept index serves, with an empty connector name.
    const bool restored = installLocked(displayId, current.value_or(target), file);
    // This file was only the source for the installation; failing to remove it does not change the
    // answer.
    std::filesystem::remove(file, error);
    return restored;
}

void DisplayProfileKeeper::forgetKept() {
    std::lock_guard lock(m_mutex);
    m_kept.reset();
}

bool DisplayProfileKeeper::hasKept() const {
    std::lock_guard lock(m_mutex);
    return m_kept.has_value();
}

}  // namespace app::profiles
