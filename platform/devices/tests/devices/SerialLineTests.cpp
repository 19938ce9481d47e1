/*
 * Drives a serial line through a pseudo-terminal pair instead of hardware: the test plays the
 * device at one end while the line under test opens the other end by its path. The fixture
 * supplies a fresh pair and a line that is not yet open, so a test on it starts by opening the
 * line. The tests outside the fixture count descriptors around failing opens, and check that USB
 * discovery answers with an override's path while the override object lives and the path exists.
 */
#include "platform/devices/SerialLine.h"

#include <array>
#include <future>
#include <thread>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/Clock.h"
#include "platform/devices/SerialPortOverrides.h"
#include "platform/devices/UsbSerialDiscovery.h"
#include "platform/testing/PseudoTerminalPair.h"
#include "platform/testing/OpenDescriptors.h"

using platform::devices::SerialLine;
using platform::devices::SerialReadResult;
using platform::testing::PseudoTerminalPair;
using namespace std::chrono_literals;

namespace {

class SerialLineOnPseudoTerminal : public ::testing::Test {
protected:
    // Members are constructed in this order and destroyed in reverse, so the scale is in force
    // before the pair and the line exist and until both are gone.
    platform::ScopedTimeScale timeScale{0.05};
    PseudoTerminalPair pair;
    SerialLine line;
};

TEST_F(SerialLineOnPseudoTerminal, OpensDespiteRefusedModemControlAndCarriesBytesBothWays) {
    std::string error;
    ASSERT_TRUE(line.open(pair.devicePath(), 9600, &error)) << error;
    EXPECT_TRUE(line.isOpen());

    ASSERT_TRUE(line.write("XYZ,1\r"));
    // value_or turns a missing answer into a failed comparison instead of an access to an empty
    // optional.
    EXPECT_EQ(pair.readFromDevice(1000ms).value_or(""), "XYZ,1\r");

    ASSERT_TRUE(pair.writeToDevice("OK00\r"));
    std::array<char, 64> buffer{};
    const SerialReadResult result = line.read(buffer, 1s);
    ASSERT_EQ(result.status, SerialReadResult::Status::Data);
    // byteCount limits the comparison: the answer is 5 of the buffer's 64 characters, and a string
    // made of the whole buffer would never match.
    EXPECT_EQ(std::string(buffer.data(), result.byteCount), "OK00\r");
}

TEST_F(SerialLineOnPseudoTerminal, ReadWithoutBytesEndsWithNothing) {
    ASSERT_TRUE(line.open(pair.devicePath(), 9600));
    std::array<char, 16> buffer{};
    EXPECT_EQ(line.read(buffer, 1s).status, SerialReadResult::Status::Nothing);
}

TEST_F(SerialLineOnPseudoTerminal, CloseWakesAReaderThatIsWaiting) {
    // Replaces the fixture's 0.05 for this test, so that the hour-long read below is not shortened
    // and cannot end by itself before close() does it.
    platform::ScopedTimeScale slow(1.0);
    ASSERT_TRUE(line.open(pair.devicePath(), 9600));
    // std::launch::async is needed: a deferred task would start reading only in reader.get(),
    // after the close.
    auto reader = std::async(std::launch::async, [this] {
        std::array<char, 16> buffer{};
        return line.read(buffer, 3600s).status;
    });
    // Gives the reader time to get into read(), so that the close meets a thread that is already
    // waiting.
    std::this_thread::sleep_for(20ms);
    line.close();
    // get() blocks until the read returns, so a close that woke nobody would show up as a hang
    // here.
    EXPECT_EQ(reader.get(), SerialReadResult::Status::Interrupted);
    EXPECT_FALSE(line.isOpen());
}

TEST_F(SerialLineOnPseudoTerminal, HangUpMakesReadsAndWritesFail) {
    ASSERT_TRUE(line.open(pair.devicePath(), 9600));
    pair.hangUp();
    std::array<char, 16> buffer{};
    // A lost device must be told apart from a quiet one, which gives Nothing.
    EXPECT_EQ(line.read(buffer, 1s).status, SerialReadResult::Status::Failed);
    EXPECT_FALSE(line.write("COM,0\r"));
}

TEST_F(SerialLineOnPseudoTerminal, HoldsThePortExclusivelyUntilClosed) {
    ASSERT_TRUE(line.open(pair.devicePath(), 19200));
    SerialLine second;
    if (geteuid() != 0) {
        EXPECT_FALSE(second.open(pair.devicePath(), 19200));  // root is exempt from exclusive use
    }
    line.close();
    std::string error;
    EXPECT_TRUE(second.open(pair.devicePath(), 19200, &error)) << error;
}

TEST(SerialLine, FailedOpenStepsLeaveNoDescriptorBehind) {
    // Taken before the first line exists and compared once after the loop, when the lines of all
    // cases are destroyed, so a descriptor lost in one of them raises the count.
    const auto before = platform::testing::openDescriptorCount();
    struct Case {
        const char* path;
        int baudRate;
    } cases[] = {
        {"/nonexistent/ttyACM9", 9600},
        {"/dev/null", 9600},  // opens, but is no terminal: exclusive use fails
        {"/dev/null", 12345},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(std::string(testCase.path) + " @" + std::to_string(testCase.baudRate));
        SerialLine line;
        std::string error;
        EXPECT_FALSE(line.open(testCase.path, testCase.baudRate, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(line.isOpen());
        EXPECT_FALSE(line.write("x"));
    }
    EXPECT_EQ(platform::testing::openDescriptorCount(), before);
}

TEST(UsbSerialDiscovery, OverrideListsItsPathWhileThePathExists) {
    constexpr std::uint16_t vendorId = 0x132B;
    constexpr std::uint16_t productId = 0x210D;
    PseudoTerminalPair pair;
    {
        platform::devices::ScopedSerialPortOverride override(vendorId, productId, pair.devicePath());
        EXPECT_EQ(platform::devices::findUsbSerialPorts(vendorId, productId),
                  std::vector<std::string>{pair.devicePath()});
        // The override is still in force here; the list becomes empty because its path is gone.
        pair.hangUp();
        EXPECT_TRUE(platform::devices::findUsbSerialPorts(vendorId, productId).empty());
    }
    EXPECT_FALSE(platform::devices::serialPortOverride(vendorId, productId).has_value());
}

// A lookup narrowed to a serial number finds an override made for that serial
// number, or for any; one made for another serial number stays hidden.
TEST(UsbSerialDiscovery, AnOverrideWithASerialNumberAnswersOnlyThatSerialNumber) {
    constexpr std::uint16_t vendorId = 0x2799;
    constexpr std::uint16_t productId = 0x0002;
    PseudoTerminalPair pair;
    const std::vector<std::string> found{pair.devicePath()};
    struct Case {
        const char* overrideSerial;
        const char* askedSerial;
        bool isFound;
    };
    for (const Case& example : {Case{"LAB3", "LAB3", true}, Case{"LAB3", "LAB4", false}, Case{"", "LAB4", true}}) {
        // Lives for one pass of the loop, so a case never sees the override of the one before.
        platform::devices::ScopedSerialPortOverride override(vendorId, productId, pair.devicePath(),
                                                             example.overrideSerial);
        EXPECT_EQ(platform::devices::findUsbSerialPorts(vendorId, productId, example.askedSerial),
                  example.isFound ? found : std::vector<std::string>{})
            << example.overrideSerial << " asked as " << example.askedSerial;
        // Without a serial number the lookup finds the override in all three cases, also in the
        // one where LAB4 was just refused.
        EXPECT_EQ(platform::devices::findUsbSerialPorts(vendorId, productId), found) << "any serial number";
    }
}

}  // namespace
