#include "platform/qt/SessionBusNames.h"

#include <gtest/gtest.h>

#include "QtTestSupport.h"

namespace {

namespace names = platform::qt::bus_names;

TEST(SessionBusNames, NamesOfTheProgramsOnTheBus) {
    EXPECT_STREQ(names::kProgram, "org.lumivane.Lumivane");
    EXPECT_EQ(names::forHelper("Tidewatch"), "org.lumivane.Tidewatch");
}

// A name another program owns is not taken and the request is not queued: it
// stays without an owner once that program ends.
TEST(SessionBusNames, RequestsDoNotQueueBehindAnotherOwner) {
    const std::string helper = names::forHelper("Tidewatch");
    qt_test::Peer tidewatch({"--own", QString::fromStdString(helper)});
    ASSERT_TRUE(tidewatch.isReady());

    EXPECT_TRUE(names::hasOwner(helper));
    EXPECT_EQ(names::request(helper), names::Request::OwnedByAnother);
    EXPECT_FALSE(names::hasOwner(names::kProgram));
    EXPECT_EQ(names::request(names::kProgram), names::Request::Owned);
    EXPECT_TRUE(names::hasOwner(names::kProgram));

    tidewatch.stop();
    EXPECT_TRUE(qt_test::processEventsUntil([&] { return !names::hasOwner(helper); }));
}

TEST(SessionBusNames, AnInvalidNameIsAFailureNotAnAnswer) {
    EXPECT_EQ(names::request("not a bus name"), names::Request::Failed);
    EXPECT_FALSE(names::hasOwner("not a bus name"));
}

}  // namespace
