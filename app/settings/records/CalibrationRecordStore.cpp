/*
 * Keeps the current monitor's calibration records in one file named after its model and serial
 * number. The path is resolved again for every operation, so reads and writes follow the monitor
 * that is current at that moment. Reading renumbers the records in jsonID order, which leaves the
 * most recently saved one last. Saving replaces the record of the same picture mode and rewrites
 * the whole file, and requests for a target fall back to built-in values when no file can be read.
 */
#include "ProfileManagementHandler.h"

#include <array>
#include <mutex>
#include <set>
#include <system_error>

#include <QDateTime>
#include <QFileInfo>
#include <QString>

#include "MCCJSONHelper.h"
#include "RecordFileText.h"
#include "platform/AtomicFile.h"
#include "platform/Logger.h"
#include "platform/Paths.h"

namespace app::records {
namespace {

// The greatest std::int32_t, so that a new record sorts behind the stored ones until renumbering
// gives it its final number.
constexpr std::int32_t kNewestJsonId = 2147483647;

// The target the screens get when no record file can be read.
struct DefaultTargetRow {
    std::int32_t brightness;        // cd/m^2
    std::int32_t colorTemperature;  // kelvin
    float gamma;
    ClrSpaceTraiangleCoords primaries;
};
// The two targets differ only in the green primary: (0.30, 0.60) here, (0.21, 0.71) for Adobe RGB.
constexpr DefaultTargetRow kSrgbTarget{180, 6500, 2.2F, {0.64, 0.33, 0.30, 0.60, 0.15, 0.06}};
constexpr DefaultTargetRow kAdobeRgbTarget{180, 6500, 2.2F, {0.64, 0.33, 0.21, 0.71, 0.15, 0.06}};

// Makes the record folder with the folders above it when nothing is there yet.
// A failure is logged once per folder: every record operation asks for the
// path, and a folder that cannot be made would otherwise be logged each time.
void makeRecordFolder(const std::filesystem::path& folder) {
    std::error_code error;
    // Links are not followed, so a dangling link counts as present. A query that fails for another
    // reason also ends here.
    if (std::filesystem::symlink_status(folder, error).type() != std::filesystem::file_type::not_found) return;
    // create_directories returns false without an error when the folder turned up in the meantime,
    // so both results are tested.
    if (std::filesystem::create_directories(folder, error) || !error) return;
    static std::mutex lock;
    static std::set<std::filesystem::path> failed;
    const std::lock_guard guard(lock);
    // insert reports whether the folder is new to the set, which limits the log to one line per
    // folder; the lock guards the set shared by concurrent callers.
    if (failed.insert(folder).second) {
        LV_LOG("Unable to Create directory error: %s (%s)", error.message().c_str(), folder.c_str());
    }
}

// Absent or unparsable text gives an empty list, because parseJSON then leaves `records`
// unchanged.
ProfileDataList readRecords(const std::optional<std::string>& text) {
    ProfileDataList records;
    (void)MCCJSONHelper::parseJSON(text, &records);
    MCCJSONHelper::synchronizeJSONID(records);
    return records;
}

}  // namespace

// Gives nothing without a monitor source, a current monitor or usable names. The record folder is
// made first, so it can appear even when no path is returned.
std::optional<std::filesystem::path> ProfileManagementHandler::readMCCProfilePath() const {
    const std::filesystem::path folder = readRecordFolderPath();
    makeRecordFolder(folder);
    const auto monitor = m_monitors ? m_monitors->currentMonitorNames() : std::nullopt;
    if (!monitor) return std::nullopt;
    const auto model = platform::paths::safeFileName(monitor->modelName);
    // An empty serial number is allowed and bypasses safeFileName: a model name that stays "M1"
    // then gives "M1_.mcc".
    const auto serial = monitor->serialNumber.empty() ? std::optional<std::string>("")
                                                      : platform::paths::safeFileName(monitor->serialNumber);
    if (!model || !serial) {
        LV_LOG("No usable record file name for model [%s] serial [%s]", monitor->modelName.c_str(),
               monitor->serialNumber.c_str());
        return std::nullopt;
    }
    return folder / (*model + "_" + *serial + ".mcc");
}

std::optional<std::string> ProfileManagementHandler::readRecordText() const {
    const auto path = readMCCProfilePath();
    if (!path) return std::nullopt;
    std::string why;
    auto text = readRecordFileText(*path, &why);
    if (!text) LV_LOG("FileReading Failed:: %s", why.c_str());
    return text;
}

// True as soon as the file's text can be read; whether it holds any record is not checked.
bool ProfileManagementHandler::isLastCalibratedDataAvailable() const {
    const auto path = readMCCProfilePath();
    return path && readRecordFileText(*path).has_value();
}

// Without a path there is no list, while an unreadable or unparsable file gives an empty one. The
// modes come in ascending jsonID order, on which getLastCalibratedData relies.
std::optional<std::vector<std::int32_t>> ProfileManagementHandler::getAllCalibratedPictureModes() const {
    const auto path = readMCCProfilePath();
    if (!path) return std::nullopt;
    std::vector<std::int32_t> pictureModes;
    for (const profileData& record : readRecords(readRecordFileText(*path))) pictureModes.push_back(record.pictureMode);
    return pictureModes;
}

// A failed read, a failed parse and an unknown picture mode look the same to the caller: a
// default-constructed record.
profileData ProfileManagementHandler::getSavedTargetData(std::int32_t pictureMode) const {
    profileData result;
    const auto text = readRecordText();
    if (!text) return result;
    ProfileDataList records;
    if (MCCJSONHelper::parseJSON(text, &records) != 0) return result;
    MCCJSONHelper::synchronizeJSONID(records);
    for (const profileData& record : records) {
        // The loop runs on after a match, so among several records of one mode the greatest jsonID
        // wins.
        if (record.pictureMode == pictureMode) result = record;
    }
    return result;
}

// Writes the text as given, without parsing it, in place of the file's whole content.
std::int32_t ProfileManagementHandler::saveTargetData(const std::string& jsonText) const {
    const auto path = readMCCProfilePath();
    if (!path) return kHandlerFailed;
    std::string error;
    if (!platform::writeFileAtomically(*path, jsonText, &error)) {
        LV_LOG("Failed to Create calibration profile: %s", error.c_str());
        return kHandlerFailed;
    }
    return kHandlerDone;
}

std::int32_t ProfileManagementHandler::saveCalibrationProfile(const std::string& /*profileName*/,
                                                              profileData record) const {
    const auto path = readMCCProfilePath();
    if (!path) return kHandlerFailed;
    std::error_code error;
    const bool fileExists = std::filesystem::exists(*path, error);
    const auto text = readRecordFileText(*path);
    ProfileDataList records;
    // parseJSON returns 1 for empty text too; text that isEmptyRecordText accepts still counts as
    // readable, so such a file is not moved aside.
    const bool isReadable = text && (MCCJSONHelper::parseJSON(text, &records) == 0 || isEmptyRecordText(*text));
    // Content that cannot be parsed is moved away before the new file takes its place. If the move
    // fails nothing is written, since the old content would be overwritten.
    if (fileExists && !isReadable && !moveUnreadableRecordFileAside(*path)) return kHandlerFailed;
    MCCJSONHelper::synchronizeJSONID(records);

    // Every record of the picture mode gives way to the new one.
    std::erase_if(records, [&](const profileData& old) { return old.pictureMode == record.pictureMode; });
    // With modes 3, 5 and 7 stored as 1, 2 and 3, saving mode 5 leaves modes 3 and 7, appends the
    // new record, and renumbering gives modes 3, 7, 5 the numbers 1, 2, 3.
    record.jsonID = kNewestJsonId;
    records.push_back(std::move(record));
    MCCJSONHelper::synchronizeJSONID(records);

    std::string jsonText;
    (void)MCCJSONHelper::serializeToJSON(std::move(records), jsonText);
    return saveTargetData(jsonText);
}

profileData ProfileManagementHandler::defaultTarget(std::int32_t profileType) const {
    // Versions 0 and 2 get the sRGB target whatever type is asked for; with another version, type
    // 1 gets Adobe RGB.
    const std::int32_t effectiveType = (m_appVersion == 0 || m_appVersion == 2) ? 0 : profileType;
    profileData target;
    target.caSelectedChannelNum = -1;
    // For a type other than 0 or 1 the target values stay as constructed and only the channel
    // number is set.
    const DefaultTargetRow* row = effectiveType == 0 ? &kSrgbTarget : effectiveType == 1 ? &kAdobeRgbTarget : nullptr;
    if (row) {
        target.stCalibrationResult.iTargetBrightness = row->brightness;
        target.stCalibrationResult.iTargetColorTemp = row->colorTemperature;
        target.stCalibrationResult.fTargetGamma = row->gamma;
        target.stCalibrationResult.stPrimaries = row->primaries;
    }
    return target;
}

// Flag 0 answers with an empty record before any file is read. The defaults stand in only for text
// that cannot be read; a readable file without this picture mode gives an empty record instead.
profileData ProfileManagementHandler::getICMProfileData(std::int32_t requestFlag, std::int32_t profileType,
                                                         std::int32_t pictureMode) {
    if (requestFlag == 0) return profileData{};
    if (!readRecordText()) return defaultTarget(profileType);
    return getSavedTargetData(pictureMode);
}

// Mode 0 is asked for when the monitor has no picture modes or no record exists; otherwise the
// record with the greatest jsonID decides.
profileData ProfileManagementHandler::getLastCalibratedData(std::int32_t requestFlag, std::int32_t profileType) {
    std::int32_t pictureMode = 0;
    if (m_monitors && m_monitors->isPictureModeMonitor()) {
        const auto pictureModes = getAllCalibratedPictureModes();
        if (pictureModes && !pictureModes->empty()) pictureMode = pictureModes->back();
    }
    return getICMProfileData(requestFlag, profileType, pictureMode);
}

profileMetaData ProfileManagementHandler::getLastCalibratedFileMetaData() const {
    profileMetaData metaData;
    const auto path = readMCCProfilePath();
    const QFileInfo info(path ? QString::fromStdString(path->string()) : QString());
    if (!path || !info.exists()) {
        LV_LOG("MetaData retrieval Failed:: %s", path ? "no record file" : "no current monitor");
        return metaData;
    }
    // The birth time where the file system keeps one, else the last change.
    QDateTime created = info.birthTime();
    if (!created.isValid()) created = info.lastModified();
    // Both clocks count from the Unix epoch, so the milliseconds carry over without a time zone
    // correction.
    metaData.creationDate = std::chrono::system_clock::time_point(std::chrono::milliseconds(created.toMSecsSinceEpoch()));
    // The link test must come first: isDir and isFile look at the link's target, so a link to a
    // file would otherwise be reported as a regular file.
    metaData.fileType = info.isSymLink() ? "NSFileTypeSymbolicLink"
                        : info.isDir()   ? "NSFileTypeDirectory"
                        : info.isFile()  ? "NSFileTypeRegular"
                                         : "NSFileTypeUnknown";
    metaData.fileSize = static_cast<std::uint64_t>(info.size());
    return metaData;
}

// Compares exactly: negative zero counts as zero, while the smallest other value makes the result
// false.
bool ProfileManagementHandler::isRGBSetToZero(const ClrSpaceTraiangleCoords& triangle) {
    const std::array coordinates{triangle.RedX1,   triangle.RedY1,  triangle.GreenX2,
                                 triangle.GreenY2, triangle.BlueX3, triangle.BlueY3};
    for (const double coordinate : coordinates) {
        if (coordinate != 0.0) return false;  // NaN too
    }
    return true;
}

}  // namespace app::records
