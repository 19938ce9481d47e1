/*
 * Drives CPanelink and DdcBackend together over a fake DDC library, so the tests see the codes an
 * SDK caller gets and the bytes a monitor would receive. Rig wires the parts: the test prepares
 * the fake, connects through the SDK, changes the monitor's behaviour and calls again. Order
 * matters, because the backend is built at the first use of the SDK and takes the options as they
 * stand then. The fake's records of reads, writes and the opened bus show what reached the
 * library, including when nothing should have.
 */
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FakeDdcLibrary.h"
#include "FakeI2cEnvironment.h"
#include "platform/panelink/DdcBackend.h"
#include "platform/panelink/MakerTables.h"
#include "platform/panelink/Panelink.h"

namespace {

using namespace std::chrono_literals;
using ddctest::displayOn;
using ddctest::FakeDdcLibrary;
using ddctest::FakeI2cEnvironment;
using ddctest::Monitor;
using platform::panelink::DdcBackend;
using platform::panelink::DdcBackendOptions;
using platform::panelink::DdcDisplay;
using platform::panelink::DdcResult;
using platform::panelink::VcpReading;
namespace maker = platform::panelink::maker;

// One valid opcode, enough to satisfy the list check in InitializeSDK.
constexpr std::uint32_t kOpcodes[] = {0x10};
constexpr int kBus = 4;

// The maker's monitor answering its table reads: the read's payload, framed.
std::vector<std::uint8_t> makerReply(std::uint8_t /*code*/, const std::vector<std::uint8_t>& request) {
    std::vector<std::uint8_t> payload;
    const auto read = static_cast<maker::MakerRead>(request.at(0));
    // Reads the count from bytes 3 and 4, where encodeRequest puts it after the read code and the
    // start word.
    const std::uint16_t count = static_cast<std::uint16_t>((request.at(3) << 8) | request.at(4));
    switch (read) {
        case maker::MakerRead::SerialNumber: payload = {'S', 'N', '4', '2'}; break;
        case maker::MakerRead::PeakBrightness: payload = {0x01, 0x90, 0x02, 0x58}; break;  // 400, 600
        default:
            for (std::uint16_t i = 0; i < count; ++i) {
                // Value i becomes the word 0x1000 + i for small counts, so a test can tell from a
                // value which position it came from.
                payload.push_back(0x10);
                payload.push_back(static_cast<std::uint8_t>(i));
            }
    }
    // Three header bytes as replyPayload expects them: the read code echoed, then the length high
    // byte first. The four serial bytes give a length of 0, 4.
    std::vector<std::uint8_t> reply(3 + payload.size());
    reply[0] = request.at(0);
    reply[1] = static_cast<std::uint8_t>(payload.size() >> 8);
    reply[2] = static_cast<std::uint8_t>(payload.size() & 0xFF);
    std::copy(payload.begin(), payload.end(), reply.begin() + 3);
    return reply;
}

// A maker's monitor on one bus behind the SDK.
struct Rig {
    // Ten seconds keep a slow test machine from causing a timeout by chance. Tests with a hanging
    // monitor pass a short limit instead, since they must wait it out.
    explicit Rig(platform::Clock::Duration limit = 10s) {
        fake->displays = {displayOn(kBus, 0xA1)};
        fake->registers[kBus] = {{eOpcodeScalerType, {9, 0}},  {eOpcodeMonitorId, {0x0C00, 0}},
                                 {eOpcodeBrightness, {50, 100}}, {eOpcodeRedGain, {128, 255}},
                                 {eOpcodeCalibrationControl, {0, 15}}};
        // Lists 0x16, the red gain, but not 0x87, the sharpness; the verification test depends on
        // both.
        fake->capabilityString = "(prot(monitor)type(LCD)vcp(10 12 16(01 02) 18 1A C8 E4 EF)mccs_ver(2.2))";
        fake->tableReply = makerReply;
        options.limits.detect = options.limits.open = options.limits.capabilities = limit;
        options.limits.registerAccess = options.limits.tableRead = options.limits.tableWrite = limit;
        options.limits.perTableFragment = 0s;
        // Retries follow each other at once, which keeps the tests on silent monitors quick.
        options.retryPause = 0s;
        options.i2c = i2c;
    }
    // Runs before the members are destroyed, so the fake is released while the SDK object and the
    // backend still exist.
    ~Rig() { fake->release(); }

