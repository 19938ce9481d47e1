#include "helpers/TrustedSenders.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HelperTestSupport.h"
#include "helpers/ProgramBusNames.h"
#include "helpers/ProgramMessages.h"
#include "platform/Logger.h"
#include "platform/qt/DistributedNotifications.h"

namespace {

using helpers_test::BusPeer;
using helpers_test::processEventsUntil;
using platform::Notification;
using platform::qt::DistributedNotifications;

constexpr const char* kSentinel = "HelperTestSentinel";

// Records what reaches this process. A sentinel posted after a message by the
// same sender arrives after it, so once the sentinel is in, the message was
// either delivered or dropped.
class Receiver {
public:
    explicit Receiver(const std::vector<std::string>& names) {
        helpers::acceptTrustedMessagesOnlyFromTheirSenders(m_notifications);
        for (const std::string& name : names) {
            m_notifications.addObserver(name, [this](const Notification& message) { m_received.push_back(message.name); });
        }
        m_notifications.addObserver(kSentinel, [this](const Notification&) { ++m_sentinels; });
    }

    // What arrived of `name` from `peer`, settled by a sentinel.
    std::vector<std::string> receivedAfter(BusPeer& peer, const std::string& name) {
        m_received.clear();
        const int sentinels = m_sentinels;
        EXPECT_TRUE(peer.post(name));
        EXPECT_TRUE(peer.post(kSentinel));
        EXPECT_TRUE(processEventsUntil([&] { return m_sentinels > sentinels; }));
        return m_received;
    }

    // What arrived of `name` from `peer`, which posts it and then leaves the bus.
    std::vector<std::string> receivedAfterEnding(std::unique_ptr<BusPeer> peer, const std::string& name) {
        m_received.clear();
        EXPECT_TRUE(peer->post(name));
        peer.reset();
        BusPeer other;
        const int sentinels = m_sentinels;
        EXPECT_TRUE(other.post(kSentinel));
        EXPECT_TRUE(processEventsUntil([&] { return m_sentinels > sentinels; }));
        return m_received;
    }

private:
    DistributedNotifications m_notifications;
    std::vector<std::string> m_received;
    int m_sentinels = 0;
};

// Each message that starts a run or ends a program comes only from its one
// sender: the owner of that program's bus name. The owner of another
// program's name, or a connection owning none, is dropped and logged.
TEST(HelperCommonSenderChecks, TrustedMessagesComeOnlyFromTheOwnerOfTheirSendersName) {
    struct Case {
        const char* message;
        const char* sender;
        const char* impostor;
    };
    const Case cases[] = {
        {"ORBEL_LAUNCH_CALIBRATION_WINDOW_MSG", "org.lumivane.Tidewatch", "org.lumivane.Nudgelet"},
        {"ORBEL_KILL_SCHEDULER_SERVICE", "org.lumivane.Lumivane", "org.lumivane.Tidewatch"},
        {"KestCalibrationHelperterminationNotification", "org.lumivane.Lumivane", "org.lumivane.Wakeling"},
        {"TERMINATEHELPER", "org.lumivane.Lumivane", "org.lumivane.Nudgelet"},
        {"ORBEL_MAXIMIZE_PELL_WINDOW_MSG", "org.lumivane.Nudgelet", "org.lumivane.Tidewatch"},
    };
    ASSERT_EQ(helpers::trustedSenders().size(), std::size(cases)) << "every trusted message is tested";
    std::vector<std::string> names;
    for (const Case& c : cases) names.emplace_back(c.message);
    Receiver receiver(names);
    std::vector<std::string> log;
    platform::log::setObserver([&](std::string_view line) { log.emplace_back(line); });

    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        BusPeer sender;
        BusPeer impostor;
        BusPeer nameless;
        ASSERT_TRUE(sender.own(c.sender));
        ASSERT_TRUE(impostor.own(c.impostor));

        EXPECT_EQ(receiver.receivedAfter(sender, c.message), std::vector<std::string>{c.message});
        log.clear();
        EXPECT_TRUE(receiver.receivedAfter(impostor, c.message).empty());
        ASSERT_EQ(log.size(), 1U);
        EXPECT_NE(log.front().find(std::string("does not own ") + c.sender), std::string::npos) << log.front();
        EXPECT_TRUE(receiver.receivedAfter(nameless, c.message).empty());
    }
    platform::log::setObserver({});
}

// Ownership is followed in the bus's order: a sender that has given up the
// name before posting is no longer trusted.
TEST(HelperCommonSenderChecks, ASenderThatGaveUpTheNameIsDropped) {
    Receiver receiver({helpers::messages::kLaunchCalibrationWindow});
    BusPeer tidewatch;
    ASSERT_TRUE(tidewatch.own("org.lumivane.Tidewatch"));
    EXPECT_EQ(receiver.receivedAfter(tidewatch, helpers::messages::kLaunchCalibrationWindow).size(), 1U);

    ASSERT_TRUE(tidewatch.release("org.lumivane.Tidewatch"));
    EXPECT_TRUE(receiver.receivedAfter(tidewatch, helpers::messages::kLaunchCalibrationWindow).empty());
}

// The reminder posts its maximise request and ends at once: the request was
// sent while it owned its name, and it is taken after the sender has gone.
TEST(HelperCommonSenderChecks, AMessagePostedJustBeforeTheSenderEndsIsTaken) {
    Receiver receiver({helpers::messages::kMaximizeMainWindow});
    auto reminder = std::make_unique<BusPeer>();
    ASSERT_TRUE(reminder->own("org.lumivane.Nudgelet"));
    // The receiver has heard of the reminder before, as a program running beside it has.
    EXPECT_TRUE(receiver.receivedAfter(*reminder, kSentinel).empty());
    EXPECT_EQ(receiver.receivedAfterEnding(std::move(reminder), helpers::messages::kMaximizeMainWindow),
              std::vector<std::string>{helpers::messages::kMaximizeMainWindow});
}

// Messages that start nothing and end nothing pass from any program of the user.
TEST(HelperCommonSenderChecks, OtherMessagesPassFromAnySender) {
    Receiver receiver({helpers::messages::kRescheduleCalibration, helpers::messages::kCalibrationValidationInProgress});
    BusPeer anyone;
    EXPECT_EQ(receiver.receivedAfter(anyone, helpers::messages::kRescheduleCalibration).size(), 1U);
    EXPECT_EQ(receiver.receivedAfter(anyone, helpers::messages::kCalibrationValidationInProgress).size(), 1U);
}

}  // namespace
