/*
 * Runs the CA-410 driver through the manager against a protocol simulator on a pseudo-terminal.
 * The simulator takes its readings from a callback in the fixture, which records what it hands
 * out, so a value read through the manager can be compared with the one sent. Other tests compare
 * the commands received, delay replies to see that they are not matched to a later request, and
 * break the instrument or its port to see the failure reported.
 */
#include <mutex>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "lab/simulators/CA410Simulator.h"
#include "metrova/MetrovaStatusCodes.h"
#include "platform/Clock.h"
#include "platform/devices/SerialPortOverrides.h"
#include "platform/testing/OpenDescriptors.h"
#include "manager/CColorimeterDeviceManager.h"
#include "ThroughManager.h"

using lab::simulators::CA410Simulator;
using lab::simulators::XyzReading;
using metrova::testing::applicationContext;
using metrova::testing::kSuccess;
using namespace std::chrono_literals;

namespace {

// The CA-410 class, reached through the manager, against the protocol
// simulator on a pseudo-terminal that stands where the USB port would be.
class CA410AgainstSimulator : public ::testing::Test {
protected:
    // The simulator calls this for a reading while a test may be calling lastEmitted(), so the
    // mutex guards the generator and the record. The noise, with a spread of 0.05 against a
    // tolerance of 0.0001, makes it very unlikely that an old reading passes for the new one.
    XyzReading nextReading() {
        std::lock_guard lock(m_mutex);
        std::normal_distribution<double> noise(0.0, 0.05);
        XyzReading reading{95.05 + noise(m_random), 100.0 + noise(m_random), 108.9 + noise(m_random)};
        m_emitted.push_back(reading);
        return reading;
    }
    // Needs a reading to have been handed out already, since back() on an empty vector is
    // undefined.
    XyzReading lastEmitted() {
        std::lock_guard lock(m_mutex);
        return m_emitted.back();
    }
    int select(sCalibratorExtraInitValues extraValues = {}) {
        return manager.SetActiveCalibrator(e_CALIBRATOR_CA410, e_MODE_GENERIC, 0, extraValues);
    }

    platform::ScopedTimeScale fast{0.02};
    std::mutex m_mutex;
    std::mt19937 m_random{410};
    std::vector<XyzReading> m_emitted;
    // The callback uses the mutex, generator and record above, so these are declared first and
    // outlive the simulator. The manager comes last and is destroyed first, while the port is
    // still there.
    CA410Simulator simulator{[this] { return nextReading(); }};
    platform::devices::ScopedSerialPortOverride port{0x132B, 0x210D, simulator.devicePath()};
    CColorimeterDeviceManager manager;

