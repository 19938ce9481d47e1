/*
 * Checks how the settings screen computes, stores and announces the next reminder date. A test
 * stores a schedule, makes the screen against a fixed current time, and then changes the period,
 * the time or the on/off choice. Results are read back from the preference file and from the
 * recorded posts and launches. Switching on runs partly on the scheduler queue and partly on the
 * main thread, so those tests must let both finish before they check anything.
 */
#include <QAction>
#include <QMenu>

#include "SettingsScreenFixture.h"
#include "platform/Clock.h"
#include "platform/IsoDate.h"
#include "platform/qt/SerialWorkQueue.h"
#include "widgets/KestPopUpButton.h"

// The reminder schedule of the settings screen, in New York (EST, UTC-5, in January).
namespace settings_test {
namespace {

// Turns a missing date into a word, so that dates can be compared as strings and a failure prints
// something readable.
std::string text(const std::optional<platform::Date>& date) {
    return date ? platform::formatIsoDateSeconds(*date) : "nothing";
}

class SettingsReminder : public SettingsScreenTest {
public:
    void SetUp() override {
        SettingsScreenTest::SetUp();
        // The now port reads this member when it is called, so the screen sees this moment and not
        // the machine's clock.
        now = utc("2026-01-15T15:00:00Z");  // Thursday 10:00
    }
    // Reminders on, the given period and time, the next date Tuesday 20 January 15:00.
    void storeReminder(int period, int hour, int minute) {
        // The stored date is the same whatever hour and minute are passed, so a case that expects
        // it back shows that nothing was recomputed. The last shown time is not zero, which makes
        // its reset to 0 visible.
        writePreferences("<key>SchedulerEnableFlag</key><true/><key>CalibrationPeriod</key><integer>" +
                         std::to_string(period) + "</integer><key>CalibrationHours</key><integer>" +
                         std::to_string(hour) + "</integer><key>CalibrationMins</key><integer>" +
                         std::to_string(minute) +
                         "</integer><key>CalibrationTime</key><date>2026-01-20T20:00:00Z</date>"
                         "<key>LAST_SHOWN_REMINDER_DATE_TIME</key><real>1700000000000</real>");
    }
    // Reads the file through a new manager, so a date held just in memory does not count.
    std::string storedDate() { return text(app::shell::PreferenceManager(preferenceFile()).getUserPreference().eScheduleDate); }
    void choosePeriod(int code) {
        // Because of the separator the period code equals the list index: 1 is daily and 2 is
        // weekly. The action is then called by hand, as a user's choice would do.
        widgets().first->selectItemAtIndex(code);  // the separator is at index 0
        screen->schedulerPeriodButtonAction();
    }
    void chooseTime(const QString& title) {
        widgets().second->selectItemWithTitle(title);
        screen->onSchedulerTabTimeListPopupBtnClicked();
    }
    std::pair<app::widgets::KestPopUpButton*, app::widgets::KestPopUpButton*> widgets() {
        return {view().m_schedulerListBox, view().m_schedulerAmPmListBox};
    }
    // Lets a queued switch-on step finish (its wait scaled down) and its main-thread part run.
    void finishQueuedSteps() {
        // The queue runs its jobs in order, so once this marker has run, the steps added before it
        // are over. It is atomic because the queue's thread sets it while this thread reads it.
        std::atomic<bool> reached = false;
        screen->schedulerQueue().add([&reached](std::stop_token) { reached = true; });
        ASSERT_TRUE(helpers_test::processEventsUntil([&reached] { return reached.load(); }, 5000));
        // The finished step may have left work for the main thread, which runs as events are
        // processed. The condition is never met, so this takes the full time.
        helpers_test::processEventsUntil([] { return false; }, 100);
    }

