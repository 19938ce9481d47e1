// Reserve on a session bus with the real scheduler Tidewatch running beside the pop-up.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>
#include <unistd.h>

#include "helpers/ProgramBusNames.h"
#include "platform/plist/PropertyListFile.h"
#include "platform/qt/DistributedNotifications.h"
#include "platform/qt/testing/PrivateSessionBus.h"
#include "platform/testing/EnvironmentOverrides.h"
#include "schedule/RescheduleMessage.h"
#include "settings/reservation/ConfigureReservationViewController.h"
#include "shell/PreferenceManager.h"

namespace {

using platform::qt::testing::processEventsUntil;

// Gives each test its own home folder and session bus, so that neither the user's preferences nor
// a scheduler already running on the desktop takes part. The environment is set before Tidewatch
// starts, because a child process gets its variables at launch.
class ReservationEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart. Leftovers under the same id are removed before
        // the folder is built again.
        m_home = std::filesystem::temp_directory_path() / ("lumivane-reservation-e2e-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_home);
        std::filesystem::create_directories(m_home / "data" / "Lumivane");
        m_environment.set("HOME", m_home.string());
        m_environment.set("XDG_DATA_HOME", (m_home / "data").string());
        m_environment.set("XDG_CONFIG_HOME", (m_home / "config").string());
        m_bus = std::make_unique<platform::qt::testing::PrivateSessionBus>();
        ASSERT_TRUE(m_bus->isRunning()) << m_bus->error();
    }

    void TearDown() override {
        // Tidewatch has to end before its bus and its home folder are taken away. The wait is
        // limited to five seconds.
        if (m_tidewatch.state() != QProcess::NotRunning) {
            m_tidewatch.kill();
            m_tidewatch.waitForFinished(5000);
        }
        m_bus.reset();
        std::filesystem::remove_all(m_home);
    }

    std::filesystem::path preferenceFile() const { return m_home / "data" / "Lumivane" / "GlobalPreferences.plist"; }

    // Started, and listening: Tidewatch owns its bus name once its observers are in place.
    void startTidewatch() {
        // Copied at the time of the call, so it carries the overrides made in SetUp. The time
        // scale is added to this copy only and does not change the environment of the test
        // process.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LUMIVANE_TIME_SCALE"), QStringLiteral("0.01"));
        m_tidewatch.setProcessEnvironment(environment);
        m_tidewatch.start(QStringLiteral(LUMIVANE_TIDEWATCH), QStringList());
        ASSERT_TRUE(m_tidewatch.waitForStarted(10000));
        // A started process is not enough: a bus signal is not kept for a receiver that subscribes
        // later, so a message posted too early would be lost.
        ASSERT_TRUE(processEventsUntil([] { return helpers::isProgramRunning("Tidewatch"); }));
    }

    QByteArray tidewatchErrors() {
        // Reading drains the process's buffer, so the pieces are collected. Otherwise a log line
        // split over two reads would never be found by a caller that polls.
        m_standardError += m_tidewatch.readAllStandardError();
        return m_standardError;
    }

    std::filesystem::path m_home;
    platform::testing::EnvironmentOverrides m_environment;
    std::unique_ptr<platform::qt::testing::PrivateSessionBus> m_bus;
    QProcess m_tidewatch;
    QByteArray m_standardError;
};

// With the reservation switched off and no next date stored, Reserve still
// stores the target and posts, with an empty user info; Tidewatch, still
// running, takes the message and logs that it has no date.
TEST_F(ReservationEndToEnd, TidewatchReceivesTheReservationMessage) {
    std::filesystem::copy_file(std::filesystem::path(LUMIVANE_RESERVATION_FIXTURES) / "no-previous-reservation.plist",
                               preferenceFile());
    platform::plist::PropertyListFile file(preferenceFile());
    // The file is edited before Tidewatch starts and before the PreferenceManager is built on it,
    // so neither can have read the fixture's earlier values. Returning true asks for the changed
    // dictionary to be written, which the assertion confirms.
    ASSERT_TRUE(file.update([](const platform::plist::PropertyListRead&, platform::UserInfo& dictionary) {
                        dictionary.erase("AutoSchedulerNextScheduledDate");
                        dictionary["ReservationEnableState"] = false;
                        return true;
                    })
                    .written);
    startTidewatch();

    app::shell::PreferenceManager preferences(preferenceFile());
    platform::qt::DistributedNotifications notifications;
    ASSERT_TRUE(notifications.isConnected());
    app::reservation::ReservationPorts ports;
    ports.preferences = &preferences;
    // Holds a reference to notifications, which is declared before the pop-up and therefore
    // outlives it.
    ports.postReschedule = [&notifications](const platform::UserInfo& userInfo) {
        notifications.post(app::settings::schedule::kRescheduleReservationMessage, userInfo);
    };
    app::reservation::ConfigureReservationViewController popUp(std::move(ports));
    popUp.viewWillAppear();
    popUp.onReserveButtonPressed();

    // The log line shows both that the message crossed the bus and that it held no date. Events
    // are processed while waiting, and the collected log is printed if the line never comes.
    EXPECT_TRUE(processEventsUntil(
        [this] { return tidewatchErrors().contains("a reservation reschedule without a date is ignored"); }))
        << tidewatchErrors().toStdString();
    // Ignoring the message must not end the scheduler.
    EXPECT_EQ(m_tidewatch.state(), QProcess::Running);
    // Read again from disk, so the check covers what Reserve saved and not just what the
    // PreferenceManager holds in memory.
    const platform::plist::PropertyListRead stored = file.read();
    ASSERT_TRUE(stored.isRead());
    EXPECT_EQ(stored.dictionary.at("PreviouslySavedCalibrationData"), stored.dictionary.at("CalibrationData"));
}

}  // namespace
