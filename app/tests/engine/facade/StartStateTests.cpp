/*
 * Checks which start state follows from the way the monitor answers a connection. The first test
 * feeds result codes straight to the mapping function; the others script the lab's monitor, start
 * the engine and read the state it ended in, and the last also counts the waits.
 */
#include <gtest/gtest.h>

#include "FacadeTestKit.h"

namespace app::facade::testing {
namespace {

TEST(StartState, EachConnectionResultHasItsState) {
    const struct {
        int result;
        std::int32_t state;
    } cases[] = {{13, 10}, {3, 7}, {4, 5}, {10, 9}, {2, 6}, {368, 8}, {1, 2}, {6, 2}, {-1, 2}};
    // Results 1, 6 and -1 share state 2, while the other six results each have a state of their
    // own.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        EXPECT_EQ(startStateForConnectionResult(c.result), c.state);
    }
}

// The monitor's answers to the connection, as the lab scripts them, and the state a start ends in.
TEST(StartState, ScriptedConnectionFailuresEndInTheirStates) {
    const struct {
        const char* why;
        std::vector<int> sdkCodes;
        bool supported;
        std::int32_t state;
    } cases[] = {
        {"port access denied on every try", std::vector<int>(3 * kConnectionTriesPerPass, kSdkPortAccessDenied), true,
         kStateCommunicationRetry},
        {"communication error", {kSdkCommunicationError}, true, kStateNoDisplay},
        {"refused three times", {kSdkRefused, kSdkRefused, kSdkRefused}, true, kStateConnectionRefused},
        {"not a supported monitor", {}, false, kStateRestart},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        FacadeLab lab;
        lab.monitor().faults().scriptConnections(c.sdkCodes);
        lab.monitor().faults().setSupported(c.supported);
        // The start itself succeeds even when the connection fails; the failure shows in the state
        // and in a handler left uninitialized.
        ASSERT_TRUE(lab.start());
        EXPECT_EQ(lab.engine->readPellInitializationStatus(), c.state);
        EXPECT_FALSE(lab.engine->readProfileManagementHandler()->isInitialized());
    }
}

// A refusal with the USB link down retries at once: three passes, no pause.
TEST(StartState, RefusalsRetryAtOnceAtMostThreeTimes) {
    FacadeLab lab;
    lab.monitor().faults().scriptConnections(std::vector<int>(3, kSdkRefused));
    WaitTimeline timeline(lab.monitor());
    ASSERT_TRUE(lab.start());
    EXPECT_EQ(lab.engine->readPellInitializationStatus(), kStateConnectionRefused);
    EXPECT_EQ(timeline.count(7s), 0);
    // Two waits of 5 s in each of the three passes make six; a fourth pass would raise the count.
    EXPECT_EQ(timeline.count(5s), 2 * 3);
}

}  // namespace
}  // namespace app::facade::testing
