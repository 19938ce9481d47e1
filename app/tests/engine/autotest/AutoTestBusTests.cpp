/*
 * Drives the request handling from a separate driver process over the session bus. A command from
 * the driver reaches the observer set up below, which hands it to the request object; that has the
 * protocol check it and store it in the hub, and replies leave on the same bus connection for the
 * driver to print as JSON. The test thread itself handles the bus, so it must keep processing
 * events while a driver runs. Delayed tasks are only collected, so no calibration starts here.
 */
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include "AutoTestSupport.h"
#include "autotest/AutoTestRequests.h"
#include "platform/qt/DistributedNotifications.h"
#include "platform/qt/testing/PrivateSessionBus.h"

namespace {

using autotest_test::AutoTestFixture;
using autotest_test::PendingTasks;

// The outside driver against the request handling on the session bus, as the
// program wires it: commands arrive through the bus bridge, replies leave by it.
class AutoTestOverTheBus : public AutoTestFixture {
protected:
    // Builds from the inside out: the protocol on the hub, the request object on the protocol, and
    // the observer last, because its callback uses the request object as soon as a command
    // arrives.
    void SetUp() override {
        AutoTestFixture::SetUp();
        m_protocol = std::make_unique<app::autotest::AutoTestProtocol>(
            *m_hub, m_ports(), [this](const platform::Notification& notification) {
                posted.push_back(notification);
                return m_distributed.post(notification);
            });
        m_requests = std::make_unique<app::autotest::AutoTestRequests>(
            *m_protocol, [this](platform::Clock::Duration delay, std::function<void()> task) {
                pending.post(delay, std::move(task));
            });
        m_observer = m_distributed.addObserver(app::autotest::kCalibrationCommand,
                                               [this](const platform::Notification& note) {
                                                   ++commands;
                                                   m_requests->startAutoCalibration(note);
                                               });
    }
    // The observer goes first, so that no command reaches its callback while the base takes down
    // what the callback uses.
    void TearDown() override {
        m_distributed.removeObserver(m_observer);
        AutoTestFixture::TearDown();
    }

    // Answers for the engine: the white point lookup succeeds with fixed coordinates whatever the
    // temperature, and only the SpyderX type counts as connected, which is why the accepted
    // request below names that calibrator.
    app::autotest::AutoTestEnginePorts m_ports() {
        return {
            .isCalibrationInProgress = [] { return false; },
            .whitePointFromCct =
                [](float, double* x, double* y) {
                    *x = kWhiteX;
                    *y = kWhiteY;
                    return 0;
                },
            .isHDRSupportedMonitor = [] { return false; },
            .isRequestedCalibratorConnected = [](int type) { return type == static_cast<int>(e_CALIBRATOR_SPYDERX); },
            .setSelectedCalibrator = [](const std::string&) { return 0; },
        };
    }

    // Runs the driver while this thread handles the bus; its reply as printed.
    QJsonObject drive(const QStringList& arguments, int* exitCode) {
        QProcess driver;
        driver.setProgram(QStringLiteral(LUMIVANE_AUTOTEST_DRIVER));
        driver.setArguments(QStringList{QStringLiteral("--timeout"), QStringLiteral("10")} + arguments);
        driver.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        driver.start();
        EXPECT_TRUE(driver.waitForStarted(10000));
        // Blocking in waitForFinished would leave the driver's command unhandled on this thread.
        // The limit of 20 seconds is longer than the driver's own 10, so a driver that gives up is
        // still seen to exit.
        EXPECT_TRUE(platform::qt::testing::processEventsUntil(
            [&] { return driver.state() == QProcess::NotRunning; }, 20000));
        *exitCode = driver.exitCode();
        // Output that is not JSON gives an empty object, so a silent driver fails the comparisons
        // instead of crashing the test.
        return QJsonDocument::fromJson(driver.readAllStandardOutput()).object();
    }

    static QJsonObject entry(const QJsonObject& reply, const char* key) {
        return reply[QStringLiteral("userInfo")][QLatin1String(key)].toObject();
    }

