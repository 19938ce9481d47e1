/*
 * Checks the notification center by posting to handlers that note what they receive. Handlers run
 * before post returns, so each test reads its counters straight after posting, without waiting.
 * The tests cover routing by name, the kinds of value a notification carries, handlers that change
 * the list of observers during delivery, and posts from several threads.
 */
#include "platform/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using platform::Notification;
using platform::NotificationCenter;
using platform::UserInfo;
using platform::Value;

TEST(NotificationCenter, DeliversOnlyToObserversOfThatName) {
    NotificationCenter center;
    std::vector<std::string> calls;
    center.addObserver("AlgoStatus", [&](const Notification& n) {
        calls.push_back("status:" + std::to_string(n.userInfo.at("Status").toInteger()));
    });
    center.addObserver("AlgoCalibrationPatch", [&](const Notification&) { calls.push_back("patch"); });

    center.post("AlgoStatus", UserInfo{{"Status", 330}});
    center.post("Unobserved");

    EXPECT_EQ(calls, (std::vector<std::string>{"status:330"}));
}

TEST(NotificationCenter, CarriesNumbersStringsBooleansAndArrays) {
    NotificationCenter center;
    UserInfo received;
    center.addObserver("AlgoCalibrationPatch", [&](const Notification& n) { received = n.userInfo; });

    center.post("AlgoCalibrationPatch",
                UserInfo{{"Color", Value::Array{0.5, 0.25, 1.0, 1.0}}, {"TestProfile", true}, {"Name", "white"}});

    // Stops the test here if the array has another length, because the next line indexes into it.
    ASSERT_EQ(received.at("Color").toArray().size(), 4u);
    EXPECT_DOUBLE_EQ(received.at("Color").toArray()[1].toReal(), 0.25);
    EXPECT_TRUE(received.at("TestProfile").toBool());
    EXPECT_EQ(received.at("Name").toString(), "white");
    EXPECT_EQ(received.at("Name").toInteger(-1), -1) << "a string read as a number answers the fallback";
}

TEST(NotificationCenter, ObserverRemovedDuringDeliveryIsNotCalledAfterwards) {
    NotificationCenter center;
    int secondCalls = 0;
    // The first handler captures this by reference and reads it only at delivery, when it holds
    // the real id. The count stays 0 only if observers are called in the order they were added and
    // a removal counts within the same delivery. The second post removes the same id once more.
    NotificationCenter::ObserverId second = 0;
    center.addObserver("Event", [&](const Notification&) { center.removeObserver(second); });
    second = center.addObserver("Event", [&](const Notification&) { ++secondCalls; });

    center.post("Event");
    center.post("Event");

    EXPECT_EQ(secondCalls, 0);
}

TEST(NotificationCenter, HandlerMayRemoveItselfAndPostAgain) {
    NotificationCenter center;
    int calls = 0;
    NotificationCenter::ObserverId self = 0;
    self = center.addObserver("Event", [&](const Notification&) {
        // The nested post runs inside the handler, so a center that held a plain lock while
        // calling handlers would hang here. Because the removal comes first, the nested post finds
        // no observer and the count stays 1.
        ++calls;
        center.removeObserver(self);
        center.post("Event");
    });

    center.post("Event");

    EXPECT_EQ(calls, 1);
}

TEST(NotificationCenter, PostsFromManyThreadsReachTheObserver) {
    NotificationCenter center;
    std::atomic<int> calls{0};
    center.addObserver("Event", [&](const Notification&) { ++calls; });

    std::vector<std::thread> posters;
    for (int i = 0; i < 4; ++i) {
        posters.emplace_back([&] {
            for (int k = 0; k < 250; ++k) center.post("Event");
        });
    }
    for (auto& poster : posters) poster.join();

    EXPECT_EQ(calls.load(), 1000);
}

}  // namespace