    // Builds the backend on first use, so a test can still change the options and the fake after
    // making the Rig. Changes to the options after this call come too late to be relied on.
    CPanelink& sdk() {
        if (!panelink) {
            backend = std::make_shared<DdcBackend>(fake, options);
            panelink = std::make_unique<CPanelink>(backend);
        }
        return *panelink;
    }
    int connect(std::uint32_t displayId = 1) { return sdk().InitializeSDK(u"test", displayId, kOpcodes, 1, false, false); }

    std::shared_ptr<FakeDdcLibrary> fake = std::make_shared<FakeDdcLibrary>();
    std::shared_ptr<FakeI2cEnvironment> i2c = std::make_shared<FakeI2cEnvironment>();
    DdcBackendOptions options;
    std::shared_ptr<DdcBackend> backend;
    // Declared last and therefore destroyed first; its destructor disconnects through the backend
    // while the fake is still there.
    std::unique_ptr<CPanelink> panelink;
};

// One SDK call with fixed arguments, so that a test can run the same cases over different calls.
struct Operation {
    const char* name;
    std::function<int(CPanelink&)> call;
};

// Covers register, block and table access. The names are more than labels: the test for the
// maker's monitors skips those that contain "Property".
const std::vector<Operation>& operations() {
    static const std::vector<Operation> list = {
        {"GetProperty",
         [](CPanelink& sdk) {
             std::uint16_t current = 0, maximum = 0;
             return sdk.GetProperty(eOpcodeBrightness, current, maximum);
         }},
        {"SetProperty", [](CPanelink& sdk) { return sdk.SetProperty(eOpcodeBrightness, 40); }},
        {"SendLUTTable",
         [](CPanelink& sdk) {
             const std::uint8_t block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
             return sdk.SendLUTTable(block, sizeof block, 2, 0);
         }},
        {"Get1DLUT",
         [](CPanelink& sdk) {
             std::uint16_t values[4] = {};
             // The room is given in bytes: four values make 8.
             std::uint16_t bytes = sizeof values;
             return sdk.Get1DLUT(0, 4, 27, 3, 1, values, bytes);
         }},
        {"GetSerialNumber",
         [](CPanelink& sdk) {
             char serial[16] = {};
             std::uint16_t length = sizeof serial;
             return sdk.GetSerialNumber(serial, length);
         }},
        {"GetPeakBrightness",
         [](CPanelink& sdk) {
             std::uint16_t peak = 0, second = 0;
             return sdk.GetPeakBrightness(27, peak, second);
         }},
    };
    return list;
}

// Crosses five monitor states with the six operations. A refusal keeps its own code, while
// silence, garbage and a hang all reach the caller as a communication error.
TEST(DdcBackend, EveryOperationAnswersTheSdkCodeOfHowTheMonitorMetIt) {
    struct Case {
        Monitor monitor;
        int expected;
    };
    const Case cases[] = {
        {Monitor::Answers, kPanelinkSuccess},
        {Monitor::Refuses, kPanelinkRefused},
        {Monitor::Silent, kPanelinkCommunicationError},
        {Monitor::Garbage, kPanelinkCommunicationError},
        {Monitor::Hangs, kPanelinkCommunicationError},
    };
    for (const Case& c : cases) {
        for (const Operation& operation : operations()) {
            SCOPED_TRACE(std::string(operation.name) + " on a monitor in state " +
                         std::to_string(static_cast<int>(c.monitor)));
            // A fresh Rig for each pair, because a hung call would go on holding the library and
            // spoil the next case.
            Rig rig(c.monitor == Monitor::Hangs ? 30ms : 10s);
            ASSERT_EQ(rig.connect(), kPanelinkSuccess);
            // Changed only after connecting, so the failure comes from the operation and not from
            // the connection.
            rig.fake->setMonitor(c.monitor);
            EXPECT_EQ(operation.call(rig.sdk()), c.expected);
        }
    }
}

TEST(DdcBackend, ReadsAreRetriedAFewTimesAndOnlyWhereATryCanHelp) {
    struct Case {
        Monitor monitor;
        int libraryReads;
    };
    // Silence and garbage may pass, so they get three reads in all. A refusal is a definite
    // answer, and a hung call still holds the library, so those stop after one.
    const Case cases[] = {{Monitor::Silent, 3}, {Monitor::Garbage, 3}, {Monitor::Refuses, 1}, {Monitor::Hangs, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.monitor));
        Rig rig(c.monitor == Monitor::Hangs ? 30ms : 10s);
        ASSERT_EQ(rig.connect(), kPanelinkSuccess);
        rig.fake->setMonitor(c.monitor);
        // Taken after connecting, so that only the reads made by GetProperty are counted.
        const int before = rig.fake->registerReads[eOpcodeBrightness];
        // 7 is a marker that the fake does not report for this register; finding it unchanged
        // shows that the failed read left the caller's variable alone.
        std::uint16_t current = 7, maximum = 7;
        EXPECT_NE(rig.sdk().GetProperty(eOpcodeBrightness, current, maximum), kPanelinkSuccess);
        EXPECT_EQ(current, 7) << "a failed read reports no value";
        if (c.monitor == Monitor::Hangs) {
            // One hanging call shows that the timeout was not followed by another try.
            EXPECT_EQ(rig.fake->hangingCalls(), 1);
        } else {
            std::lock_guard lock(rig.fake->mutex);
            EXPECT_EQ(rig.fake->registerReads[eOpcodeBrightness] - before, c.libraryReads);
        }
    }
}

