#include "QtTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QElapsedTimer>

namespace qt_test {
namespace {

// Every test process gets a session bus of its own, so tests running side by
// side never see one another's names and signals; the application object is
// made once, on the main thread.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        std::unique_ptr<FILE, int (*)(FILE*)> daemon(
            popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r"), pclose);
        char address[512] = {};
        char pid[32] = {};
        ASSERT_TRUE(daemon && std::fgets(address, sizeof address, daemon.get()) &&
                    std::fgets(pid, sizeof pid, daemon.get()))
            << "dbus-daemon did not start";
        address[std::strcspn(address, "\n")] = '\0';
        m_daemon = static_cast<pid_t>(std::atol(pid));
        setenv("DBUS_SESSION_BUS_ADDRESS", address, 1);
        static int argc = 1;
        static char name[] = "platform_qt_tests";
        static char* argv[] = {name, nullptr};
        m_application = std::make_unique<QCoreApplication>(argc, argv);
    }

    void TearDown() override {
        m_application.reset();
        if (m_daemon > 0) ::kill(m_daemon, SIGTERM);
    }

private:
    std::unique_ptr<QCoreApplication> m_application;
    pid_t m_daemon = 0;
};

[[maybe_unused]] ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

bool processEventsUntil(const std::function<bool()>& done, int longestMilliseconds) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (elapsed.elapsed() > longestMilliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

Peer::Peer(const QStringList& arguments) {
    m_process.start(QString::fromUtf8(LUMIVANE_DBUS_PEER), arguments);
    m_ready = nextLine() == "ready";
}

Peer::~Peer() {
    stop();
}

std::string Peer::nextLine() {
    processEventsUntil([&] {
        return m_process.canReadLine() || (m_process.waitForReadyRead(20) && m_process.canReadLine());
    });
    if (!m_process.canReadLine()) return {};
    return m_process.readLine().trimmed().toStdString();
}

void Peer::stop() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) m_process.kill();
    m_process.waitForFinished(5000);
}

}  // namespace qt_test
