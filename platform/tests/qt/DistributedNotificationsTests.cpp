#include "platform/qt/DistributedNotifications.h"

#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include "QtTestSupport.h"
#include "platform/qt/testing/PrivateSessionBus.h"

namespace {

using platform::Notification;
using platform::UserInfo;
using platform::Value;
using platform::qt::DistributedNotifications;
using namespace std::chrono_literals;

// What the other program received, as it read the raw message: the signature,
// then each argument with its D-Bus type.
TEST(DistributedNotifications, ValuesCrossWithTheirExactTypesAndComeBackEqual) {
    struct Case {
        const char* why;
        Notification posted;
        std::string seenByPeer;
    };
    const platform::Date when{std::chrono::sys_days{std::chrono::year{2024} / 2 / 29} + 12h + 34min + 56s + 789ms};
    const Case cases[] = {
        {"a run status", {"AlgoStatus", UserInfo{{"Status", Value(std::int64_t{407})}}, ""},
         R"(ssa{sv} s:"AlgoStatus" s:"" a{sv}[s:"Status"=x:407])"},
        {"nested arrays, a dictionary, a float, a boolean, a text and a date",
         {"Nested",
          UserInfo{{"Nested", Value(Value::Array{Value(Value::Array{Value(1), Value(2.5)}), Value("x")})},
                   {"Flag", Value(true)},
                   {"Ratio", Value(0.25F)},
                   {"Text", Value("h\xC3\xA9llo")},
                   {"When", Value(when)},
                   {"Inner", Value(UserInfo{{"Count", Value(std::int64_t{-3})}})}},
          "com.Dovan.Pell"},
         R"(ssa{sv} s:"Nested" s:"com.Dovan.Pell" a{sv}[s:"Flag"=b:true,s:"Inner"=a{sv}[s:"Count"=x:-3],)"
         R"(s:"Nested"=av[av[i:1,d:2.5],s:"x"],s:"Ratio"=d:0.25,s:"Text"=s:"h)"
         "\xC3\xA9"
         R"(llo",s:"When"=s:"2024-02-29T12:34:56.789Z"])"},
        {"no user info", {"CALIBRATION_VALIDATION_INPROGRESS", {}, ""},
         R"(ssa{sv} s:"CALIBRATION_VALIDATION_INPROGRESS" s:"" a{sv}[])"},
    };
    DistributedNotifications notifications;
    ASSERT_TRUE(notifications.isConnected());
    qt_test::Peer peer;
    ASSERT_TRUE(peer.isReady());
    std::vector<Notification> echoes;
    notifications.addObserver("PeerEcho", [&](const Notification& echo) { echoes.push_back(echo); });

    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        echoes.clear();
        ASSERT_TRUE(notifications.post(c.posted));
        EXPECT_EQ(peer.nextLine(), c.seenByPeer);
        ASSERT_TRUE(qt_test::processEventsUntil([&] { return !echoes.empty(); }));
        EXPECT_EQ(echoes.front().object, c.posted.name);
        EXPECT_EQ(echoes.front().userInfo, c.posted.userInfo);
    }
}

// Posted from another thread: the observer runs once, on the main thread,
// although the bus also hands the signal back to this process.
TEST(DistributedNotifications, OwnObserversGetOwnPostsOnceOnTheMainThread) {
    const auto mainThread = std::this_thread::get_id();
    DistributedNotifications notifications;
    qt_test::Peer peer;
    ASSERT_TRUE(peer.isReady());
    int received = 0;
    bool onMainThread = false;
    bool echoed = false;
    notifications.addObserver("AlgoStatus", [&](const Notification& notification) {
        ++received;
        onMainThread = std::this_thread::get_id() == mainThread;
        EXPECT_EQ(notification.userInfo.at("Status"), Value(std::int64_t{407}));
    });
    notifications.addObserver("PeerEcho", [&](const Notification&) { echoed = true; });

    std::thread([&] { notifications.post("AlgoStatus", {{"Status", Value(std::int64_t{407})}}); }).join();
    // The echo leaves the other program after the bus gave this process its own signal.
    ASSERT_TRUE(qt_test::processEventsUntil([&] { return echoed; }));

    EXPECT_EQ(received, 1);
    EXPECT_TRUE(onMainThread);
}

