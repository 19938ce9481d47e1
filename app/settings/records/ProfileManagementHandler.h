#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "HandlerMonitorSource.h"
#include "HandlerResultCodes.h"
#include "ProfileData.h"
#include "ProfileRecordQueries.h"

namespace app::records {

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
    int hundredths = 0;  // fraction of the second, 0..99
};
using LocalWallClock = std::function<LocalDateTime()>;
LocalDateTime currentLocalDateTime();

// Keeper of what a calibration leaves on disk for one monitor: the profile
// folders, the two ".info" files, default profile and report names and the
// ".mcc" calibration records. One per program, owned by the engine facade;
// used from one thread at a time.
class ProfileManagementHandler : public IProfileRecordQueries {
public:
    // `monitors` answers for the current monitor (may be null: no record file,
    // no picture modes, no EDID name); it must outlive the handler.
    explicit ProfileManagementHandler(const IHandlerMonitorSource* monitors = nullptr,
                                      LocalWallClock clock = currentLocalDateTime);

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

    // Properties.
    const std::optional<std::string>& modelName() const { return m_modelName; }
    void setModelName(std::optional<std::string> name) { m_modelName = std::move(name); }
    const std::optional<std::string>& serialNumber() const { return m_serialNumber; }
    void setSerialNumber(std::optional<std::string> serial) { m_serialNumber = std::move(serial); }
    const std::optional<std::string>& lastSavedProfileName() const { return m_lastSavedProfileName; }
    void setLastSavedProfileName(std::optional<std::string> name) { m_lastSavedProfileName = std::move(name); }
    std::int32_t lastSavedProfileType() const { return m_lastSavedProfileType; }
    void setLastSavedProfileType(std::int32_t type) { m_lastSavedProfileType = type; }
    bool isOriginalProfileFound() const { return m_bOrignalProfileFound; }
    void setOriginalProfileFound(bool found) { m_bOrignalProfileFound = found; }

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

    const IHandlerMonitorSource* m_monitors;
    LocalWallClock m_clock;

    std::int32_t m_appVersion = 0;
    std::filesystem::path m_profileDirectory;
    std::optional<std::string> m_modelName;
    std::optional<std::string> m_serialNumber;
    bool m_bInitialized = false;
    bool m_bOrignalProfileFound = false;
    std::optional<std::string> m_lastSavedProfileName;
    std::int32_t m_lastSavedProfileType = 0;
};

}  // namespace app::records
