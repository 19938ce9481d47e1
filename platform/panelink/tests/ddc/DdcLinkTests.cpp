/*
 * Runs a DdcLink against a fake library whose calls can be made to hang, and checks what the
 * caller sees when a time limit passes. The test and the link share the fake: a call made through
 * the link blocks inside it until the test calls release(), and the link stays held until that
 * call ends. Further tests cover a link destroyed during a hanging call, a link without a library,
 * and how often retryRead repeats a read.
 */
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "FakeDdcLibrary.h"
#include "platform/panelink/DdcLink.h"

namespace {

using namespace std::chrono_literals;
using ddctest::FakeDdcLibrary;
using ddctest::Monitor;
using platform::panelink::DdcLink;
using platform::panelink::DdcResult;
using platform::panelink::DdcTimeLimits;
using platform::panelink::retryRead;
using platform::panelink::VcpReading;

DdcTimeLimits shortLimits() {
    DdcTimeLimits limits;
    limits.detect = limits.open = limits.capabilities = limits.registerAccess = limits.tableRead = 30ms;
    limits.tableWrite = 30ms;
    return limits;
}

// Synchronises with the link's thread (not a timing check): the released call ends soon.
void waitUntilFree(const DdcLink& link) {
    // The 10 s bound ends the loop even if the link never becomes free, so the caller has to check
    // isHeld() afterwards.
    const auto giveUp = std::chrono::steady_clock::now() + 10s;
    while (link.isHeld() && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
}

TEST(DdcLink, ACallOutOfTimeFailsAndHoldsTheLinkUntilItEnds) {
    auto fake = std::make_shared<FakeDdcLibrary>();
    fake->registers[3][0x10] = {20, 100};
    DdcLink link(fake, shortLimits());
    ASSERT_EQ(link.open(3), DdcResult::Ok);
    fake->setMonitor(Monitor::Hangs);

    // 7 differs from the scripted 20 and 100, so a value written by the abandoned read would show.
    VcpReading reading{7, 7};
    EXPECT_EQ(link.readRegister(0x10, reading), DdcResult::TimedOut);
    EXPECT_EQ(reading.current, 7) << "an abandoned call leaves the caller's values";
    EXPECT_TRUE(link.isHeld());
    const std::uint8_t table[3] = {1, 2, 3};
    EXPECT_EQ(link.writeTable(0xF0, table), DdcResult::TimedOut);
    EXPECT_EQ(link.writeRegister(0x10, 5), DdcResult::TimedOut);
    // The fake counts a call only after its wait in enter(), so the read still hanging there
    // leaves the count at 0.
    EXPECT_EQ(fake->callCount(), 0) << "the held library got no further call";

    // The hanging read took its mode on entry and still ends in a failure. Switching to Answers is
    // for the next read, which then finds the 20 set for bus 3.
    fake->setMonitor(Monitor::Answers);
    fake->release();
    waitUntilFree(link);
    ASSERT_FALSE(link.isHeld());
    EXPECT_EQ(link.readRegister(0x10, reading), DdcResult::Ok);
    EXPECT_EQ(reading.current, 20);
}

TEST(DdcLink, ALinkEndsWhileACallHangs) {
    auto fake = std::make_shared<FakeDdcLibrary>();
    {
        DdcLink link(fake, shortLimits());
        fake->setMonitor(Monitor::Hangs);
        std::vector<platform::panelink::DdcDisplay> displays;
        EXPECT_EQ(link.detect(displays), DdcResult::TimedOut);
    }  // the destructor returns although the call has not
    // The fake never lowers this count, so 1 means that detect() reached the wait.
    EXPECT_EQ(fake->hangingCalls(), 1);
    fake->release();
}

TEST(DdcLink, WithoutALibraryEveryCallFails) {
    DdcLink link(nullptr);
    VcpReading reading;
    EXPECT_EQ(link.readRegister(0x10, reading), DdcResult::Failed);
    EXPECT_EQ(link.open(1), DdcResult::Failed);
}

TEST(DdcLink, RetriesAreBoundedAndStopAtAnOutcomeATryCannotChange) {
    struct Case {
        DdcResult outcome;
        int tries;
    };
    // NoAnswer and Garbage use up all 4 tries; the other outcomes end the loop after the first.
    const Case cases[] = {{DdcResult::NoAnswer, 4},     {DdcResult::Garbage, 4},    {DdcResult::Ok, 1},
                          {DdcResult::Unsupported, 1},  {DdcResult::TimedOut, 1},   {DdcResult::AccessDenied, 1},
                          {DdcResult::Busy, 1}};
    for (const Case& c : cases) {
        int tries = 0;
        EXPECT_EQ(retryRead(4, 0s, [&] {
                      ++tries;
                      return c.outcome;
                  }),
                  c.outcome);
        EXPECT_EQ(tries, c.tries) << static_cast<int>(c.outcome);
    }
    // Tries 1 and 2 give NoAnswer and try 3 gives Ok, so a limit of 3 is just enough.
    int tries = 0;
    EXPECT_EQ(retryRead(3, 0s, [&] { return ++tries < 3 ? DdcResult::NoAnswer : DdcResult::Ok; }), DdcResult::Ok);
    EXPECT_EQ(tries, 3);
}

}  // namespace
