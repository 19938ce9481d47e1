#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>

#include "PreferenceRecord.h"
#include "platform/plist/PropertyListFile.h"

namespace app::shell {

// The user's preferences and the state shared with the helper programs, kept
// in "GlobalPreferences.plist" of the data folder. The helpers read and rewrite
// single keys of the same file; every access takes the file's lock, and one
// lock of the store serialises its users in this process. Callers that change
// values load, set, then save.
class PreferenceManager {
public:
    // The one store of the process, made (and loaded) on first use.
    static PreferenceManager& sharedPreferenceManager();

    // "$XDG_DATA_HOME/Lumivane/GlobalPreferences.plist".
    static std::filesystem::path defaultFile();

    // A store of its own on `file`, loaded at once.
    explicit PreferenceManager(std::filesystem::path file);

    // Replaces the stored fields from the file: its keys when it holds any, the
    // defaults when it is missing, unreadable or empty. A file locked by another
    // program for too long leaves the record unchanged.
    void loadUserPreferences();
    // Writes the record to the file. Reports nothing; a failure is logged and
    // the record in memory stays as it is. A file that cannot be read (truncated,
    // garbled, too large, too deeply nested) is first moved aside to
    // "<name>.unreadable"; when that fails nothing is written.
    void saveUserPreference();
    // Under the file's lock: reloads the record from the file, applies `change`
    // and writes the record back, so a helper program's change made since the
    // last load is kept. Answers whether the file was written.
    bool reloadChangeAndSave(const std::function<void(preferenceSettingInformation&)>& change);
    // A copy of the record; its dictionaries are the store's own.
    preferenceSettingInformation getUserPreference() const;

    // Setters: each changes the record in memory only.
    void updateAutoStartState(bool on);
    void updateAutoUpdateState(bool on);
    void updateSchedulerState(bool on);
    void updateScheduleDate(platform::Date date);
    void updateSchedulerDurationType(std::int32_t type);
    void updateSchedulerHour(std::int32_t hour);
    void updateSchedulerMinute(std::int32_t minute);
    void updateLastReminderShownDateTime(double millisecondsSince1970);
    void updateProfileVersion(std::int32_t version);
    void updateProfileFormat(std::int32_t format);
    void updateValidationMethod(std::int32_t method);
    void updateSchedulerReservationState(bool on);
    void updateAutoSchedulerNextScheduledDate(platform::Date date);
    void updateAutoSchedulerDurationType(std::int32_t type);
    void updateAutoSchedulerHour(std::int32_t hour);
    void updateAutoSchedulerMinute(std::int32_t minute);
    void updateCalibrationData(SharedDictionary data);
    void updatePreviouslySavedCalibrationData(SharedDictionary data);
    void updateCalibrationResultData(SharedDictionary data);
    void updateCalibrationErrorCode(std::int32_t code);
    void updateIsAutoCalibrationStartedState(bool started);
    void updateIsRelaunched(bool relaunched);
    void updatePellMaximizedBeforeAutoCalibrationState(bool maximized);
    void updatePellMinimizedBeforeAutoCalibrationState(bool minimized);
    void updatePellExitedBeforeAutoCalibrationState(bool exited);
    void updateShouldNotifyPellApp(bool notify);

    // Getters of single fields.
    std::int32_t getProfileVersion() const;
    std::int32_t getProfileType() const;
    std::int32_t getValidationType() const;
    bool readIsExtendedPeakBrightness() const;
    bool readIsGamutHDRCalibrationEnable() const;
    bool readShowTargetBrighntessHDRCalibration() const;
    bool readIsRelaunched() const;

private:
    template <class Change>
    void change(Change&& apply) {
        std::lock_guard lock(m_mutex);
        apply(m_userPrefInfo);
    }
    template <class Read>
    auto read(Read&& field) const {
        std::lock_guard lock(m_mutex);
        return field(m_userPrefInfo);
    }

    mutable std::mutex m_mutex;
    platform::plist::PropertyListFile m_file;
    preferenceSettingInformation m_userPrefInfo;
};

}  // namespace app::shell
