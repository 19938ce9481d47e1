/*
 * Checks the preference store against real property list files in a folder of the test's own.
 * Building a PreferenceManager loads the file, the update methods change only the record in
 * memory, and a save writes the file. The tests change either side and compare the record with
 * what plistutil, an independent reader, finds in the file. They also cover what happens when the
 * file is missing, damaged, changed by another program or locked.
 */
#include <chrono>
#include <map>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "PreferenceTestFolder.h"
#include "platform/Clock.h"
#include "platform/Logger.h"
#include "platform/plist/FileLock.h"
#include "shell/PreferenceManager.h"

namespace {

using app::shell::PreferenceManager;
using namespace std::chrono_literals;

// 12 December 2212, local midnight at nine hours east of UTC.
constexpr const char* kNoDateText = "2212-12-11T15:00:00Z";
// 2031-05-06T07:08:09Z
const platform::Date kReminderDate{std::chrono::sys_days{std::chrono::year{2031} / 5 / 6} + 7h + 8min + 9s};
// The same moment as the 2032-01-02T03:00:00Z that a test below writes into its file.
const platform::Date kReservationDate{std::chrono::sys_days{std::chrono::year{2032} / 1 / 2} + 3h};

// The body is the root element itself, so a case can also put an array where the store expects a
// dictionary.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

// The list without its last 20 characters: inside the dictionary.
std::string cutShort(const std::string& text) {
    // The closing lines take 10 characters and "</dict>" takes 7, so 3 characters of the last
    // value go too: "<false/>" is left as "<fals".
    return text.substr(0, text.size() - 20);
}

class PreferenceStore : public PreferenceTestFolder {
protected:
    std::filesystem::path file() const { return PreferenceManager::defaultFile(); }