TEST(DdcBackend, AHungMonitorCostsOneTimeLimitNotOnePerCall) {
    Rig rig(30ms);
    ASSERT_EQ(rig.connect(), kPanelinkSuccess);
    rig.fake->setMonitor(Monitor::Hangs);
    std::uint16_t current = 0, maximum = 0;
    EXPECT_EQ(rig.sdk().GetProperty(eOpcodeBrightness, current, maximum), kPanelinkCommunicationError);
    // Taken after the call that hangs. The three calls below must fail without raising it, so they
    // do not wait for a limit of their own.
    const int calls = rig.fake->callCount();
    EXPECT_EQ(rig.sdk().SetProperty(eOpcodeBrightness, 10), kPanelinkCommunicationError);
    EXPECT_EQ(rig.sdk().GetProperty(eOpcodeBrightness, current, maximum), kPanelinkCommunicationError);
    EXPECT_FALSE(rig.sdk().IsUSBDisplayLinkAlive(1));
    EXPECT_EQ(rig.fake->callCount(), calls) << "nothing reaches the library while the hung call holds it";
    EXPECT_EQ(rig.fake->hangingCalls(), 1);
}

TEST(DdcBackend, AContinuousControlAboveItsMaximumIsMalformedAndReadAgain) {
    Rig rig;
    ASSERT_EQ(rig.connect(), kPanelinkSuccess);
    // 150 of 100 is impossible for brightness, so the first answer is dropped and the second try
    // delivers 60 of 100.
    rig.fake->scriptedReads[eOpcodeBrightness] = {{DdcResult::Ok, {150, 100}}, {DdcResult::Ok, {60, 100}}};
    std::uint16_t current = 0, maximum = 0;
    EXPECT_EQ(rig.sdk().GetProperty(eOpcodeBrightness, current, maximum), kPanelinkSuccess);
    EXPECT_EQ(current, 60);
    EXPECT_EQ(maximum, 100);

    // Three bad answers use up all the tries. The call fails, and current keeps the 60 of the
    // earlier read.
    rig.fake->scriptedReads[eOpcodeBrightness] = {
        {DdcResult::Ok, {150, 100}}, {DdcResult::Ok, {150, 100}}, {DdcResult::Ok, {150, 100}}};
    EXPECT_EQ(rig.sdk().GetProperty(eOpcodeBrightness, current, maximum), kPanelinkCommunicationError);
    EXPECT_EQ(current, 60);

    // A maker's register may hold any value: no range check there.
    rig.fake->scriptedReads[eOpcodeCalibrationControl] = {{DdcResult::Ok, {40, 15}}};
    EXPECT_EQ(rig.sdk().GetProperty(eOpcodeCalibrationControl, current, maximum), kPanelinkSuccess);
    EXPECT_EQ(current, 40);
}