    // Waits shrink to a thousandth, so a nominal second takes a millisecond. As a member it holds
    // for the whole test.
    platform::ScopedTimeScale fast{0.001};
};

TEST_F(SettingsReminder, PeriodAndTimeChangesStorePostAndSave) {
    // A stored schedule, one choice made on it, and the UTC date that must be stored and posted
    // afterwards.
    struct Case {
        const char* why;
        int period;
        int hour;
        int minute;
        std::function<void(SettingsReminder&)> choose;
        const char* expected;
    };
    // Expected dates are in UTC, five hours ahead of the local time. Now is 10:00 on the 15th:
    // daily at 10:30 is still ahead, so it falls today at 15:30Z, while 9:30 has passed and moves
    // to the 16th at 14:30Z. Weekly at 15:00 gives the 22nd at 20:00Z. A time change on a weekly
    // schedule keeps the 20th, so 09:00 becomes 14:00Z on that day and hour 0 becomes 05:00Z.
    const Case cases[] = {
        {"daily chosen, time later today", 2, 10, 30, [](SettingsReminder& t) { t.choosePeriod(1); },
         "2026-01-15T15:30:00Z"},
        {"daily chosen, time earlier today: tomorrow", 2, 9, 30, [](SettingsReminder& t) { t.choosePeriod(1); },
         "2026-01-16T14:30:00Z"},
        {"daily chosen at the very time: the date stays", 2, 10, 0, [](SettingsReminder& t) { t.choosePeriod(1); },
         "2026-01-20T20:00:00Z"},
        {"weekly chosen: seven days ahead", 1, 15, 0, [](SettingsReminder& t) { t.choosePeriod(2); },
         "2026-01-22T20:00:00Z"},
        {"daily, an earlier time chosen: tomorrow", 1, 15, 0,
         [](SettingsReminder& t) { t.chooseTime(QStringLiteral("A.M 09:00")); }, "2026-01-16T14:00:00Z"},
        {"weekly, a time change keeps the day, even in the past", 2, 15, 0,
         [](SettingsReminder& t) { t.chooseTime(QStringLiteral("A.M 09:00")); }, "2026-01-20T14:00:00Z"},
        {"the morning entry for 12 is hour 0", 2, 15, 0,
         [](SettingsReminder& t) { t.chooseTime(QStringLiteral("A.M 12:00")); }, "2026-01-20T05:00:00Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        storeReminder(c.period, c.hour, c.minute);
        // The cases share one fixture. Without this reset the posts of earlier cases would add up
        // and the check for exactly one would fail.
        record = {};
        makeScreen();
        c.choose(*this);
        EXPECT_EQ(storedDate(), c.expected);
        ASSERT_EQ(record.distributedPosts.size(), 1u);
        const auto& [name, info] = record.distributedPosts[0];
        EXPECT_EQ(name, "ORBEL_RESCHEDULE_CALIBRATION_MSG");
        // The posted date must agree with the stored one, since the receiver of the message gets
        // its schedule from these entries.
        EXPECT_EQ(text(info.at("DATE").toDate()), c.expected);
        EXPECT_EQ(info.at("SCHEDULE_TYPE").toInteger(), preferences->getUserPreference().scheduleTimeInfo.eScheduleDurationType);
        const auto stored = app::shell::PreferenceManager(preferenceFile()).getUserPreference();
        // storeReminder() wrote a last shown time other than zero, so 0 here proves that the
        // change reset it.
        EXPECT_EQ(stored.scheduleTimeInfo.dLastReminderShownDateTime, 0.0);
        EXPECT_EQ(info.at("SCHEDULE_TIME_HOUR").toInteger(), stored.scheduleTimeInfo.iScheduleHour);
    }
}

TEST_F(SettingsReminder, StoredTimesShowTheirEntries) {
    struct Case {
        int period;
        int hour;
        int minute;
        const char* timeTitle;
        int selectedTime;
        int selectedPeriod;
    };
    // A time entry's index is hour * 2 + minute / 30 + 1. 23:30 gives 46 + 1 + 1 = 48, 0:30 gives
    // 2 and 12:00 gives 25. 9:15 is not on a half hour and 9 is no listed period, so both lists
    // have no selection.
    const Case cases[] = {
        {2, 23, 30, "P.M 11:30", 48, 2},
        {1, 0, 30, "A.M 12:30", 2, 1},
        {6, 12, 0, "P.M 12:00", 25, 6},
        {9, 9, 15, "A.M 12:00", -1, -1},  // no entry: the first title, nothing selected
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeTitle);
        storeReminder(c.period, c.hour, c.minute);
        makeScreen();
        auto [periods, times] = widgets();
        EXPECT_EQ(times->title(), QString::fromLatin1(c.timeTitle));
        EXPECT_EQ(times->indexOfSelectedItem(), c.selectedTime);
        // 48 half hours and one more item at index 0.
        EXPECT_EQ(times->numberOfItems(), 49);
        EXPECT_EQ(periods->indexOfSelectedItem(), c.selectedPeriod);
        EXPECT_TRUE(periods->itemAtIndex(0)->isSeparator());
        // With nothing selected the button still shows a title, that of the first real entry after
        // the separator.
        if (c.selectedPeriod < 0) {
            EXPECT_EQ(periods->title(), periods->itemTitleAtIndex(1));
        }
    }
}

TEST_F(SettingsReminder, SwitchingOffStoresTheNoDateAndPostsNothing) {
    storeReminder(2, 15, 0);
    SettingsViewController& settings = makeScreen();
    ASSERT_TRUE(settings.isSchedulerOn());
    settings.schedulerSettingAction(0);
    EXPECT_FALSE(settings.isSchedulerOn());
    EXPECT_FALSE(view().m_schedulerListBox->isEnabled());
    EXPECT_TRUE(record.distributedPosts.empty());
    EXPECT_EQ(record.schedulerLaunches, 0);
    const std::string file = readText(preferenceFile());
    // The date that stands for none is midnight of 12 December 2212 in New York, which is 05:00
    // UTC.
    EXPECT_NE(file.find("<key>CalibrationTime</key>\n\t<date>2212-12-12T05:00:00Z</date>"), std::string::npos) << file;
    EXPECT_NE(file.find("<key>SchedulerEnableFlag</key>\n\t<false/>"), std::string::npos);
}

TEST_F(SettingsReminder, AClickOnTheShownStateOnlyResetsTheLastShownTime) {
    storeReminder(2, 15, 0);
    SettingsViewController& settings = makeScreen();
    settings.schedulerSettingAction(1);
    // A wrongly queued switch-on step would post or launch later, so the checks wait until the
    // queue is empty.
    finishQueuedSteps();
    EXPECT_TRUE(record.distributedPosts.empty());
    EXPECT_EQ(record.schedulerLaunches, 0);
    EXPECT_EQ(storedDate(), "2026-01-20T20:00:00Z");
    EXPECT_EQ(app::shell::PreferenceManager(preferenceFile()).getUserPreference().scheduleTimeInfo.dLastReminderShownDateTime,
              0.0);
}

TEST_F(SettingsReminder, ASchedulerThatCannotBeStartedPutsRemindersBackToOff) {
    writePreferences("<key>SchedulerEnableFlag</key><false/><key>CalibrationPeriod</key><integer>2</integer>");
    // Makes the launch port report failure. It is set before the click because the port reads it
    // when called.
    loginItemsWork = false;
    SettingsViewController& settings = makeScreen();
    settings.schedulerSettingAction(1);
    // The failure comes back through the queue and the main thread, so events must run until the
    // screen reports off again.
    ASSERT_TRUE(helpers_test::processEventsUntil([&] { return !settings.isSchedulerOn(); }, 3000));
    EXPECT_EQ(view().scheduler.image(0), QStringLiteral("Radio_on"));
    EXPECT_TRUE(view().scheduler.state(0));
    EXPECT_TRUE(record.distributedPosts.empty());
    EXPECT_FALSE(app::shell::PreferenceManager(preferenceFile()).getUserPreference().bIsSchedularOn);
}

TEST_F(SettingsReminder, SwitchingOffBeforeTheSwitchOnStepEndsKeepsItFromStoring) {
    writePreferences("<key>SchedulerEnableFlag</key><false/><key>CalibrationPeriod</key><integer>2</integer>"
                     "<key>CalibrationHours</key><integer>15</integer>");
    SettingsViewController& settings = makeScreen();
    settings.schedulerSettingAction(1);
    // No events are processed between the two calls, so the main-thread part of the switch-on
    // cannot have run before reminders are off again.
    settings.schedulerSettingAction(0);
    finishQueuedSteps();
    // The queued step still launches the scheduler once. What must not follow is the post and the
    // storing of a first date.
    EXPECT_EQ(record.schedulerLaunches, 1);
    EXPECT_TRUE(record.distributedPosts.empty());
    EXPECT_EQ(storedDate(), "2212-12-12T05:00:00Z");
}

TEST_F(SettingsReminder, AListClosedWithoutAChoiceChangesNothing) {
    storeReminder(2, 15, 0);
    makeScreen();
    // The signal arrives without a choice from the menu before it, as when a list is opened and
    // closed again. Both lists must ignore it.
    Q_EMIT view().m_schedulerListBox->actionTriggered();
    Q_EMIT view().m_schedulerAmPmListBox->actionTriggered();
    EXPECT_TRUE(record.distributedPosts.empty());
    // A choice from the menu counts.
    QAction* daily = view().m_schedulerListBox->itemAtIndex(1);
    view().m_schedulerListBox->selectItemAtIndex(1);
    // A user's choice makes the menu report the entry first and the button its action after that.
    // The order matters, as the button's signal alone was ignored above.
    Q_EMIT view().m_schedulerListBox->menu()->triggered(daily);
    Q_EMIT view().m_schedulerListBox->actionTriggered();
    EXPECT_EQ(record.distributedPosts.size(), 1u);
}

}  // namespace
}  // namespace settings_test