TEST(DistributedNotifications, SignalsOfAnotherShapeAreDropped) {
    DistributedNotifications notifications;
    qt_test::Peer peer;
    ASSERT_TRUE(peer.isReady());
    int statuses = 0;
    bool done = false;
    notifications.addObserver("AlgoStatus", [&](const Notification&) { ++statuses; });
    notifications.addObserver("PeerDone", [&](const Notification&) { done = true; });

    notifications.post("PeerSendWrong");
    // Signals of one sender arrive in order: the wrong ones came before "PeerDone".
    ASSERT_TRUE(qt_test::processEventsUntil([&] { return done; }));

    EXPECT_EQ(statuses, 0);
}

TEST(DistributedNotifications, ValuesThatCannotTravelAreNotPosted) {
    DistributedNotifications notifications;
    int received = 0;
    notifications.addObserver("Bad", [&](const Notification&) { ++received; });

    EXPECT_FALSE(notifications.post("Bad", {{"Empty", Value()}}));
    EXPECT_FALSE(notifications.post("Bad", {{"Array", Value(Value::Array{Value(std::nan(""))})}}));
    QCoreApplication::processEvents();

    EXPECT_EQ(received, 0);
}

// A second connection of this process: another sender on the bus.
class OtherSender {
public:
    OtherSender() : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("other-sender"))) {}
    ~OtherSender() { leave(); }
    bool post(const QVariantList& arguments) {
        if (!m_bus) return false;
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/lumivane/Notifications"),
                                                         QStringLiteral("org.lumivane.Notifications"),
                                                         QStringLiteral("Post"));
        signal.setArguments(arguments);
        return platform::qt::testing::sendSignalInOrder(*m_bus, signal);
    }
    // Leaves the bus, and waits (without handling events, at most 10 s) until the bus has seen it go.
    void leave() {
        if (!m_bus) return;
        const QString name = m_bus->baseService();
        m_bus.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("other-sender"));
        for (int wait = 0; wait < 10000 && QDBusConnection::sessionBus().interface()->isServiceRegistered(name); ++wait) {
            std::this_thread::sleep_for(1ms);
        }
    }

private:
    std::optional<QDBusConnection> m_bus;
};

// What the bus bridge cannot read, or whose sender it cannot place, is told to
// the refusal observers of the notification's name and to no other observer.
TEST(DistributedNotifications, WhatCannotBeDeliveredGoesToTheRefusalObservers) {
    using Refusal = DistributedNotifications::Refusal;
    DistributedNotifications notifications;
    ASSERT_TRUE(notifications.isConnected());
    int delivered = 0;
    std::vector<Refusal> refusals;
    notifications.addObserver("Command", [&](const Notification&) { ++delivered; });
    const auto observer =
        notifications.addRefusalObserver("Command", [&](const Refusal& refusal) { refusals.push_back(refusal); });
    const QString command = QStringLiteral("Command");
    const auto userInfo = [](const char* key, QVariant value) { return QVariantMap{{QLatin1String(key), value}}; };
    const std::pair<const char*, QVariantList> unreadable[] = {
        {"NaN", {command, QString(), userInfo("x", std::nan(""))}},
        {"byte array", {command, QString(), userInfo("x", QByteArray("ab"))}},
        {"64-bit unsigned", {command, QString(), userInfo("x", QVariant::fromValue(qulonglong{1}))}},
        {"no user info", {command, QString()}},
    };
    OtherSender sender;
    for (const auto& [what, arguments] : unreadable) {
        SCOPED_TRACE(what);
        refusals.clear();
        ASSERT_TRUE(sender.post(arguments));
        ASSERT_TRUE(qt_test::processEventsUntil([&] { return !refusals.empty(); }));
        EXPECT_EQ(refusals.front().name, "Command");
        EXPECT_EQ(refusals.front().reason, Refusal::Reason::UnreadableUserInfo);
    }
    ASSERT_TRUE(sender.post({command, QString(), userInfo("x", 1)}));
    ASSERT_TRUE(qt_test::processEventsUntil([&] { return delivered == 1; }));

    // The bus was asked about this sender once: it stays known after it left.
    ASSERT_TRUE(sender.post({command, QString(), userInfo("x", 2)}));
    sender.leave();
    ASSERT_TRUE(qt_test::processEventsUntil([&] { return delivered == 2; }));

    // A sender gone before the bus was asked about it cannot be placed.
    refusals.clear();
    OtherSender passing;
    ASSERT_TRUE(passing.post({command, QString(), userInfo("x", 3)}));
    passing.leave();
    ASSERT_TRUE(qt_test::processEventsUntil([&] { return !refusals.empty(); }));
    EXPECT_EQ(refusals.front().reason, Refusal::Reason::SenderLeft);
    EXPECT_EQ(delivered, 2);

    notifications.removeRefusalObserver(observer);
    EXPECT_EQ(refusals.size(), 1U);
}

}  // namespace