TEST(DdcBackend, RegistersAreVerifiedAgainstTheCapabilityStringOrTheMonitorsOwnAnswer) {
    Rig rig;
    ASSERT_EQ(rig.connect(), kPanelinkSuccess);
    std::uint16_t current = 0, maximum = 0;
    // 0x16 stands in the capability string, so the verified read goes through.
    EXPECT_EQ(rig.sdk().GetProperty(eOpcodeRedGain, current, maximum), kPanelinkSuccess);
    EXPECT_EQ(rig.sdk().SetProperty(eOpcodeSharpness, 3), kPanelinkRefused) << "0x87 is not in the string";
    // The refusal must come before the write, so the fake has recorded none.
    EXPECT_TRUE(rig.fake->writes.empty());

    Rig unlisted;
    unlisted.fake->capabilityString = "(prot(monitor)vcp(10 1";  // malformed: no list to go by
    ASSERT_EQ(unlisted.connect(), kPanelinkSuccess);
    // Without a usable list the monitor's own answer decides: the fake has a red gain register, so
    // it counts as implemented.
    EXPECT_EQ(unlisted.sdk().GetProperty(eOpcodeRedGain, current, maximum), kPanelinkSuccess);
    EXPECT_EQ(unlisted.sdk().SetProperty(eOpcodeSharpness, 3), kPanelinkRefused) << "the monitor says unsupported";
    // Skips the verification and writes directly; the line below checks that the value arrived.
    EXPECT_EQ(unlisted.sdk().SetPropertyWithoutOpcodeverification(eOpcodeBrightness, 70), kPanelinkSuccess);
    EXPECT_EQ(unlisted.fake->writes.back(), (std::pair<std::uint8_t, std::uint16_t>{eOpcodeBrightness, 70}));
}

