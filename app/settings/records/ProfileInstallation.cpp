/*
 * Resolves a profile name to a file and passes it, with a display ID, to the display profile
 * keeper. The keeper also remembers and restores a display's original profile, so those calls are
 * plain forwards. The forwards use the keeper without a null check, because the constructor
 * creates one and the setter never stores null.
 */
#include "ProfileManagementHandler.h"

#include "platform/Logger.h"
#include "profiles/DefaultProfileFolders.h"
#include "profiles/DisplayProfileKeeper.h"
#include "profiles/ProfileFileName.h"

namespace app::records {

void ProfileManagementHandler::setDisplayProfileKeeper(std::unique_ptr<profiles::DisplayProfileKeeper> keeper) {
    if (keeper) m_displayProfiles = std::move(keeper);
}

bool ProfileManagementHandler::installICCProfile(const std::string& profileName, bool isDefaultProfile) {
    // The display lookup is optional: with no callback set, or when it finds no display, nothing
    // is installed.
    const auto display = m_currentDisplayId ? m_currentDisplayId() : std::nullopt;
    if (!display) {
        LV_LOG("Failed to set Profile:: no current display");
        return false;
    }
    return installICCProfile(profileName, isDefaultProfile, *display);
}

bool ProfileManagementHandler::installICCProfile(const std::string& profileName, bool isDefaultProfile,
                                                 std::uint32_t displayId) {
    LV_LOG("Install %s profile %s for display %u", isDefaultProfile ? "default" : "calibration", profileName.c_str(),
           displayId);
    if (!profiles::isBareFileName(profileName)) {
        LV_LOG("Failed to set Profile:: [%s] is not a single file name", profileName.c_str());
        return false;
    }
    // Default profiles are searched for and may be missing. A calibration profile's path is only
    // put together here, without checking that the file exists, so a missing file is left for the
    // keeper's install to deal with.
    const std::optional<std::filesystem::path> profile =
        isDefaultProfile ? profiles::findDefaultProfile(profileName)
                         : std::optional<std::filesystem::path>(readProfileSavePath() / profileName);
    if (!profile) {
        LV_LOG("Failed to set Profile:: no default profile %s", profileName.c_str());
        return false;
    }
    return m_displayProfiles->install(displayId, *profile);
}

bool ProfileManagementHandler::storeOrignalMonitorProfileRef(std::uint32_t displayId) {
    return m_displayProfiles->keep(displayId);
}

bool ProfileManagementHandler::restoreOriginalMonitorProfile(std::uint32_t displayId) {
    LV_LOG("Restore the original profile of display %u", displayId);
    return m_displayProfiles->restore(displayId);
}

bool ProfileManagementHandler::isOriginalProfileFound() const {
    return m_displayProfiles->hasKept();
}

}  // namespace app::records