    platform::qt::DistributedNotifications m_distributed;
    PendingTasks pending;
    std::unique_ptr<app::autotest::AutoTestRequests> m_requests;
    platform::qt::DistributedNotifications::ObserverId m_observer = 0;
    int commands = 0;
};

// The key targetBrightnes lacks its last t, so it names no property and the whole request is
// refused although its other entries are fine.
TEST_F(AutoTestOverTheBus, ARefusalReachesTheDriver) {
    int exitCode = -1;
    const QJsonObject reply = drive({QStringLiteral("calibrator:s=SpyderX"), QStringLiteral("tab:s=1D LUT"),
                                     QStringLiteral("targetBrightnes:i=120")},
                                    &exitCode);
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(reply[QStringLiteral("notification")].toString(), QStringLiteral("AUTO_RUN_ERROR_NOTIFICATION"));
    EXPECT_EQ(entry(reply, "AUTO_RUN_DATA_KEY_ERROR_MESSAGE"),
              (QJsonObject{{"type", "s"}, {"value", "Invalid auto test app data received"}}));
}

TEST_F(AutoTestOverTheBus, TheRequestsValuesArriveWithTheirKindsAndTheReplyCarriesThem) {
    int exitCode = -1;
    // Accepted requests are not answered until the run ends: the driver waits in vain here.
    drive({QStringLiteral("--expect-no-reply"), QStringLiteral("--timeout"), QStringLiteral("1"),
           QStringLiteral("calibrator:s=SpyderX"), QStringLiteral("tab:s=1D LUT"), QStringLiteral("tabNumber:x=9"),
           QStringLiteral("targetBrightness:i=120"),
           QStringLiteral("targetGamma:s=2.2"), QStringLiteral("targetColorTemperature:i=6500"),
           QStringLiteral("fGamma:d=2.5"), QStringLiteral("targetTime_OK_NG:b=true"),
           QStringLiteral("fKneePointList:av=0.25,0.5"), QStringLiteral("monitorName:s=2026-12-18T01:02:03.004Z")},
          &exitCode);
    EXPECT_EQ(exitCode, 0);
    ASSERT_EQ(commands, 1);
    ASSERT_TRUE(m_hub->readIsAutoAppRequest());
    const auto record = m_hub->readAutoRunResultDictionary();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->tabNumber, 9);
    EXPECT_EQ(record->targetGamma, "2.2");
    EXPECT_EQ(record->fKneePointList.size(), 2U);
    // This text has the shape of a date and must still arrive character for character,
    // milliseconds and Z included.
    EXPECT_EQ(record->monitorName, "2026-12-18T01:02:03.004Z");

    // The complete reply, as a listening driver reads it from the bus.
    QProcess listener;
    listener.setProgram(QStringLiteral(LUMIVANE_AUTOTEST_DRIVER));
    listener.setArguments({QStringLiteral("--listen"), QStringLiteral("--timeout"), QStringLiteral("10")});
    listener.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    listener.start();
    ASSERT_TRUE(listener.waitForStarted(10000));
    QByteArray said;
    // The listener has to be on the bus before the reply is posted, or it would miss it. Its
    // output may come in pieces, so it is gathered until the word appears; an early exit ends the
    // wait too.
    ASSERT_TRUE(platform::qt::testing::processEventsUntil(
        [&] {
            said += listener.readAllStandardError();
            return said.contains("listening") || listener.state() == QProcess::NotRunning;
        },
        10000));
    // No run takes place: the reply is made from the record that the first driver's request left
    // in the hub.
    m_protocol->postAutoRunCompleteNotification();
    ASSERT_TRUE(platform::qt::testing::processEventsUntil(
        [&] { return listener.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(listener.exitCode(), 0);
    const QJsonObject reply = QJsonDocument::fromJson(listener.readAllStandardOutput()).object();
    EXPECT_EQ(entry(reply, "tabNumber"), (QJsonObject{{"type", "i"}, {"value", 9}}));
    EXPECT_EQ(entry(reply, "fGamma"), (QJsonObject{{"type", "d"}, {"value", 2.5}}));
    EXPECT_EQ(entry(reply, "targetTime_OK_NG"), (QJsonObject{{"type", "b"}, {"value", true}}));
    EXPECT_EQ(entry(reply, "targetGamma"), (QJsonObject{{"type", "s"}, {"value", "2.2"}}));
    // The record keeps the white point as float, so the reply carries the widened float and not
    // kWhiteX itself.
    EXPECT_EQ(entry(reply, "fWhitePointX"),
              (QJsonObject{{"type", "d"}, {"value", static_cast<double>(static_cast<float>(kWhiteX))}}));
    EXPECT_EQ(entry(reply, "calibrationStartTime")[QStringLiteral("type")].toString(), QStringLiteral("s"));
    EXPECT_EQ(entry(reply, "fKneePointList")[QStringLiteral("type")].toString(), QStringLiteral("av"));
    // The request sent no targetGamut, and a text without a value is left out of the reply.
    EXPECT_FALSE(reply[QStringLiteral("userInfo")].toObject().contains(QStringLiteral("targetGamut")));
}

}  // namespace
