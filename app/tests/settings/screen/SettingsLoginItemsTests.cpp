/*
 * Checks what the auto-start and reminder switches of the settings screen do outside the screen:
 * autostart entries on disk, a started scheduler, a message on the session bus and the saved
 * preferences. The screen runs with the program's own ports, and only the clock is replaced. Stub
 * programs stand in for the helpers, and a bus listener takes the part of the receiver. Each test
 * writes its preferences and stubs first, builds the screen, uses a switch, and then compares
 * files, view and messages.
 */
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>

#include "SettingsScreenFixture.h"
#include "platform/Clock.h"
#include "platform/IsoDate.h"
#include "platform/qt/DistributedNotifications.h"
#include "platform/qt/testing/BusListener.h"
#include "screen/SettingsEnvironment.h"

namespace settings_test {
namespace {

using namespace std::chrono_literals;

// Another program on the bus that records every notification with its "DATE".
// The DATE of a reschedule the listener received, as text.
QString dateOf(const platform::qt::testing::BusListener::Received& post) {
    QVariant date = post.userInfo.value(QStringLiteral("DATE"));
    // A value nested in a map can arrive wrapped in a D-Bus variant, and toString() on the wrapper
    // would give an empty text.
    if (date.canConvert<QDBusVariant>()) date = date.value<QDBusVariant>().variant();
    return date.toString();
}

class SettingsLoginItems : public SettingsScreenTest {
protected:
    void SetUp() override {
        SettingsScreenTest::SetUp();
        distributed = std::make_unique<platform::qt::DistributedNotifications>();
    }
    // The order matters: the screen's ports were built on the notifications object, so the screen
    // goes first. The named connection is the one the listener opened in a test, and it is closed
    // before the base class cleans up.
    void TearDown() override {
        screen.reset();
        distributed.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("settings-scheduler"));
        SettingsScreenTest::TearDown();
    }
    SettingsPorts programPorts() {
        SettingsPorts ports = app::settings::screen::programSettingsPorts(*distributed, [] { return true; });
        // Reads the fixture's time at each call, so a test can fix the moment from which dates are
        // counted.
        ports.now = [this] { return now; };
        return ports;
    }
    std::filesystem::path autostartEntry(const std::string& program) {
        return configFolder() / "autostart" / (program + ".desktop");
    }

