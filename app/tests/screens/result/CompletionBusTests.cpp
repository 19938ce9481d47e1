/*
 * Sends the reschedule message over a real session bus and reads it back on a second connection.
 * The completion posts through the postDistributed port into the bridge, and the listener,
 * connected before that, collects what arrives.
 */
#include <string>

#include <gtest/gtest.h>

#include "CompletionTestKit.h"
#include "platform/IsoDate.h"
#include "platform/qt/DistributedNotifications.h"
#include "platform/qt/testing/BusListener.h"
#include "platform/qt/testing/PrivateSessionBus.h"

namespace {

// The reminder's notification as a second connection on the session bus reads it.
TEST_F(Screens, CompletionReschedulePayloadReachesAnotherBusConnection) {
    platform::qt::DistributedNotifications bridge;
    platform::qt::testing::BusListener listener;
    ASSERT_TRUE(bridge.isConnected());
    ASSERT_TRUE(listener.isListening());
    // The scheduler's 15:00 is local time, so the zone is fixed to keep the expected UTC time
    // independent of the machine.
    environment.set("TZ", "Europe/Berlin");
    now = *platform::parseIsoDate("2026-12-14T09:20:00Z", platform::IsoDatePrecision::Seconds);
    preferences->updateSchedulerDurationType(2);
    preferences->updateSchedulerHour(15);
    preferences->updateSchedulerMinute(0);
    preferences->saveUserPreference();
    auto busPorts = ports();
    busPorts.postDistributed = [&bridge](const std::string& name, const platform::UserInfo& info) {
        bridge.post(name, info);
    };
    app::result::CalibrationRunCompletion completion(*preferences, busPorts);
    const auto next = completion.updateSchedulerHelperForNextCalibration();
    ASSERT_TRUE(next);
    const QString name = QStringLiteral("ORBEL_RESCHEDULE_CALIBRATION_MSG");
    // Delivery is asynchronous, so events have to be processed until the message is in.
    ASSERT_TRUE(platform::qt::testing::processEventsUntil([&] { return listener.count(name) == 1; }));
    const QVariantMap info = listener.received().back().userInfo;
    EXPECT_EQ(info.value(QStringLiteral("SCHEDULE_TIME_HOUR")).toInt(), 15);
    EXPECT_EQ(info.value(QStringLiteral("SCHEDULE_TIME_MIN")).toInt(), 0);
    EXPECT_EQ(info.value(QStringLiteral("SCHEDULE_TYPE")).toInt(), 2);
    const QVariant date = info.value(QStringLiteral("DATE"));
    EXPECT_TRUE(date.isValid()) << "the date travels with the message";
    // 15:00 in Berlin is 14:00 UTC in December, and the day is one week after the 14th, although
    // 15:00 that day was still ahead.
    EXPECT_EQ(platform::formatIsoDateSeconds(*next), "2026-12-21T14:00:00Z");
}

}  // namespace
