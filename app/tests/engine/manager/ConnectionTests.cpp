/*
 * Drives the manager's connect, teardown and reconnect paths against the virtual monitor and
 * checks three things: the returned code, the manager's state and the order of traffic in the
 * shared log. Connection results are scripted as lists of codes. The recording back end logs each
 * attempt as "connect", and the clock observer logs the waits around it. The first connection and
 * the reinitialisation follow different retry rules, so the same code can end one at once and be
 * retried by the other. Tests clear the log just before the calls whose traffic they compare.
 */
#include "ManagerTestBench.h"

namespace managertest {
namespace {

// Parentheses matter here: braces would build a two-element list of the count and the code.
// repeated(7, 11) is eleven sevens.
std::vector<int> repeated(int code, int times) { return std::vector<int>(static_cast<std::size_t>(times), code); }

// Takes `first` by value so it can grow and be returned without touching the caller's list. Ten
// port-denied codes joined with {0} give eleven answers, the last one a success.
std::vector<int> joined(std::vector<int> first, const std::vector<int>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Each script that isn't empty is exactly as long as its `attempts`, so no code is left over for
// the next case. An empty script lets the monitor connect at the first attempt.
struct ConnectionCase {
    const char* name;
    std::vector<int> codes;  // what the monitor answers the connection attempts
    // 0 goes with `connects` being true; any other value is the code the manager makes of the last
    // answer.
    int expected;
    int attempts;
    bool connects;
};

// Every attempt waits 5 s twice before it connects; a failed one 50 ms more.
std::vector<std::string> expectedTraffic(int attempts, bool connects) {
    // For 3 attempts that end connected this gives 3 * 3 entries plus 2 retry waits, 11 in all. If
    // the third fails too, a closing "wait 50 ms" makes it 12.
    std::vector<std::string> traffic;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        traffic.insert(traffic.end(), {"wait 5 s", "wait 5 s", "connect"});
        if (attempt < attempts - 1 || !connects) traffic.push_back("wait 50 ms");
    }
    return traffic;
}

using Connection = ManagerBench;

TEST_F(Connection, ScriptedCodesGiveTheResultAfterThePartsTriesAndWaits) {
    const ConnectionCase cases[] = {
        {"connects at once", {}, 0, 1, true},
        {"communication error", {1}, 10, 1, false},
        {"alternate communication error", {4194304}, 10, 1, false},
        {"refused", {35}, 2, 1, false},
        {"other codes are retried", {7, 99, 0}, 0, 3, true},
        {"port denied before the last attempt is retried", joined(repeated(1048592, 10), {0}), 0, 11, true},
        {"port denied on the last attempt", repeated(1048592, 11), 13, 11, false},
        {"eleven other failures", repeated(7, 11), 2, 11, false},
        {"a late communication error ends the retries", {7, 7, 1}, 10, 3, false},
    };
    // One manager serves all the cases, so each ends with a teardown; otherwise the next connect
    // would start from a manager still connected.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lab->monitor().faults().scriptConnections(c.codes);
        // Drops the traffic of the previous case's teardown, which would otherwise stand before
        // the first wait.
        log.clear();
        EXPECT_EQ(connect(), c.expected);
        std::vector<std::string> traffic;
        for (const auto& entry : log.entries()) {
            // rfind with position 0 is a prefix test: it keeps waits of any length and leaves out
            // register traffic.
            if (entry == "connect" || entry.rfind("wait", 0) == 0) traffic.push_back(entry);
        }
        // A successful connection ends with the engine set up; only the loop's traffic counts here.
        if (c.connects) traffic.resize(std::min(traffic.size(), expectedTraffic(c.attempts, true).size()));
        // After a failure the list is compared untrimmed, so a wait or attempt too many at the end
        // also fails the case.
        EXPECT_EQ(traffic, expectedTraffic(c.attempts, c.connects));
        EXPECT_EQ(manager->isInitialized(), c.expected == 0);
        EXPECT_EQ(manager->engineWrapper() != nullptr, c.expected == 0);
        manager->UnInitializeMCCAppManager(lumivane::manager::kProcessName, 1);
    }
}

TEST_F(Connection, AnUnsupportedMonitorIsRefusedAndLeftUnconnected) {
    lab->monitor().faults().setSupported(false);
    EXPECT_EQ(connect(), 368);
    EXPECT_FALSE(manager->isDDCCIMonitor());
    EXPECT_FALSE(manager->isInitialized());
    EXPECT_EQ(manager->engineWrapper(), nullptr);

    // The same manager must be able to connect after a refusal, with no teardown in between.
    lab->monitor().faults().setSupported(true);
    EXPECT_EQ(connect(), 0);
    EXPECT_TRUE(manager->isDDCCIMonitor());
}

// The DDC/CI pair is not refused by the manager: the disconnected SDK answers it.
TEST_F(Connection, TeardownReleasesTheEngineAndTheSdkAnswersTheRegisterPair) {
    ASSERT_EQ(connect(), 0);
    EXPECT_EQ(manager->UnInitializeMCCAppManager(lumivane::manager::kProcessName, 1), 0);
    EXPECT_FALSE(manager->isInitialized());
    EXPECT_EQ(manager->engineWrapper(), nullptr);
    // Cleared after the teardown, so the empty log expected below speaks only for the two register
    // calls.
    log.clear();
    unsigned short current = 0;
    unsigned short maximum = 0;
    EXPECT_EQ(manager->MCCEngGetOpcodeVal(0x10, current, maximum), kPanelinkCommunicationError);
    EXPECT_EQ(manager->MCCEngSetOpcodeVal(0x10, 50), kPanelinkCommunicationError);
    EXPECT_EQ(log.entries(), std::vector<std::string>{}) << "nothing reached the monitor";
    // A second teardown of a manager that is not connected only clears its flags.
    EXPECT_EQ(manager->UnInitializeMCCAppManager(lumivane::manager::kProcessName, 1), 0);
}

// A monitor the SDK reached but the manager refused (not supported): the
// DDC/CI pair still goes to it, the manager's own calls answer 9.
TEST_F(Connection, TheRegisterPairReachesAMonitorTheManagerDidNotTakeOn) {
    lab->monitor().faults().setSupported(false);
    ASSERT_EQ(connect(), 368);
    ASSERT_FALSE(manager->isInitialized());
    log.clear();
    unsigned short current = 0;
    unsigned short maximum = 0;
    // The write goes first so that the read has a known value to bring back: 50 comes from the
    // lab's monitor, not from an override.
    EXPECT_EQ(manager->MCCEngSetOpcodeVal(0x10, 50), 0);
    EXPECT_EQ(manager->MCCEngGetOpcodeVal(0x10, current, maximum), 0);
    EXPECT_EQ(current, 50);
    EXPECT_EQ(log.entries(), (std::vector<std::string>{"SetProperty 0x10=50", "GetProperty 0x10"}));
    EXPECT_EQ(manager->MCCEngInitializeMonitorParams(MonitorParameters{}), 9);
}

TEST_F(Connection, ReconnectingTearsDownThePreviousConnectionFirst) {
    ASSERT_EQ(connect(), 0);
    DIRIEngWrapper* first = manager->engineWrapper();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(connect(), 0);
    EXPECT_NE(manager->engineWrapper(), nullptr);
    // The wrapper's context must point back to the manager that made it, after a reconnect too.
    EXPECT_EQ(manager->engineWrapper()->pContext, manager.get());
}

// Unlike the first connection, codes 1 and 35 don't end the attempts here: ten of either are used
// up before the call gives 10 or 2.
TEST_F(Connection, ReinitialisationRetriesTenTimesAndMapsTheLastCode) {
    EXPECT_EQ(manager->ReinitializeDDCCISDK(lumivane::manager::kProcessName, 1,
                                            lumivane::manager::kApplicationOpcodes, 24, false),
              0)
        << "not connected: nothing to do";
    ASSERT_EQ(connect(), 0);
    const struct {
        std::vector<int> codes;
        int expected;
        long connects;
    } cases[] = {
        {{}, 0, 1},
        {repeated(1, 10), 10, 10},
        {repeated(35, 10), 2, 10},
        {repeated(7, 10), 2, 10},
        {{35, 35, 0}, 0, 3},
    };
    // The manager isn't connected anew between cases. The last one must therefore succeed at its
    // third attempt although the cases before it failed.
    for (const auto& c : cases) {
        lab->monitor().faults().scriptConnections(c.codes);
        log.clear();
        EXPECT_EQ(manager->ReinitializeDDCCISDK(lumivane::manager::kProcessName, 1,
                                                lumivane::manager::kApplicationOpcodes, 24, false),
                  c.expected);
        EXPECT_EQ(log.count("connect"), c.connects);
        // The wait belongs to the call and not to the attempt: it is logged once for one connect
        // and once for ten.
        EXPECT_EQ(log.count("wait 100 ms"), 1);
    }
}

}  // namespace
}  // namespace managertest