    std::unique_ptr<platform::qt::DistributedNotifications> distributed;
};

TEST_F(SettingsLoginItems, AutoStartWritesTheHelpersEntryAndOffRemovesIt) {
    writePreferences("<key>AutoStartEnableFlag</key><false/>");
    // The entry's Exec line has to name this stub's path in the bin folder.
    writeStubProgram("Wakeling");
    SettingsViewController& settings = makeScreen(programPorts());
    settings.autoStartAction(1);
    // The whole text is compared, so a change in key order, quoting or the last line break fails
    // as well.
    EXPECT_EQ(readText(autostartEntry("Wakeling")),
              "[Desktop Entry]\nType=Application\nName=Wakeling\nExec=\"" + (binFolder() / "Wakeling").string() +
                  "\"\nNoDisplay=true\nX-GNOME-Autostart-enabled=true\n");
    EXPECT_TRUE(preferences->getUserPreference().isAutoStartON);
    EXPECT_EQ(view().autoStart.image(1), QStringLiteral("Radio_on"));

    settings.autoStartAction(0);
    EXPECT_FALSE(std::filesystem::exists(autostartEntry("Wakeling")));
    EXPECT_FALSE(preferences->getUserPreference().isAutoStartON);
}

TEST_F(SettingsLoginItems, AnAutostartFolderThatCannotBeWrittenPutsAutoStartBackToOff) {
    writePreferences("<key>AutoStartEnableFlag</key><false/>");
    writeStubProgram("Wakeling");
    // A file where the folder belongs: no entry can be written, whoever runs the test.
    writeText(configFolder() / "autostart", "not a folder");
    SettingsViewController& settings = makeScreen(programPorts());
    settings.autoStartAction(1);
    // Segment 0 is the off choice. It must be marked again after the failure, and the file must
    // say false too, so that view and preference agree.
    EXPECT_EQ(view().autoStart.image(0), QStringLiteral("Radio_on"));
    EXPECT_TRUE(view().autoStart.state(0));
    EXPECT_NE(readText(preferenceFile()).find("<key>AutoStartEnableFlag</key>\n\t<false/>"), std::string::npos)
        << readText(preferenceFile());
    // The choice is still off: a second click tries again.
    settings.autoStartAction(1);
    EXPECT_EQ(view().autoStart.image(0), QStringLiteral("Radio_on"));
}

TEST_F(SettingsLoginItems, RemindersOnStartTheSchedulerAndTellItTheFirstDateASecondLater) {
    // Thursday 15 January 2026, 10:00 in New York; weekly at 15:00.
    now = utc("2026-01-15T15:00:00Z");
    // Period 2 at 15:00 is the weekly schedule to be counted from now. The time of the last
    // reminder starts above zero, so that its reset at the end can be seen.
    writePreferences(
        "<key>SchedulerEnableFlag</key><false/><key>CalibrationPeriod</key><integer>2</integer>"
        "<key>CalibrationHours</key><integer>15</integer><key>CalibrationMins</key><integer>0</integer>"
        "<key>LAST_SHOWN_REMINDER_DATE_TIME</key><real>1700000000000</real>");
    writeStubProgram("Tidewatch");
    // Listening starts before the switch is used, because a signal sent earlier would not be
    // delivered afterwards.
    platform::qt::testing::BusListener listener(QStringLiteral("settings-scheduler"));
    ASSERT_TRUE(listener.isListening());
    std::vector<platform::Clock::Duration> waits;
    std::mutex waitsMutex;
    // Receives each wait at its nominal length, before the time scale is applied. The lock covers
    // waits that happen on a thread other than the test's.
    platform::ScopedWaitObserver observer([&](platform::Clock::Duration nominal) {
        std::lock_guard lock(waitsMutex);
        waits.push_back(nominal);
    });
    // At this scale the one-second wait takes about 10 milliseconds, while the observer still sees
    // one second.
    platform::ScopedTimeScale fast(0.01);

    SettingsViewController& settings = makeScreen(programPorts());
    settings.schedulerSettingAction(1);
    EXPECT_TRUE(settings.isSchedulerOn());
    ASSERT_TRUE(helpers_test::processEventsUntil([&] { return !listener.received().isEmpty(); }));

    EXPECT_TRUE(std::filesystem::exists(autostartEntry("Tidewatch")));
    // The stub is a separate process that leaves its trace in its own time, so the count is polled
    // and not read once.
    EXPECT_TRUE(helpers_test::processEventsUntil([&] { return stubRuns("Tidewatch") == 1; }));
    {
        std::lock_guard lock(waitsMutex);
        // Looks for the one-second wait among all those seen, since other waits may be recorded
        // too.
        EXPECT_NE(std::find(waits.begin(), waits.end(), platform::Clock::Duration(1s)), waits.end());
    }
    // Exactly one message: a second post would make the scheduler take the date twice.
    ASSERT_EQ(listener.received().size(), 1);
    EXPECT_EQ(listener.received()[0].name, QStringLiteral("ORBEL_RESCHEDULE_CALIBRATION_MSG"));
    // Six days ahead at 15:00 EST: the latest 15:00 not after now + 7 days.
    const auto date = platform::parseIsoDate(dateOf(listener.received()[0]).toStdString(), platform::IsoDatePrecision::Milliseconds);
    ASSERT_TRUE(date) << dateOf(listener.received()[0]).toStdString();
    // Now plus seven days is 22 January 10:00, and 15:00 on that day is later, so the 21st is
    // right. The file below must hold the same instant as the message.
    EXPECT_EQ(*date, utc("2026-01-21T20:00:00Z"));

    const std::string file = readText(preferenceFile());
    EXPECT_NE(file.find("<key>CalibrationTime</key>\n\t<date>2026-01-21T20:00:00Z</date>"), std::string::npos) << file;
    EXPECT_NE(file.find("<key>SchedulerEnableFlag</key>\n\t<true/>"), std::string::npos);
    EXPECT_EQ(preferences->getUserPreference().scheduleTimeInfo.dLastReminderShownDateTime, 0.0);
}

}  // namespace
}  // namespace settings_test

