/*
 * Starts the real program as a process on the virtual lab and checks that a wake signal makes it
 * restart its engine. The test's only view into the program is its output, so each step waits for
 * a line there before the next signal is sent. Settings and data go to a temporary home folder
 * that is removed once the process has ended.
 */
#include <unistd.h>

#include <filesystem>
#include <string>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include "ProgramProcess.h"
#include "platform/qt/testing/PrivateBusEnvironment.h"

namespace {

namespace fs = std::filesystem;

// Registered while static objects are set up, because the environment has to be known before the
// tests are run. GoogleTest takes ownership of the pointer.
[[maybe_unused]] ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(
    new platform::qt::testing::PrivateBusEnvironment<QCoreApplication>("app_shell_events_e2e_tests"));

// A stand-in for logind on the test's private bus, which the program is given
// as its system bus too.
class FakeLogind {
public:
    FakeLogind() : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, name())) {
        m_bus.interface()->registerService(QStringLiteral("org.freedesktop.login1"));
    }
    ~FakeLogind() { QDBusConnection::disconnectFromBus(name()); }
    void prepareForSleep(bool sleeping) {
        QDBusMessage message = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
            QStringLiteral("PrepareForSleep"));
        message.setArguments({sleeping});
        m_bus.send(message);
    }

private:
    static QString name() { return QStringLiteral("fake-logind"); }
    QDBusConnection m_bus;
};

TEST(ProgramWake, theProgramOnTheLabRestartsItsEngineAfterTheSystemWakes) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path home = fs::temp_directory_path() / ("lumivane-events-e2e-" + std::to_string(::getpid()));
    fs::create_directories(home);
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    variables.insert("HOME", QString::fromStdString(home.string()));
    variables.insert("XDG_DATA_HOME", QString::fromStdString((home / "data").string()));
    variables.insert("XDG_CONFIG_HOME", QString::fromStdString((home / "config").string()));
    variables.insert("LUMIVANE_LAB", "default");
    variables.insert("QT_QPA_PLATFORM", "offscreen");
    // Makes the program look for logind on the private bus, where the fake below owns the name,
    // and not on the machine's own system bus.
    variables.insert("DBUS_SYSTEM_BUS_ADDRESS", variables.value("DBUS_SESSION_BUS_ADDRESS"));
    {
        // Built before the program, so the name is already taken when the program looks for it.
        // The block ends both before the folder is removed.
        FakeLogind logind;
        program_test::ProgramProcess program(variables);
        ASSERT_TRUE(program.hasStarted());
        // The bus does not keep signals for later listeners, so the first one is sent only after
        // the program has reported its engine's start.
        ASSERT_TRUE(program.waitForOutput("engine start finished with state 1")) << program.standardError().toStdString();

        logind.prepareForSleep(true);
        ASSERT_TRUE(program.waitForOutput("System sleep: no run page open")) << program.standardError().toStdString();
        logind.prepareForSleep(false);
        EXPECT_TRUE(program.waitForOutput("Restart finished")) << program.standardError().toStdString();

        program.terminate();
        // The process must be gone before its home folder is deleted.
        EXPECT_TRUE(program.waitForEnd());
    }
    fs::remove_all(home);
}

}  // namespace