    void SetUp() override { ASSERT_EQ(manager.InitializeDeviceManager(&applicationContext), kSuccess); }
};

TEST_F(CA410AgainstSimulator, OpeningSendsTheSetUpLinesAndClosingTurnsCommunicationOff) {
    sCalibratorExtraInitValues extraValues;
    extraValues.nMeasurementChannel = 3;
    ASSERT_EQ(select(extraValues), kSuccess);
    EXPECT_TRUE(manager.IsCalibratorConnected(e_CALIBRATOR_CA410));
    // The comparison is exact in content and order: channel 3 from the extra values appears as
    // MCH,3, and ZRC ends the list and accounts for the one zero calibration.
    const std::vector<std::string> expected = {"COM,1", "SCS,4,60.00", "FSC,1", "OPR,1", "MMS,0",
                                               "FMS,0", "MDS,7",       "MCH,3", "LUS,1", "ZRC"};
    EXPECT_EQ(simulator.receivedCommands(), expected);
    EXPECT_EQ(simulator.zeroCalibrationCount(), 1);
    EXPECT_EQ(simulator.selectedChannel(), 3);

    EXPECT_EQ(manager.UnInitCalibrator(), kSuccess);
    // The simulator reads its line in its own time, so the last command gets a moment to arrive
    // before back() is examined.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(simulator.receivedCommands().back(), "COM,0");
    EXPECT_FALSE(manager.IsCalibratorConnected(e_CALIBRATOR_CA410));
}

TEST_F(CA410AgainstSimulator, SkippingTheSetUpSendsOnlyCommunicationOn) {
    sCalibratorExtraInitValues extraValues;
    extraValues.bSkipInstrumentSetup = true;
    ASSERT_EQ(select(extraValues), kSuccess);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(simulator.receivedCommands(), std::vector<std::string>{"COM,1"});
    EXPECT_EQ(manager.SetActiveCalibrator(e_CALIBRATOR_CA410, e_MODE_GENERIC, 0, extraValues), kSuccess);
}

// Selecting the instrument again, as a screen does: the reply to "communication
// off" comes late, and the next session's channel list still reads every
// channel's own reply.
TEST_F(CA410AgainstSimulator, ReselectionAfterALateTurnOffReplyReadsTheChannelList) {
    simulator.setReplyDelay("COM,", 50ms);
    sCalibratorExtraInitValues skipSetUp;
    skipSetUp.bSkipInstrumentSetup = true;
    for (const sCalibratorExtraInitValues& extraValues : {sCalibratorExtraInitValues{}, skipSetUp}) {
        SCOPED_TRACE(extraValues.bSkipInstrumentSetup ? "set-up skipped" : "set-up sent");
        ASSERT_EQ(select(extraValues), kSuccess);
        std::array<std::string, 100> channels;
        // A leftover reply taken for the first channel's answer would shift the list by one and
        // put CH00 at index 1.
        ASSERT_EQ(manager.GetAllChannelInfo(channels), kSuccess);
        EXPECT_EQ(channels[1], "CH01");
        EXPECT_EQ(manager.UnInitCalibrator(), kSuccess);
    }
    ASSERT_EQ(select(skipSetUp), kSuccess);
    std::array<std::string, 100> channels;
    EXPECT_EQ(manager.GetAllChannelInfo(channels), kSuccess);
    EXPECT_EQ(channels[99], "CH99");
}

TEST_F(CA410AgainstSimulator, ReadingsEqualTheSourcesValues) {
    ASSERT_EQ(select(), kSuccess);
    for (int reading = 0; reading < 5; ++reading) {
        CalibratorOutputInformation output;
        ASSERT_EQ(manager.ReadCalibratorValue(output), kSuccess);
        const XyzReading emitted = lastEmitted();
        // Rounding to four decimals moves a value by at most 0.00005, which the tolerance of
        // 0.0001 covers.
        EXPECT_NEAR(output.X, emitted.X, 1e-4);  // the instrument reports four decimals
        EXPECT_NEAR(output.Y, emitted.Y, 1e-4);
        EXPECT_NEAR(output.Z, emitted.Z, 1e-4);
    }
}

TEST_F(CA410AgainstSimulator, LateZeroCalibrationReplyIsNeverTakenForAReading) {
    // ZRC is the last set-up line, so its delayed reply is the one that a first reading could pick
    // up by mistake.
    simulator.setReplyDelay("ZRC", 100ms);
    ASSERT_EQ(select(), kSuccess);
    CalibratorOutputInformation output;
    ASSERT_EQ(manager.ReadCalibratorValue(output), kSuccess);
    EXPECT_NEAR(output.Y, lastEmitted().Y, 1e-4);
}

TEST_F(CA410AgainstSimulator, MemoryChannelsAndZeroCalibration) {
    simulator.setChannelName(5, "CH05", "D65 ref");
    ASSERT_EQ(select(), kSuccess);
    std::array<std::string, 100> channels;
    ASSERT_EQ(manager.GetAllChannelInfo(channels), kSuccess);
    EXPECT_EQ(channels[0], "CH00");
    EXPECT_EQ(channels[5], "CH05 D65 ref");
    EXPECT_EQ(channels[99], "CH99");

    EXPECT_EQ(manager.SetCalibrationChannel("CH10"), kSuccess);
    EXPECT_EQ(simulator.selectedChannel(), 10);
    std::string selected;
    EXPECT_EQ(manager.GetSelectedChannelInfo(selected), kSuccess);
    EXPECT_EQ(selected, "CH10");

    EXPECT_EQ(manager.ExecuteZeroCalibration(), kSuccess);
    // One calibration came from the set-up during selection, the other from the call above.
    EXPECT_EQ(simulator.zeroCalibrationCount(), 2);
    EXPECT_EQ(manager.SetCalibrationChannel("CH123"), metrova::kCa410RequestFailed);
}

TEST_F(CA410AgainstSimulator, FaultyInstrumentAnswersFailureInsteadOfHanging) {
    enum class Fault { Silent, Garbage, DropLine };
    // DropLine has to come last because the simulator's line does not come back; the other two
    // faults are undone at the end of their pass so that the next selection can succeed.
    for (Fault fault : {Fault::Silent, Fault::Garbage, Fault::DropLine}) {
        SCOPED_TRACE(static_cast<int>(fault));
        ASSERT_EQ(select(), kSuccess);
        if (fault == Fault::Silent) simulator.setBehaviour(CA410Simulator::Behaviour::Silent);
        if (fault == Fault::Garbage) simulator.setBehaviour(CA410Simulator::Behaviour::Garbage);
        if (fault == Fault::DropLine) simulator.dropLine();

        CalibratorOutputInformation output;
        output.X = output.Y = output.Z = 5.0;
        EXPECT_EQ(manager.ReadCalibratorValue(output), metrova::kCa410NoValidReply);
        // A failed reading here replaces the 5.0 in Y with zero, whereas the built-in sensor's
        // driver leaves its output alone.
        EXPECT_EQ(output.Y, 0.0);
        std::string selected;
        EXPECT_NE(manager.GetSelectedChannelInfo(selected), kSuccess);
        EXPECT_NE(manager.ExecuteZeroCalibration(), kSuccess);
        if (fault == Fault::DropLine) {
            while (manager.IsCalibratorConnected(e_CALIBRATOR_CA410)) std::this_thread::sleep_for(1ms);
            return;  // the simulator's line is gone for good
        }
        manager.UnInitCalibrator();
        simulator.setBehaviour(CA410Simulator::Behaviour::Answer);
    }
}

TEST_F(CA410AgainstSimulator, FailedOpeningLeavesThePortClosedAndFree) {
    simulator.setBehaviour(CA410Simulator::Behaviour::Silent);
    const std::size_t descriptors = platform::testing::openDescriptorCount();
    EXPECT_EQ(select(), metrova::kManagerSelectionFailed);
    EXPECT_EQ(platform::testing::openDescriptorCount(), descriptors);
    EXPECT_FALSE(manager.IsCalibratorConnected(e_CALIBRATOR_CA410));

    simulator.setBehaviour(CA410Simulator::Behaviour::Answer);
    EXPECT_EQ(select(), kSuccess);
}

TEST(CA410WithoutInstrument, SelectionFailsWhenNoPortIsFound) {
    platform::devices::ScopedSerialPortOverride nowhere(0x132B, 0x210D, "/nonexistent/ttyACM7");
    CColorimeterDeviceManager manager;
    manager.InitializeDeviceManager(&applicationContext);
    EXPECT_EQ(manager.SetActiveCalibrator(e_CALIBRATOR_CA410, e_MODE_GENERIC, 0, {}),
              metrova::kManagerSelectionFailed);
    CalibratorOutputInformation output;
    // After the failed selection no instrument is active, so the manager answers with its own
    // status and not with a CA-410 one.
    EXPECT_EQ(manager.ReadCalibratorValue(output), metrova::kManagerNoInstrument);
}

}  // namespace
