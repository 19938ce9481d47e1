/*
 * Gives the helper tests a session bus of their own, a throwaway home folder per test and extra
 * bus connections that act as other programs. The bus and the QApplication are set up once for the
 * whole run, while the home is made anew in SetUp() and announced through environment variables,
 * so code in this process and programs it starts find the same folders. TearDown() gives the
 * variables back; the folder stays until the destructor, after the derived test's members are
 * gone.
 */
#include "HelperTestSupport.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <QApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QVariantMap>

#include "platform/qt/testing/PrivateBusEnvironment.h"
#include "platform/qt/testing/PrivateSessionBus.h"
#include "platform/testing/ProcessSweep.h"

namespace helpers_test {
namespace {

// Runs during static initialisation, so the environment is registered before the tests start.
// GoogleTest takes ownership and deletes it.
[[maybe_unused]] ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(
    new platform::qt::testing::PrivateBusEnvironment<QApplication>("helpers_tests"));

// Counts up and never down, because connectToBus() with a name in use returns the existing
// connection: two peers would then be one sender.
int peerCount = 0;

}  // namespace

void HomeFolderTest::SetUp() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id, suite and test name keep test programs running side by side apart, as in
    // "lumivane-helpers-4711-NudgeletFlow-CancelQuits". An earlier process may have had the same
    // id, so what it left is removed first.
    m_home = std::filesystem::temp_directory_path() /
             ("lumivane-helpers-" + std::to_string(::getpid()) + "-" + test->test_suite_name() + "-" + test->name());
    std::filesystem::remove_all(m_home);
    std::filesystem::create_directories(binFolder());
    setVariable("HOME", m_home.string());
    setVariable("XDG_DATA_HOME", dataFolder().string());
    setVariable("XDG_CONFIG_HOME", configFolder().string());
    setVariable("XDG_CACHE_HOME", cacheFolder().string());
    setVariable("XDG_DOCUMENTS_DIR", (m_home / "Documents").string());
    setVariable("LUMIVANE_BIN_DIR", binFolder().string());
    // Nothing can exist below /dev/null, so an attempt to reach the system bus fails instead of
    // finding the machine's real one.
    setVariable("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/dev/null/lumivane-no-bus");
    setVariable("DISPLAY", std::nullopt);
    setVariable("LUMIVANE_TIME_SCALE", std::nullopt);
    std::filesystem::create_directories(runtimeFolder());
    // A runtime folder has to be open to its owner alone (mode 0700), so this is set before the
    // variable points to it.
    std::filesystem::permissions(runtimeFolder(), std::filesystem::perms::owner_all);
    setVariable("XDG_RUNTIME_DIR", runtimeFolder().string());
}

void HomeFolderTest::TearDown() {
    m_environment.restore();
}

// Whatever the test started, and whatever that started in turn, holds the
// test's home in its environment. Once the test and its objects are gone, what
// still runs of it got away from them (a detached launch): it ends here.
HomeFolderTest::~HomeFolderTest() {
    // Empty when SetUp() never ran: there is then no home to search for or to delete.
    if (m_home.empty()) return;
    namespace sweep = platform::testing;
    const auto left = sweep::leftBehind(sweep::processesWithEnvironmentEntry("HOME=" + m_home.string()));
    for (const pid_t process : left) {
        std::fprintf(stderr, "the test left process %s running: it is ended\n", sweep::describeProcess(process).c_str());
    }
    // Ended before the folder is removed, since a process still running could write into it again.
    sweep::endProcesses(left, std::chrono::seconds(3));
    std::error_code error;
    // The error_code form doesn't throw on a failed removal, which in a destructor would end the
    // whole test program.
    std::filesystem::remove_all(m_home, error);
}

void HomeFolderTest::setVariable(const std::string& name, const std::optional<std::string>& value) {
    m_environment.set(name, value);
}

// The stub adds one line to its marker per run, so two runs leave two lines and stubRuns() gives
// 2; without a marker it gives 0. The marker's path stands in single quotes in the script and so
// must not contain one.
std::filesystem::path HomeFolderTest::writeStubProgram(const std::string& name) {
    const auto program = binFolder() / name;
    writeText(program, "#!/bin/sh\necho ran >> '" + stubMarker(name).string() + "'\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    return program;
}

int HomeFolderTest::stubRuns(const std::string& name) const {
    std::ifstream marker(stubMarker(name));
    int lines = 0;
    for (std::string line; std::getline(marker, line);) ++lines;
    return lines;
}

// Replaces the whole file. The entries go in as raw XML, so the caller supplies complete key and
// value pairs, already escaped.
void HomeFolderTest::writePreferences(const std::string& entries) {
    writeText(preferenceFile(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
              "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
              "<plist version=\"1.0\"><dict>" +
                  entries + "</dict></plist>\n");
}

void HomeFolderTest::writeText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the text is in the file before a
    // program is started to read it.
    std::ofstream(file, std::ios::binary) << text;
}

// A missing file and an empty one both give an empty string.
std::string HomeFolderTest::readText(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

BusPeer::BusPeer() : m_connectionName(QStringLiteral("helpers-test-peer-%1").arg(++peerCount)) {
    m_connection = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_connectionName));
}

BusPeer::~BusPeer() {
    // The connection object has to go first: the bus connection closes once nothing refers to it,
    // and closing it frees the names the peer owned.
    m_connection.reset();
    QDBusConnection::disconnectFromBus(m_connectionName);
}

// Waits for the bus's answer, so a post made afterwards comes from the owner. A name already taken
// gives false at once instead of a place in the queue, and no other connection can take the name
// over later.
bool BusPeer::own(const std::string& busName) {
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = m_connection->interface()->registerService(
        QString::fromStdString(busName), QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    return reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered;
}

bool BusPeer::release(const std::string& busName) {
    const QDBusReply<bool> reply = m_connection->interface()->unregisterService(QString::fromStdString(busName));
    return reply.isValid() && reply.value();
}

// The post has three arguments: name, object and an empty map for the user info. Signals of one
// peer must stay in order, because tests send a sentinel after a message and rely on it arriving
// second.
bool BusPeer::post(const std::string& name, const std::string& object) {
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/lumivane/Notifications"),
                                                     QStringLiteral("org.lumivane.Notifications"), QStringLiteral("Post"));
    signal << QString::fromStdString(name) << QString::fromStdString(object) << QVariantMap();
    return platform::qt::testing::sendSignalInOrder(*m_connection, signal);
}

}  // namespace helpers_test