    // Keyed by name, so the tests need not know the order in the file. Looking up an absent key
    // with [] gives an empty entry, which then fails the comparison.
    std::map<std::string, PreferenceTestFolder::Entry> entries() const {
        std::map<std::string, Entry> byKey;
        for (const Entry& entry : entriesByPlistutil(file())) byKey[entry.key] = entry;
        return byKey;
    }
};

TEST_F(PreferenceStore, WithoutAFileLoadsTheDefaultsAndWritesNothing) {
    PreferenceManager store(file());
    const auto record = store.getUserPreference();

    EXPECT_TRUE(record.isAutoStartON);
    EXPECT_TRUE(record.isAutoUpdateON);
    EXPECT_TRUE(record.bIsToolTipOn);
    EXPECT_FALSE(record.bIsSchedularOn);
    EXPECT_TRUE(record.bIsSchedulerReservationOn);
    EXPECT_EQ(record.scheduleTimeInfo.eScheduleDurationType, 1);
    EXPECT_EQ(record.scheduleTimeInfo.iScheduleHour, 15);
    EXPECT_EQ(record.autoSchedulerTimeInfo.eScheduleDurationType, 2);
    EXPECT_EQ(record.autoSchedulerTimeInfo.iScheduleHour, 21);
    EXPECT_EQ(record.eICCProfileFormat, 1);
    EXPECT_EQ(record.eValidationMethod, 1);
    ASSERT_TRUE(record.eAutoSchedulerNextScheduledDate);
    // The unset reservation date is the moment of kNoDateText, a real date in the record and not
    // an empty optional.
    EXPECT_EQ(*record.eAutoSchedulerNextScheduledDate,
              platform::Date(std::chrono::sys_days{std::chrono::year{2212} / 12 / 11} + 15h));
    ASSERT_TRUE(record.eScheduleDate);
    // The default reminder date is the time of the load, so it can only be compared within a
    // tolerance.
    EXPECT_LT(std::chrono::abs(*record.eScheduleDate - std::chrono::system_clock::now()), std::chrono::minutes(1));
    // With no file the dictionary is there but empty. A readable file that lacks the key gives a
    // null pointer instead, as the table of load cases below shows.
    ASSERT_TRUE(record.calibrationData);
    EXPECT_TRUE(record.calibrationData->empty());
    EXPECT_FALSE(std::filesystem::exists(file().parent_path())) << "a load writes nothing";
}

// The first save on a fresh system makes the folder, private to the user, and
// a file of exactly the 33 keys; the reminder date is written as it is even
// with the reminder off.
TEST_F(PreferenceStore, FirstSaveWritesExactlyTheKeysOfTheTable) {
    PreferenceManager store(file());
    store.updateScheduleDate(kReminderDate);
    store.updateSchedulerHour(9);
    // The fraction shows that the value is written as a real number without rounding.
    store.updateLastReminderShownDateTime(1700000000123.5);
    store.saveUserPreference();

    struct stat folderStatus {};
    ASSERT_EQ(::stat(file().parent_path().c_str(), &folderStatus), 0);
    // The mask drops the file type bits that st_mode also carries and leaves the permissions.
    EXPECT_EQ(folderStatus.st_mode & 0777, 0700u);

    // Booleans and empty dictionaries carry their whole meaning in the element, so their text is
    // empty.
    const std::vector<Entry> expected = {
        {"AutoCalibrationStarted", "false", ""},
        {"AutoSchedulerCalibrationPeriod", "integer", "2"},
        {"AutoSchedulerHours", "integer", "21"},
        {"AutoSchedulerMins", "integer", "0"},
        {"AutoSchedulerNextScheduledDate", "date", kNoDateText},
        {"AutoStartEnableFlag", "true", ""},
        {"AutoUpdateEnableFlag", "true", ""},
        {"CalibrationCompletedWithErrorCode", "integer", "0"},
        {"CalibrationData", "dict", ""},
        {"CalibrationHours", "integer", "9"},
        {"CalibrationMins", "integer", "0"},
        {"CalibrationPeriod", "integer", "1"},
        {"CalibrationPostPoneTime", "date", ""},
        {"CalibrationPostponePeriod", "integer", "0"},
        {"CalibrationProfileFormat", "integer", "1"},
        {"CalibrationProfileVersion", "integer", "1"},
        {"CalibrationResultData", "dict", ""},
        {"CalibrationTime", "date", "2031-05-06T07:08:09Z"},
        {"ENABLEGAMUTHDRCALIBRATION", "false", ""},
        {"IS_RELAUNCHED", "false", ""},
        {"IsSystemFileDeleted", "false", ""},
        {"LAST_SHOWN_REMINDER_DATE_TIME", "real", "1700000000123.5"},
        {"PellExitedState", "false", ""},
        {"PellMaximizedState", "false", ""},
        {"PellMinimizedState", "false", ""},
        {"PreviouslySavedCalibrationData", "dict", ""},
        {"ReservationEnableState", "true", ""},
        {"SHOWHIDDENPEAKBRIGHTNESS", "false", ""},
        {"SHOWTARGETBRIGHTNESSHDRCALIBRATION", "false", ""},
        {"SchedulerEnableFlag", "false", ""},
        {"ShouldNotifyPellApp", "false", ""},
        {"ToolTipEnableFlag", "true", ""},
        {"ValidationAlgoType", "integer", "1"},
    };
    auto written = entries();
    // Equal sizes here and each expected key found below prove together that the file has no
    // further key.
    ASSERT_EQ(written.size(), expected.size());
    for (const Entry& entry : expected) {
        SCOPED_TRACE(entry.key);
        ASSERT_TRUE(written.contains(entry.key));
        auto actual = written.at(entry.key);
        // The text depends on when the test runs, so it is cleared to match the empty one in the
        // table. The key and the element are still compared.
        if (entry.key == "CalibrationPostPoneTime") actual.text.clear();  // "now"
        EXPECT_EQ(actual, entry);
    }
}

TEST_F(PreferenceStore, SaveIntoAnExistingFileKeepsOtherKeysAndWritesNoDateForSwitchedOffDates) {
    writeText(file(), plist("<dict>"
                            "<key>AutoStartEnableFlag</key><true/>"
                            "<key>SchedulerEnableFlag</key><false/>"
                            "<key>CalibrationTime</key><date>2031-05-06T07:08:09Z</date>"
                            "<key>ReservationEnableState</key><false/>"
                            "<key>AutoSchedulerNextScheduledDate</key><date>2032-01-02T03:00:00Z</date>"
                            "<key>HelperText</key><string>kept</string>"
                            "<key>HelperBytes</key><data>AAEC</data>"
                            "</dict>"));
    PreferenceManager store(file());
    store.saveUserPreference();

    auto written = entries();
    // The 33 keys of the table and the two Helper keys that the store does not know.
    EXPECT_EQ(written.size(), 35u);
    EXPECT_EQ(written["HelperText"], (Entry{"HelperText", "string", "kept"}));
    EXPECT_EQ(written["HelperBytes"].element, "data");
    // The entry parser takes a value's text from a single line, so the bytes are looked up in the
    // file itself.
    EXPECT_NE(readText(file()).find("AAEC"), std::string::npos) << "the data are kept";
    // Both switches are off in a file that already exists, so both dates are replaced. The first
    // save, with no file there yet, wrote the reminder date in spite of its switch.
    EXPECT_EQ(written["CalibrationTime"].text, kNoDateText);
    EXPECT_EQ(written["AutoSchedulerNextScheduledDate"].text, kNoDateText);
    const auto record = store.getUserPreference();
    EXPECT_EQ(record.eScheduleDate, kReminderDate) << "the record keeps its date";
    EXPECT_EQ(record.eAutoSchedulerNextScheduledDate, kReservationDate);
}

// A date the file lacked is written as "no date" rather than failing the save.
TEST_F(PreferenceStore, DateAbsentInMemoryIsWrittenAsNoDate) {
    writeText(file(), plist("<dict><key>SchedulerEnableFlag</key><true/></dict>"));
    PreferenceManager store(file());
    // One key is enough to make the file count as readable, so the missing date stays absent. With
    // no file at all it would have been the current time.
    EXPECT_FALSE(store.getUserPreference().eScheduleDate);
    store.saveUserPreference();

    auto written = entries();
    EXPECT_EQ(written["CalibrationTime"].text, kNoDateText);
    EXPECT_EQ(written["CalibrationPostPoneTime"].text, kNoDateText);
    // The file had no dictionary either, so the record holds a null pointer, which the save writes
    // as a dictionary.
    EXPECT_EQ(written["CalibrationData"].element, "dict");
}

TEST_F(PreferenceStore, LoadReadsWhatTheFileHoldsAndTreatsOtherKindsAsAbsent) {
    struct Case {
        const char* why;
        std::string text;
        bool autoStart;
        int calibrationHours;
        bool hasCalibrationData;
    };
    // The first four texts give no usable dictionary, so the defaults apply as a whole: auto start
    // on, hour 15, an empty dictionary. The last three hold at least one key, and there a missing
    // or mistyped value reads as false, 0 or null and not as its default. In the last case
    // 9999999999 is above the 32-bit maximum and becomes 2147483647.
    const Case cases[] = {
        {"no file", "", true, 15, true},
        {"an empty dictionary counts as missing", plist("<dict/>"), true, 15, true},
        {"cut short", cutShort(plist("<dict><key>AutoStartEnableFlag</key><false/></dict>")), true, 15, true},
        {"an array at the root", plist("<array><false/></array>"), true, 15, true},
        {"a file without the auto-start key turns it off", plist("<dict><key>CalibrationHours</key><integer>7</integer></dict>"),
         false, 7, false},
        {"values of other kinds read as absent",
         plist("<dict><key>AutoStartEnableFlag</key><string>YES</string><key>CalibrationHours</key><real>7.5</real>"
               "<key>CalibrationData</key><array/></dict>"),
         false, 0, false},
        {"an integer beyond 32 bits is clamped",
         plist("<dict><key>AutoStartEnableFlag</key><true/><key>CalibrationHours</key><integer>9999999999</integer></dict>"),
         true, 2147483647, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Removes the previous case's file, so that the case with an empty text really runs
        // without one.
        std::filesystem::remove_all(file().parent_path());
        if (!c.text.empty()) writeText(file(), c.text);
        PreferenceManager store(file());
        const auto record = store.getUserPreference();
        EXPECT_EQ(record.isAutoStartON, c.autoStart);
        EXPECT_EQ(record.scheduleTimeInfo.iScheduleHour, c.calibrationHours);
        EXPECT_EQ(record.calibrationData != nullptr, c.hasCalibrationData);
    }
}

// A file the store cannot read loads the defaults, as a missing one does; the
// save that replaces it first keeps it aside as "<name>.unreadable", so nothing
// the user had is lost.
TEST_F(PreferenceStore, AnUnreadableFileIsKeptAsideBeforeTheSaveReplacesIt) {
    std::string deep;
    for (int i = 0; i < 100; ++i) deep += "<array>";
    // A zero byte follows the first five characters. A string built from the bare pointer would
    // end there, so the size is passed below, less the closing zero.
    static constexpr char kGarbled[] = "\x01\xff<pl\0ist>garbage";
    const std::pair<const char*, std::string> cases[] = {
        {"truncated", cutShort(plist("<dict><key>AutoStartEnableFlag</key><false/><key>CalibrationHours</key>"
                                     "<integer>7</integer></dict>"))},
        {"garbled", std::string(kGarbled, sizeof kGarbled - 1)},
        {"oversized", plist("<dict><key>Big</key><string>" + std::string(2 * 1024 * 1024, 'x') + "</string></dict>")},
        {"too deeply nested", plist("<dict><key>Deep</key>" + deep + "</dict>")},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        // Also removes the copy set aside by the previous case, which would otherwise satisfy the
        // check for this one.
        std::filesystem::remove_all(file().parent_path());
        writeText(file(), text);
        PreferenceManager store(file());
        const auto record = store.getUserPreference();
        EXPECT_TRUE(record.isAutoStartON) << "the defaults";
        // The truncated text still has its hour 7 in front of the cut. Reading 15 shows that
        // nothing is taken from a damaged file, not even its intact part.
        EXPECT_EQ(record.scheduleTimeInfo.iScheduleHour, 15);
        store.updateSchedulerHour(9);
        store.saveUserPreference();
        std::filesystem::path aside = file();
        aside += ".unreadable";
        ASSERT_TRUE(std::filesystem::exists(aside));
        EXPECT_EQ(readText(aside), text) << "the user's file, as it was";
        // Exactly 33, so no key of the damaged file, such as "Big", is carried over into the new
        // one.
        EXPECT_EQ(entries().size(), 33U) << "a new file of the table's keys";
        EXPECT_EQ(entries().at("CalibrationHours").text, "9");
    }
}

// Another program holding the file's lock past the wait: the load keeps the
// record, the save keeps it in memory and writes nothing.
// Another program rewrote a key after this store loaded: the locked reload keeps
// its change and adds this one, where a plain save would have written the old value back.
TEST_F(PreferenceStore, ReloadChangeAndSaveKeepsAnotherProgramsChange) {
    writeText(file(), plist("<dict><key>SchedulerEnableFlag</key><false/><key>AutoStartEnableFlag</key><false/></dict>"));
    PreferenceManager store(file());
    // Written behind the store's back: its record still has the scheduler off, while the file now
    // has it on.
    writeText(file(), plist("<dict><key>SchedulerEnableFlag</key><true/><key>AutoStartEnableFlag</key><false/></dict>"));

    // The change is applied to the record as just reloaded, so it sets only the field it is about
    // and leaves the rest as the file has it.
    ASSERT_TRUE(store.reloadChangeAndSave([](app::shell::preferenceSettingInformation& record) {
        record.isAutoStartON = true;
    }));

    auto written = entries();
    EXPECT_EQ(written["SchedulerEnableFlag"].element, "true") << "the other program's change is kept";
    EXPECT_EQ(written["AutoStartEnableFlag"].element, "true");
    // The record in memory has taken over the other program's value too, not only the file.
    EXPECT_TRUE(store.getUserPreference().bIsSchedularOn);
}

TEST_F(PreferenceStore, LockHeldByAnotherProgramChangesNothing) {
    writeText(file(), plist("<dict><key>AutoStartEnableFlag</key><true/></dict>"));
    PreferenceManager store(file());
    // Makes memory and file differ: off in the record, on in the file. A load that went through
    // would turn the record on, and a save that went through would change the file, so either
    // would show.
    store.updateAutoStartState(false);
    const std::string before = readText(file());

    // With a scale of zero the waits end at once. The observer is still told their nominal length,
    // so the test can add up the time without spending it.
    platform::ScopedTimeScale instant(0.0);
    platform::Clock::Duration waited{};
    platform::ScopedWaitObserver waits([&](platform::Clock::Duration nominal) { waited += nominal; });
    std::vector<std::string> lines;
    platform::log::setObserver([&](std::string_view line) { lines.emplace_back(line); });
    {
        // The lock is held for one load and one save and is released at the end of the block.
        auto held = platform::plist::FileLock::acquire(file(), platform::plist::FileLock::Kind::Exclusive);
        ASSERT_TRUE(held);
        store.loadUserPreferences();
        EXPECT_FALSE(store.getUserPreference().isAutoStartON) << "the load left the record as it was";
        store.saveUserPreference();
    }
    // The observer refers to the local list of lines, so it is removed before that list goes away.
    platform::log::setObserver({});

    EXPECT_EQ(readText(file()), before);
    EXPECT_FALSE(store.getUserPreference().isAutoStartON);
    // One full wait for the load and one for the save.
    EXPECT_EQ(waited, 2 * platform::plist::FileLock::kLongestWait);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("PlistSaving Failed"), std::string::npos) << lines.back();
}

TEST_F(PreferenceStore, CopiesShareTheDictionariesAndSettersWriteNothing) {
    PreferenceManager store(file());
    // Puts a file in place, so that the load at the end has a stored error code of 0 to come back
    // to.
    store.saveUserPreference();
    const std::string saved = readText(file());

    // Copying the record copies its plain fields but only the pointers to its dictionaries. The
    // new "Target" therefore appears in the store's record as well, while the changed auto-start
    // flag stays in the copy. Code that needs a dictionary of its own has to copy the dictionary.
    auto copy = store.getUserPreference();
    (*copy.calibrationData)["Target"] = platform::Value(6500);
    copy.isAutoStartON = false;
    store.updateCalibrationErrorCode(1);

    EXPECT_EQ(store.getUserPreference().calibrationData->count("Target"), 1u);
    EXPECT_TRUE(store.getUserPreference().isAutoStartON);
    EXPECT_EQ(readText(file()), saved);
    store.loadUserPreferences();
    EXPECT_EQ(store.getUserPreference().calibrationErrorCode, 0) << "a load discards an unsaved change";
}

}  // namespace
