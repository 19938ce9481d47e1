#include "QtTestSupport.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/qt/testing/PrivateBusEnvironment.h"
#include "platform/qt/testing/PrivateSessionBus.h"

namespace qt_test {
namespace {

// Every test process gets a session bus of its own, so tests running side by
// side never see one another's names and signals; the application object is
// made once, on the main thread.
[[maybe_unused]] ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(
    new platform::qt::testing::PrivateBusEnvironment<QCoreApplication>("platform_qt_tests"));

}  // namespace

bool processEventsUntil(const std::function<bool()>& done, int longestMilliseconds) {
    return platform::qt::testing::processEventsUntil(done, longestMilliseconds);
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