TEST(DdcBackend, BlocksAndTablesReachOnlyTheMakersMonitors) {
    struct Case {
        const char* name;
        std::map<std::uint8_t, VcpReading> identity;
        bool maker;
    };
    // Both marks are needed: a scaler type the engine drives and a monitor id. Type 9 with an id
    // passes, type 3 with an id does not, and either mark alone is not enough.
    const Case cases[] = {
        {"scaler type and id", {{eOpcodeScalerType, {9, 0}}, {eOpcodeMonitorId, {0x0C00, 0}}}, true},
        {"a scaler type the engine does not drive", {{eOpcodeScalerType, {3, 0}}, {eOpcodeMonitorId, {1, 0}}}, false},
        {"no monitor id", {{eOpcodeScalerType, {5, 0}}}, false},
        {"no scaler type", {{eOpcodeMonitorId, {0x0C00, 0}}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        // Replaces the Rig's whole register map, so marks missing from the case are truly absent.
        // Brightness has to be put back afterwards.
        rig.fake->registers[kBus] = c.identity;
        rig.fake->registers[kBus][eOpcodeBrightness] = {50, 100};
        // Connecting succeeds for a foreign monitor as well; only the maker's blocks and tables
        // are withheld from it.
        ASSERT_EQ(rig.connect(), kPanelinkSuccess);
        EXPECT_EQ(rig.sdk().IsOrbelSupportedMonitor(), c.maker);
        for (const Operation& operation : operations()) {
            // Plain register access is not limited to the maker's monitors, so the property calls
            // do not belong in this comparison.
            if (std::string(operation.name).find("Property") != std::string::npos) continue;
            SCOPED_TRACE(operation.name);
            EXPECT_EQ(operation.call(rig.sdk()), c.maker ? kPanelinkSuccess : kPanelinkRefused);
        }
        if (!c.maker) {
            EXPECT_TRUE(rig.fake->tableWrites.empty()) << "not a byte sent to another maker's monitor";
        }
    }
}

TEST(DdcBackend, ABlockTravelsAsOneTableWriteAndATableReadFillsTheCallersRoom) {
    Rig rig;
    ASSERT_EQ(rig.connect(), kPanelinkSuccess);
    const std::uint8_t block[5] = {9, 8, 7, 6, 5};
    ASSERT_EQ(rig.sdk().SendLUTTable(block, sizeof block, 0x0102, 1), kPanelinkSuccess);
    ASSERT_EQ(rig.fake->tableWrites.size(), 1u);
    EXPECT_EQ(rig.fake->tableWrites[0].first, maker::kBlockTableCode);
    // The layout of encodeBlock: transfer number 1, variant 1, selector 0x0102 as 1, 2, the length
    // 5 in four bytes, then the data unchanged.
    EXPECT_EQ(rig.fake->tableWrites[0].second,
              (std::vector<std::uint8_t>{1, 1, 0x01, 0x02, 0, 0, 0, 5, 9, 8, 7, 6, 5}));

    std::uint16_t values[4] = {};
    std::uint16_t bytes = sizeof values;
    ASSERT_EQ(rig.sdk().Get1DLUT(0, 4, 27, 3, 2, values, bytes), kPanelinkSuccess);
    EXPECT_EQ(bytes, 8);
    // The fourth value, index 3, from the pattern 0x1000 + i in makerReply.
    EXPECT_EQ(values[3], 0x1003);
    // A table read begins with a write that carries the request, so the latest table write is the
    // request of Get1DLUT.
    const std::vector<std::uint8_t>& request = rig.fake->tableWrites.back().second;
    EXPECT_EQ(request[0], static_cast<std::uint8_t>(maker::MakerRead::OneDLut));
    EXPECT_EQ(request[9], 2) << "the channel";

    bytes = 6;  // room for three values; the monitor sends four
    // A reply that does not fit is refused as a whole rather than cut to three values.
    EXPECT_EQ(rig.sdk().Get1DLUT(0, 4, 27, 3, 2, values, bytes), kPanelinkRefused);

    std::uint16_t peak = 0, second = 0;
    ASSERT_EQ(rig.sdk().GetPeakBrightness(27, peak, second), kPanelinkSuccess);
    // The payload bytes 0x01, 0x90 and 0x02, 0x58 are 1 * 256 + 144 = 400 and 2 * 256 + 88 = 600.
    EXPECT_EQ(peak, 400);
    EXPECT_EQ(second, 600);
    char serial[3] = {};
    std::uint16_t length = sizeof serial;
    EXPECT_EQ(rig.sdk().GetSerialNumber(serial, length), kPanelinkRefused) << "four bytes do not fit in three";
}

TEST(DdcBackend, ConnectionFindsTheMonitorOrSaysWhyNot) {
    struct Case {
        const char* name;
        // Prepares the Rig before its first connect, so it may also change the options the backend
        // is built with.
        std::function<void(Rig&)> setUp;
        int expected;
        // The bus expected after connecting, or -1 when no connection may remain.
        int bus;
    };
    const auto noDisplays = [](Rig& rig) { rig.fake->displays.clear(); };
    const Case cases[] = {
        {"one monitor", [](Rig&) {}, kPanelinkSuccess, kBus},
        {"no display, no i2c-dev", noDisplays, kPanelinkCommunicationError, -1},
        {"no display, buses without permission",
         [&](Rig& rig) {
             noDisplays(rig);
             rig.i2c->devices = {"/dev/i2c-0", "/dev/i2c-1"};
             rig.i2c->moduleLoaded = true;
             // With no display found, the state of the buses decides the code: EACCES on both
             // gives the access error instead of the general communication error.
             rig.i2c->errors = {{"/dev/i2c-0", EACCES}, {"/dev/i2c-1", EACCES}};
         },
         kPanelinkPortAccessDenied, -1},
        {"a display without DDC/CI", [](Rig& rig) { rig.fake->displays[0].answersDdc = false; },
         kPanelinkCommunicationError, -1},
        {"opening denied", [](Rig& rig) { rig.fake->openResult = DdcResult::AccessDenied; },
         kPanelinkPortAccessDenied, -1},
        {"display in use elsewhere", [](Rig& rig) { rig.fake->openResult = DdcResult::Busy; },
         kPanelinkCommunicationError, -1},
        {"detection hangs", [](Rig& rig) { rig.fake->setMonitor(Monitor::Hangs); }, kPanelinkCommunicationError, -1},
        {"silent since detection", [](Rig& rig) { rig.fake->setMonitor(Monitor::Silent); },
         kPanelinkCommunicationError, -1},
        {"garbage since detection", [](Rig& rig) { rig.fake->setMonitor(Monitor::Garbage); },
         kPanelinkCommunicationError, -1},
        {"two monitors, no way to tell them apart",
         [](Rig& rig) { rig.fake->displays.push_back(displayOn(7, 0xB2)); }, kPanelinkRefused, -1},
        {"two monitors, the display's EDID names one",
         [](Rig& rig) {
             // A second monitor on bus 7, with an EDID filled with 0xB2 where the first has 0xA1,
             // so the EDID alone can tell them apart.
             rig.fake->displays.push_back(displayOn(7, 0xB2));
             rig.options.edidOfDisplay = [](std::uint32_t id) {
                 std::optional<std::array<std::uint8_t, 128>> edid;
                 // Only display 1, the one connect() asks for, has an EDID here; it matches the
                 // monitor on bus 7, so that bus must be chosen over the first one.
                 if (id == 1) edid.emplace().fill(0xB2);
                 return edid;
             };
         },
         kPanelinkSuccess, 7},
        {"the display's monitor does not answer DDC/CI",
         [](Rig& rig) {
             // This monitor matches the display but does not answer. The backend must report that
             // and not fall back to the other monitor, which would control the wrong screen.
             rig.fake->displays.push_back(displayOn(7, 0xB2, false));
             rig.options.edidOfDisplay = [](std::uint32_t) {
                 std::optional<std::array<std::uint8_t, 128>> edid;
                 edid.emplace().fill(0xB2);
                 return edid;
             };
         },
         kPanelinkCommunicationError, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Picks the short limit by the case's name, so the two texts must stay the same; otherwise
        // the case waits ten seconds.
        const bool hangs = std::string(c.name) == "detection hangs";
        Rig rig(hangs ? 30ms : 10s);
        c.setUp(rig);
        EXPECT_EQ(rig.connect(), c.expected);
        EXPECT_EQ(rig.sdk().IsInitialized(), c.expected == kPanelinkSuccess);
        EXPECT_EQ(rig.backend->connectedBus(), c.bus);
        if (c.expected != kPanelinkSuccess) {
            // Also covers failures after opening, as with a monitor silent since detection: the
            // backend has to close what it opened.
            EXPECT_EQ(rig.fake->opened, -1) << "no monitor is left open";
        }
    }
}

TEST(DdcBackend, UninitialisingClosesTheMonitorAndLaterCallsFail) {
    Rig rig;
    ASSERT_EQ(rig.connect(), kPanelinkSuccess);
    EXPECT_EQ(rig.fake->opened, kBus);
    EXPECT_TRUE(rig.sdk().IsUSBDisplayLinkAlive(1));
    // Must close the monitor at once, not only when the SDK object is destroyed.
    rig.sdk().UnInitializeSDK(u"test", 1);
    EXPECT_EQ(rig.fake->opened, -1);
    // CPanelink answers this from its own flag, without asking the backend.
    EXPECT_EQ(rig.sdk().SetProperty(eOpcodeBrightness, 10), kPanelinkCommunicationError);
    EXPECT_EQ(rig.backend->connectedBus(), -1);
}

}  // namespace
