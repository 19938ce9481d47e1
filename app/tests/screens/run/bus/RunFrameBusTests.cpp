#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

#include <gtest/gtest.h>

#include "RunFrameTestKit.h"
#include "platform/qt/testing/PrivateSessionBus.h"
#include "screens/run/RunStepTable.h"
#include "tintor/StatusCodes.h"
#include "widgets/CalibrationProcessView.h"

namespace {

using namespace app::run;

// Another program of the same user on the session bus: a connection of its own.
class Forger {
public:
    Forger() : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("run-report-forger"))) {}
    ~Forger() { QDBusConnection::disconnectFromBus(QStringLiteral("run-report-forger")); }
    bool isConnected() const { return m_bus.isConnected(); }

    // The programs' notification signal, as the engine's reports would travel on the bus.
    bool post(const char* name, const QVariantMap& userInfo) {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/lumivane/Notifications"),
                                                         QStringLiteral("org.lumivane.Notifications"),
                                                         QStringLiteral("Post"));
        signal << QString::fromLatin1(name) << QString() << userInfo;
        return platform::qt::testing::sendSignalInOrder(m_bus, signal);
    }

private:
    QDBusConnection m_bus;
};

// Reports forged by another connection reach this process's bus observers
// but not the screen, which takes the engine's reports only from its own
// process; the same report posted in the process does act.
TEST_F(Screens, RunFrameRefusesEngineReportsFromAnotherBusConnection) {
    ASSERT_TRUE(m_distributed.isConnected());
    Forger forger;
    ASSERT_TRUE(forger.isConnected());
    auto& screen = openRun();
    pressNext();
    ASSERT_EQ(screen.subState(), kSubStateStartRequested);
    calls.clear();

    int arrived = 0;
    const auto watch = m_distributed.addObserver("AlgoStatus", [&arrived](const platform::Notification&) { ++arrived; });
    ASSERT_TRUE(forger.post("AlgoStatus", {{QStringLiteral("Status"), qlonglong{MCC_SENSOR_POSITION_CONFIRMED}}}));
    ASSERT_TRUE(forger.post("AlgoCalibrationPatch",
                            {{QStringLiteral("Color"), QVariantList{1.0, 0.0, 0.0, 1.0}}}));
    ASSERT_TRUE(forger.post("AlgoStatus", {{QStringLiteral("Status"), qlonglong{MCC_CALIBRATION_SUCCEEDED}}}));
    ASSERT_TRUE(platform::qt::testing::processEventsUntil([&arrived] { return arrived == 2; }))
        << "the forged reports reached the process";
    settle();
    m_distributed.removeObserver(watch);
    EXPECT_EQ(screen.subState(), kSubStateStartRequested);
    EXPECT_NE(screen.frame().patchView->m_cViewFillColor(), QColor(255, 0, 0));
    EXPECT_TRUE(inProgress);
    EXPECT_TRUE(calls.empty()) << "no stop, no save: " << calls.front();

    report(status(MCC_SENSOR_POSITION_CONFIRMED));
    EXPECT_EQ(screen.subState(), kSubStateMeasuring) << "the process's own report acts";
}

}  // namespace
