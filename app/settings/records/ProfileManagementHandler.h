#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HandlerMonitorSource.h"
#include "HandlerResultCodes.h"
#include "ProfileData.h"
#include "ProfileRecordQueries.h"

namespace app::profiles {
class DisplayProfileKeeper;
}

namespace app::records {

// Writes the engine's profile of the last calibration run as folder/fileName
// (UTF-16 code units); 0 when it was written. The engine facade passes the
// application manager's SaveProfile.
using EngineProfileWriter = std::function<int(const std::u16string& folder, const std::u16string& fileName)>;

// The display id of the engine facade's current monitor; nothing without one.
using CurrentDisplayId = std::function<std::optional<std::uint32_t>()>;

// The record file's metadata.
struct profileMetaData {
    std::optional<std::chrono::system_clock::time_point> creationDate;
    std::optional<std::string> fileType;  // "NSFileTypeRegular", "NSFileTypeDirectory", ...
    std::uint64_t fileSize = 0;           // bytes
};

// A moment on the local wall clock, as default file names use it.
struct LocalDateTime {
    int year = 0;
    int month = 0;   // 1..12
    int day = 0;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;
    int second = 0;      // 0..59 (60 at a leap second)
    int hundredths = 0;  // 0..99: the fraction of the second, to two digits
};
using LocalWallClock = std::function<LocalDateTime()>;
LocalDateTime currentLocalDateTime();

// Keeper of what a calibration leaves on disk for one monitor: the profile
// folders, the two ".info" files, default profile and report names and the
// ".mcc" calibration records, the calibration profiles and the display's
// profile. One per program, owned by the engine facade; used from one thread
// at a time, except that keeping and restoring the display's profile may come
// from any thread.
class ProfileManagementHandler : public IProfileRecordQueries {
public:
    // `monitors` answers for the current monitor (may be null: no record file,
    // no picture modes, no EDID name); it must outlive the handler.
    explicit ProfileManagementHandler(const IHandlerMonitorSource* monitors = nullptr,
                                      LocalWallClock clock = currentLocalDateTime);
    ~ProfileManagementHandler() override;
    ProfileManagementHandler(const ProfileManagementHandler&) = delete;
    ProfileManagementHandler& operator=(const ProfileManagementHandler&) = delete;

    // Wiring by the engine facade.
    void setEngineProfileWriter(EngineProfileWriter writer) { m_engineProfileWriter = std::move(writer); }
    void setCurrentDisplayId(CurrentDisplayId current) { m_currentDisplayId = std::move(current); }
    // Replaces the keeper of the display's profile (which asks the X server
    // for the displays by default), e.g. with one that lists the program's displays.
    void setDisplayProfileKeeper(std::unique_ptr<profiles::DisplayProfileKeeper> keeper);

    // Life cycle.
    void initWithType(std::int32_t type, const std::string& monitorSerialNo, const std::string& monitorModelName);
    void unInitializePM();
    bool isInitialized() const { return m_bInitialized; }
    std::int32_t handlerType() const { return m_appVersion; }

    // Folders, without a trailing separator.
    std::filesystem::path readInfoSavePath() const;            // "~/Library/Lumivane"
    std::filesystem::path readProfileSavePath() const;         // ".../Profiles/Display"
    std::filesystem::path readDefaultProfileSavePath() const;  // ".../Profiles"
    std::filesystem::path readRecordFolderPath() const;        // ".../MCCProfiles"

    // The ".info" files.
    std::int32_t getLatestCalibrationMode(const std::string& serialNumber) override;
    std::int32_t getLastSelectedCalibrator();
    bool updateLastSelectedProfile(std::int32_t profileType);
    bool updateLastSelectedCalibratorType(std::int32_t calibratorType);

    // Default names. Empty when the model or serial leaves no usable file name.
    std::string getDefaultProfileSaveName();
    std::string profileSaveName(const std::string& baseName) const;
    std::string getDefaultPDFReportName();

    // Calibration profiles. The profile kind and the rename and delete modes play no part.
    std::int32_t saveICMProfileWithName(const std::string& profileName, const profileData& record,
                                        std::int32_t profileKind, std::int32_t profileType);
    std::int32_t renameFileWithName(const std::optional<std::string>& newName,
                                    const std::optional<std::string>& oldName, std::int32_t mode);
    std::int32_t deleteFileWithName(const std::string& name, std::int32_t mode);

    // The display's profile. Installing without a display id uses the current monitor's display.
    bool installICCProfile(const std::string& profileName, bool isDefaultProfile);
    bool installICCProfile(const std::string& profileName, bool isDefaultProfile, std::uint32_t displayId);
    bool storeOrignalMonitorProfileRef(std::uint32_t displayId);
    bool restoreOriginalMonitorProfile(std::uint32_t displayId);
    // The "vcgt" tag data of the reference profile, once loaded.
    const std::optional<std::vector<std::uint8_t>>& referenceVideoCardGamma() const { return g_vcgtData; }

    // Properties.
    const std::optional<std::string>& modelName() const { return m_modelName; }
    void setModelName(std::optional<std::string> name) { m_modelName = std::move(name); }
    const std::optional<std::string>& serialNumber() const { return m_serialNumber; }
    void setSerialNumber(std::optional<std::string> serial) { m_serialNumber = std::move(serial); }
    const std::optional<std::string>& lastSavedProfileName() const { return m_lastSavedProfileName; }
    void setLastSavedProfileName(std::optional<std::string> name) { m_lastSavedProfileName = std::move(name); }
    std::int32_t lastSavedProfileType() const { return m_lastSavedProfileType; }
    void setLastSavedProfileType(std::int32_t type) { m_lastSavedProfileType = type; }
    bool isOriginalProfileFound() const;

    // The calibration record store.
    std::optional<std::filesystem::path> readMCCProfilePath() const;
    bool isLastCalibratedDataAvailable() const;
    std::optional<std::vector<std::int32_t>> getAllCalibratedPictureModes() const;
    profileData getSavedTargetData(std::int32_t pictureMode) const;
    std::int32_t saveTargetData(const std::string& jsonText) const;
    std::int32_t saveCalibrationProfile(const std::string& profileName, profileData record) const;
    profileData getICMProfileData(std::int32_t requestFlag, std::int32_t profileType,
                                  std::int32_t pictureMode) override;
    profileData getLastCalibratedData(std::int32_t requestFlag, std::int32_t profileType);
    profileMetaData getLastCalibratedFileMetaData() const;
    static bool isRGBSetToZero(const ClrSpaceTraiangleCoords& triangle);

private:
    void createInfoFilesIfMissing();
    profileData defaultTarget(std::int32_t profileType) const;
    std::optional<std::string> readRecordText() const;
    void loadReferenceVideoCardGamma();

    const IHandlerMonitorSource* m_monitors;
    LocalWallClock m_clock;

    std::int32_t m_appVersion = 0;
    std::filesystem::path m_profileDirectory;
    std::optional<std::string> m_modelName;
    std::optional<std::string> m_serialNumber;
    std::atomic<bool> m_bInitialized{false};
    std::optional<std::string> m_lastSavedProfileName;
    std::int32_t m_lastSavedProfileType = 0;
    std::optional<std::vector<std::uint8_t>> g_vcgtData;

    EngineProfileWriter m_engineProfileWriter;
    CurrentDisplayId m_currentDisplayId;
    // Keeps the display's original profile (m_bOrignalProfileFound, m_refOrignalProfile) under its own lock.
    std::unique_ptr<profiles::DisplayProfileKeeper> m_displayProfiles;
};

}  // namespace app::records
