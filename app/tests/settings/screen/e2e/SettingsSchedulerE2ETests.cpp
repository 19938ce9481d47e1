#include <csignal>

#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include "SettingsScreenFixture.h"
#include "helpers/ProgramBusNames.h"
#include "platform/Clock.h"
#include "platform/IsoDate.h"
#include "platform/qt/DistributedNotifications.h"
#include "platform/qt/SessionBusNames.h"
#include "screen/SettingsEnvironment.h"

// The settings screen with the real scheduler beside it, on the test's own
// session bus: switching reminders on starts Tidewatch through its autostart
// entry and tells it the first reminder date.
namespace settings_test {
namespace {

class E2E : public SettingsScreenTest {
protected:
    void SetUp() override {
        SettingsScreenTest::SetUp();
        // The real programs' folder, so that the scheduler started is the real one.
        setVariable("LUMIVANE_BIN_DIR", LUMIVANE_PROGRAM_FOLDER);
        distributed = std::make_unique<platform::qt::DistributedNotifications>();
    }
    void TearDown() override {
        stopScheduler();
        screen.reset();
        distributed.reset();
        SettingsScreenTest::TearDown();
    }
    // Asks the scheduler to quit as the main program does; ends it when it does not.
    void stopScheduler() {
        if (!helpers::isProgramRunning("Tidewatch")) return;
        const std::string mainProgram = helpers::busNameOf("Lumivane");
        platform::qt::bus_names::request(mainProgram);
        distributed->post("ORBEL_KILL_SCHEDULER_SERVICE");
        if (!helpers_test::processEventsUntil([] { return !helpers::isProgramRunning("Tidewatch"); }, 5000)) {
            const auto pid = QDBusConnection::sessionBus().interface()->servicePid(
                QString::fromStdString(helpers::busNameOf("Tidewatch")));
            if (pid.isValid() && pid.value() > 0) ::kill(static_cast<pid_t>(pid.value()), SIGKILL);
        }
        QDBusConnection::sessionBus().interface()->unregisterService(QString::fromStdString(mainProgram));
    }

    std::unique_ptr<platform::qt::DistributedNotifications> distributed;
};

TEST_F(E2E, SettingsRemindersOnStartTheRealSchedulerWithTheFirstDate) {
    // Tuesday 15 January 2030, 10:00 in New York; weekly at 15:00: Monday 21 January 15:00 EST.
    now = platform::parseIsoDate("2030-01-15T15:00:00Z", platform::IsoDatePrecision::Seconds).value();
    writePreferences(
        "<key>SchedulerEnableFlag</key><false/><key>CalibrationPeriod</key><integer>2</integer>"
        "<key>CalibrationHours</key><integer>15</integer><key>CalibrationMins</key><integer>0</integer>");
    ASSERT_FALSE(helpers::isProgramRunning("Tidewatch"));
    platform::ScopedTimeScale fast(0.01);
    SettingsPorts ports = app::settings::screen::programSettingsPorts(*distributed, [] { return true; });
    ports.now = [this] { return now; };
    SettingsViewController& settings = makeScreen(std::move(ports));

    settings.schedulerSettingAction(1);
    ASSERT_TRUE(helpers_test::processEventsUntil([] { return helpers::isProgramRunning("Tidewatch"); }, 10000));
    ASSERT_TRUE(helpers_test::processEventsUntil(
        [this] { return readText(preferenceFile()).find("2030-01-21T20:00:00Z") != std::string::npos; }, 10000));
    const std::string file = readText(preferenceFile());
    EXPECT_NE(file.find("<key>CalibrationTime</key>\n\t<date>2030-01-21T20:00:00Z</date>"), std::string::npos) << file;
    EXPECT_NE(file.find("<key>SchedulerEnableFlag</key>\n\t<true/>"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(configFolder() / "autostart" / "Tidewatch.desktop"));
    // The scheduler took the message and goes on running.
    helpers_test::processEventsUntil([] { return false; }, 300);
    EXPECT_TRUE(helpers::isProgramRunning("Tidewatch"));
}

}  // namespace
}  // namespace settings_test
