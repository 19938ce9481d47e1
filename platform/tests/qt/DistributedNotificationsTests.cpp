#include "platform/qt/DistributedNotifications.h"

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "QtTestSupport.h"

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

}  // namespace
