/*
 * Sets up the handler's state and names the folders it works in. The constructor leaves the
 * folders alone; initWithType creates them, records the monitor's identity and prepares the info
 * files and reference gamma. m_bInitialized gates the file operations and is true only once the
 * profile directory is known to exist. initWithType may be called again for another monitor, since
 * it first clears what the previous call set.
 */
#include "ProfileManagementHandler.h"

#include <system_error>

#include "platform/Logger.h"
#include "platform/Paths.h"
#include "profiles/DisplayProfileKeeper.h"

namespace app::records {

// An empty clock is replaced by currentLocalDateTime, so m_clock can be called without a check.
ProfileManagementHandler::ProfileManagementHandler(const IHandlerMonitorSource* monitors, LocalWallClock clock)
    : m_monitors(monitors),
      m_clock(clock ? std::move(clock) : LocalWallClock(currentLocalDateTime)),
      m_displayProfiles(std::make_unique<profiles::DisplayProfileKeeper>()) {}

// Defined here, where DisplayProfileKeeper is a complete type, as the unique_ptr needs to delete
// it.
ProfileManagementHandler::~ProfileManagementHandler() = default;

std::filesystem::path ProfileManagementHandler::readInfoSavePath() const {
    return platform::paths::resolve("~/Library/Lumivane");
}

std::filesystem::path ProfileManagementHandler::readProfileSavePath() const {
    return platform::paths::resolve("~/Library/Lumivane/Profiles/Display");
}

std::filesystem::path ProfileManagementHandler::readDefaultProfileSavePath() const {
    return platform::paths::resolve("~/Library/Lumivane/Profiles");
}

std::filesystem::path ProfileManagementHandler::readRecordFolderPath() const {
    return platform::paths::resolve("~/Library/Lumivane/MCCProfiles");
}

void ProfileManagementHandler::initWithType(std::int32_t type, const std::string& monitorSerialNo,
                                            const std::string& monitorModelName) {
    m_serialNumber.reset();
    m_modelName.reset();
    m_bInitialized = false;
    m_appVersion = type;
    m_profileDirectory = readProfileSavePath();

    std::error_code error;
    std::filesystem::create_directories(m_profileDirectory, error);
    // The folder test has to follow creation and runs only when that gave no error.
    m_bInitialized = !error && std::filesystem::is_directory(m_profileDirectory, error);
    if (!m_bInitialized) {
        LV_LOG("ProfileDir Creation Failed:: %s", error ? error.message().c_str() : "not a folder");
        return;
    }
    // The record folder lies beside the profiles; a failure shows when a record is saved.
    std::filesystem::create_directories(readRecordFolderPath(), error);

    m_serialNumber = monitorSerialNo;
    m_modelName = monitorModelName;
    createInfoFilesIfMissing();
    // Loaded once and shared: a later call finds g_vcgtData set and keeps it.
    if (!g_vcgtData) loadReferenceVideoCardGamma();
    m_displayProfiles->forgetKept();
    m_lastSavedProfileName.reset();
}

void ProfileManagementHandler::unInitializePM() {
    // Only the flag is cleared; the directory and monitor names stay until the next initWithType.
    m_bInitialized = false;
}

}  // namespace app::records
