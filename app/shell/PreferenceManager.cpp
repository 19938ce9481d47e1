/*
 * Keeps one preference record in memory and moves it to and from a property list file, driven by
 * the rows of the key table. Loading reads the file and fills the record either from the stored
 * keys or from the defaults. Setters and getters touch the record alone, under the store's mutex,
 * so a changed value reaches the file with a later save. Saving runs inside the file's update
 * callback, where the record may first be reloaded and changed, and is then written row by row.
 * Dictionaries must be non-null before that last step.
 */
#include "PreferenceManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <utility>

#include "NoDate.h"
#include "PreferenceKeys.h"
#include "platform/AtomicFile.h"
#include "platform/Logger.h"
#include "platform/Paths.h"

namespace app::shell {
namespace {

using namespace preference_keys;
using platform::Value;
using platform::plist::PropertyListRead;

// Merges one lambda per field kind into a single visitor. A new alternative in Field then fails to
// compile at each std::visit below until it gets a handler there.
template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};

// Cuts the clock's finer digits down to whole milliseconds, rounding towards the past: 12.3456 s
// becomes 12.345 s.
platform::Date now() {
    return std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

// The value under the row's key when it is of the wanted kind. A value of
// another kind counts as absent, and is logged.
const Value* stored(const Row& row, const platform::UserInfo& file, bool (Value::*isWantedKind)() const,
                    const char* wanted) {
    const auto found = file.find(row.key);
    if (found == file.end()) return nullptr;
    // The kind is checked before the caller converts, so a text under "CalibrationHours" ends up
    // as 0 in the record instead of being converted.
    if (!(found->second.*isWantedKind)()) {
        LV_LOG("preference \"%s\" is of kind %s, not %s: read as absent", row.key,
               std::string(found->second.kindName()).c_str(), wanted);
        return nullptr;
    }
    // Points into `file`, so the result is valid only while that dictionary lives unchanged.
    return &found->second;
}

// Limits instead of wrapping: a stored 3000000000 becomes 2147483647, where a bare cast would give
// -1294967296.
std::int32_t toInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Fills one field from a file that holds keys. An absent key gives false, 0, an empty date or a
// null dictionary, not the row's fallback: a file without "CalibrationHours" yields hour 0, while
// a missing file yields 15.
void readRow(const Row& row, const platform::UserInfo& file, Record& record) {
    std::visit(Overloaded{
                   [&](BooleanField field) {
                       const Value* value = stored(row, file, &Value::isBool, "boolean");
                       field(record) = value && value->toBool();
                   },
                   [&](IntegerField field) {
                       const Value* value = stored(row, file, &Value::isInteger, "integer");
                       field(record) = value ? toInt32(value->toInteger()) : 0;
                   },
                   [&](RealField field) {
                       const Value* value = stored(row, file, &Value::isNumber, "number");
                       field(record) = value ? value->toReal() : 0.0;
                   },
                   [&](DateField field) {
                       const Value* value = stored(row, file, &Value::isDate, "date");
                       field(record) = value ? value->toDate() : std::nullopt;
                   },
                   [&](DictionaryField field) {
                       const Value* value = stored(row, file, &Value::isDictionary, "dictionary");
                       // Each load makes a new dictionary object, so copies of the record handed
                       // out earlier keep the one they had.
                       field(record) = value ? std::make_shared<platform::UserInfo>(value->toDictionary()) : nullptr;
                   },
               },
               row.field);
}

// Fills one field for a missing or empty file. Real and dictionary fields ignore the row's
// fallback; the other kinds take their value from it.
void setDefault(const Row& row, Record& record) {
    std::visit(Overloaded{
                   [&](BooleanField field) { field(record) = std::get<bool>(row.fallback); },
                   [&](IntegerField field) { field(record) = std::get<std::int32_t>(row.fallback); },
                   [&](RealField) {},  // the reminder time keeps its value
                   [&](DateField field) {
                       // The record can say "no date" in two ways: the stored no-date value, as
                       // here, or an empty optional when an existing file lacks the key. Code that
                       // reads a date field has to expect both.
                       field(record) = std::get<DateDefault>(row.fallback) == DateDefault::Now ? now() : noDate();
                   },
                   [&](DictionaryField field) { field(record) = std::make_shared<platform::UserInfo>(); },
               },
               row.field);
}

// What the row's key gets in the file. A date the record lacks is written as "no date".
Value valueToWrite(const Row& row, Record& record, bool intoExistingFile) {
    // Dictionary fields are dereferenced below, so ensureDictionaries must have run on this
    // record. The record is taken non-const merely because the row accessors need it so; nothing
    // is changed here.
    return std::visit(Overloaded{
                          [&](BooleanField field) { return Value(field(record)); },
                          [&](IntegerField field) { return Value(field(record)); },
                          [&](RealField field) { return Value(field(record)); },
                          [&](DateField field) {
                              // The switch is read from the record, not from the file, so its
                              // value at the time of saving counts. With bIsSchedularOn false,
                              // "CalibrationTime" gets the field's date in a new file but "no
                              // date" in an existing one.
                              const bool switchedOff =
                                  intoExistingFile && row.writtenOnlyWhen && !row.writtenOnlyWhen(record);
                              return Value(switchedOff ? noDate() : field(record).value_or(noDate()));
                          },
                          [&](DictionaryField field) { return Value(*field(record)); },
                      },
                      row.field);
}

// A file counts as present when it reads as a dictionary with at least one entry.
// The three dictionaries are written as empty dictionaries when unset.
void ensureDictionaries(preferenceSettingInformation& record) {
    // The list must name each dictionary field of the key table: a row added there but not here
    // could reach valueToWrite as a null pointer. Dictionaries already set are left alone.
    for (SharedDictionary* dictionary :
         {&record.calibrationData, &record.previouslySavedCalibrationData, &record.calibrationResultData}) {
        if (!*dictionary) *dictionary = std::make_shared<platform::UserInfo>();
    }
}

// An empty dictionary counts as absent, so it brings the defaults and not a record full of zeros.
bool isPresent(const PropertyListRead& read) {
    return read.isRead() && !read.dictionary.empty();
}

// The stored keys of a file that holds any, else the defaults.
void readRecord(const PropertyListRead& read, preferenceSettingInformation& record) {
    // Decided once for the whole file: stored values and defaults are never mixed row by row.
    const bool present = isPresent(read);
    for (const Row& row : rows()) {
        if (present) {
            readRow(row, read.dictionary, record);
        } else {
            setDefault(row, record);
        }
    }
}

}  // namespace

PreferenceManager& PreferenceManager::sharedPreferenceManager() {
    // A function-local static is initialised once even when several threads arrive together; the
    // others wait until the first load is done.
    static PreferenceManager manager(defaultFile());
    return manager;
}

std::filesystem::path PreferenceManager::defaultFile() {
    return platform::paths::lumivaneData() / "GlobalPreferences.plist";
}

// The file member is built before the body runs, as the load needs it. If the file stays locked,
// the record keeps the values it was constructed with.
PreferenceManager::PreferenceManager(std::filesystem::path file) : m_file(std::move(file)) {
    loadUserPreferences();
}

void PreferenceManager::loadUserPreferences() {
    std::lock_guard lock(m_mutex);
    const PropertyListRead read = m_file.read();
    // Leaves before readRecord, which would take the unread file for a missing one and put
    // defaults over the record.
    if (read.status == PropertyListRead::Status::NotLocked) {
        LV_LOG("preferences not loaded, the record stays as it is: %s", read.error.c_str());
        return;
    }
    // Goes on to the defaults. The unreadable file stays where it is until a save moves it aside.
    if (read.status == PropertyListRead::Status::Invalid) LV_LOG("preferences read as missing: %s", read.error.c_str());
    readRecord(read, m_userPrefInfo);
}

// Without a change there is no reload: the record in memory overwrites the table's keys, including
// any a helper program has rewritten since the last load.
void PreferenceManager::saveUserPreference() {
    reloadChangeAndSave(nullptr);
}

// With a `change`, the reload discards values that setters put in memory but nobody saved.
// `change` runs while the mutex is held, and that mutex is not recursive, so it must work on the
// record it is given and not call this store.
bool PreferenceManager::reloadChangeAndSave(const std::function<void(preferenceSettingInformation&)>& change) {
    std::lock_guard lock(m_mutex);
    // An earlier load may have left null dictionaries where the file lacked the keys.
    ensureDictionaries(m_userPrefInfo);
    const auto written = m_file.update([&](const PropertyListRead& current, platform::UserInfo& dictionary) {
        // The new file replaces one the store cannot read: that one is kept aside, or nothing is written.
        if (current.status == PropertyListRead::Status::Invalid) {
            std::string error;
            // Must succeed before the callback returns true, since returning true lets the new
            // content replace the old file.
            if (!platform::moveUnreadableFileAside(m_file.path(), &error)) {
                LV_LOG("PlistSaving Failed: the unreadable preferences cannot be moved aside: %s", error.c_str());
                return false;
            }
            LV_LOG("Unreadable preferences kept as %s.unreadable", m_file.path().c_str());
        }
        // Taken from the file as read, before `dictionary` is altered; it decides both the
        // clearing and how switched dates are written.
        const bool present = isPresent(current);
        if (change) {
            // An absent or unreadable file puts defaults into the record here, so `change` then
            // works on those.
            readRecord(current, m_userPrefInfo);
            change(m_userPrefInfo);
        }
        // Needed again, because the reload gives null for a dictionary the file lacks and `change`
        // may set one to null.
        ensureDictionaries(m_userPrefInfo);
        // A new file holds exactly the keys of the table; an existing one keeps its other keys.
        if (!present) dictionary.clear();
        // Writes the rows whether or not they changed. A key that was missing or of the wrong kind
        // thus gets a value of the right kind.
        for (const Row& row : rows()) dictionary[row.key] = valueToWrite(row, m_userPrefInfo, present);
        return true;
    });
    // A failed write does not roll the record back: what was reloaded and changed in the callback
    // stays in memory.
    if (!written.written) LV_LOG("PlistSaving Failed: %s", written.error.c_str());
    return written.written;
}

// The copy is made under the lock, but its dictionary pointers are shared with the store until a
// load or a setter replaces them.
preferenceSettingInformation PreferenceManager::getUserPreference() const {
    return read([](const Record& record) { return record; });
}

// As with the other setters, a load or a reloadChangeAndSave with a change replaces this value if
// it comes before the save.
void PreferenceManager::updateAutoStartState(bool on) {
    change([&](Record& record) { record.isAutoStartON = on; });
}
void PreferenceManager::updateAutoUpdateState(bool on) {
    change([&](Record& record) { record.isAutoUpdateON = on; });
}
// This switch also governs "CalibrationTime": saved into an existing file while off, that key gets
// "no date".
void PreferenceManager::updateSchedulerState(bool on) {
    change([&](Record& record) { record.bIsSchedularOn = on; });
}
// The date stays in memory even when the switch is off, so turning the switch on before the next
// load still lets a save write it.
void PreferenceManager::updateScheduleDate(platform::Date date) {
    change([&](Record& record) { record.eScheduleDate = date; });
}
void PreferenceManager::updateSchedulerDurationType(std::int32_t type) {
    change([&](Record& record) { record.scheduleTimeInfo.eScheduleDurationType = type; });
}
void PreferenceManager::updateSchedulerHour(std::int32_t hour) {
    change([&](Record& record) { record.scheduleTimeInfo.iScheduleHour = hour; });
}
void PreferenceManager::updateSchedulerMinute(std::int32_t minute) {
    change([&](Record& record) { record.scheduleTimeInfo.iScheduleMin = minute; });
}
// A refused value leaves the earlier time in place.
void PreferenceManager::updateLastReminderShownDateTime(double millisecondsSince1970) {
    // The time comes from another program; a property list cannot hold a number that is not finite.
    if (!std::isfinite(millisecondsSince1970)) {
        LV_LOG("last reminder time not stored: not a finite number");
        return;
    }
    change([&](Record& record) { record.scheduleTimeInfo.dLastReminderShownDateTime = millisecondsSince1970; });
}
void PreferenceManager::updateProfileVersion(std::int32_t version) {
    change([&](Record& record) { record.eICCProfileVersion = version; });
}
void PreferenceManager::updateProfileFormat(std::int32_t format) {
    change([&](Record& record) { record.eICCProfileFormat = format; });
}
void PreferenceManager::updateValidationMethod(std::int32_t method) {
    change([&](Record& record) { record.eValidationMethod = method; });
}
void PreferenceManager::updateSchedulerReservationState(bool on) {
    change([&](Record& record) { record.bIsSchedulerReservationOn = on; });
}
// Written to an existing file only while bIsSchedulerReservationOn is set; otherwise the key gets
// "no date".
void PreferenceManager::updateAutoSchedulerNextScheduledDate(platform::Date date) {
    change([&](Record& record) { record.eAutoSchedulerNextScheduledDate = date; });
}
void PreferenceManager::updateAutoSchedulerDurationType(std::int32_t type) {
    change([&](Record& record) { record.autoSchedulerTimeInfo.eScheduleDurationType = type; });
}
void PreferenceManager::updateAutoSchedulerHour(std::int32_t hour) {
    change([&](Record& record) { record.autoSchedulerTimeInfo.iScheduleHour = hour; });
}
void PreferenceManager::updateAutoSchedulerMinute(std::int32_t minute) {
    change([&](Record& record) { record.autoSchedulerTimeInfo.iScheduleMin = minute; });
}
// Takes over the pointer, not a copy of the content, so a caller that keeps its own pointer shares
// the dictionary with the store. Null is allowed and is saved as an empty dictionary.
void PreferenceManager::updateCalibrationData(SharedDictionary data) {
    change([&](Record& record) { record.calibrationData = std::move(data); });
}
void PreferenceManager::updatePreviouslySavedCalibrationData(SharedDictionary data) {
    change([&](Record& record) { record.previouslySavedCalibrationData = std::move(data); });
}
void PreferenceManager::updateCalibrationResultData(SharedDictionary data) {
    change([&](Record& record) { record.calibrationResultData = std::move(data); });
}
void PreferenceManager::updateCalibrationErrorCode(std::int32_t code) {
    change([&](Record& record) { record.calibrationErrorCode = code; });
}
void PreferenceManager::updateIsAutoCalibrationStartedState(bool started) {
    change([&](Record& record) { record.isAutoCalibrationStarted = started; });
}
void PreferenceManager::updateIsRelaunched(bool relaunched) {
    change([&](Record& record) { record.isRelaunched = relaunched; });
}
void PreferenceManager::updatePellMaximizedBeforeAutoCalibrationState(bool maximized) {
    change([&](Record& record) { record.isPellMaximizedBeforeAutoCalibration = maximized; });
}
void PreferenceManager::updatePellMinimizedBeforeAutoCalibrationState(bool minimized) {
    change([&](Record& record) { record.isPellMinimizedBeforeAutoCalibration = minimized; });
}
void PreferenceManager::updatePellExitedBeforeAutoCalibrationState(bool exited) {
    change([&](Record& record) { record.isPellExitedBeforeAutoCalibration = exited; });
}
void PreferenceManager::updateShouldNotifyPellApp(bool notify) {
    change([&](Record& record) { record.shouldNotifyPellApp = notify; });
}

std::int32_t PreferenceManager::getProfileVersion() const {
    return read([](const Record& record) { return record.eICCProfileVersion; });
}
// Answers the field that updateProfileFormat sets, under another name.
std::int32_t PreferenceManager::getProfileType() const {
    return read([](const Record& record) { return record.eICCProfileFormat; });
}
std::int32_t PreferenceManager::getValidationType() const {
    return read([](const Record& record) { return record.eValidationMethod; });
}
// This flag and the next two have no setter of their own; they change through a load or
// reloadChangeAndSave.
bool PreferenceManager::readIsExtendedPeakBrightness() const {
    return read([](const Record& record) { return record.bIsExtendedPeakBrightness; });
}
bool PreferenceManager::readIsGamutHDRCalibrationEnable() const {
    return read([](const Record& record) { return record.bIsGamutHDRCalibrationEnable; });
}
bool PreferenceManager::readShowTargetBrighntessHDRCalibration() const {
    return read([](const Record& record) { return record.bShowTargetBrighntessHDRCalibration; });
}
// Answers from memory, so a value a helper program has written shows up after the next load.
bool PreferenceManager::readIsRelaunched() const {
    return read([](const Record& record) { return record.isRelaunched; });
}

}  // namespace app::shell
