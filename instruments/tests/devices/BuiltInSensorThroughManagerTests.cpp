/*
 * Exercises the built-in sensor's driver against a simulated sensor on a pseudo-terminal, first
 * through the device manager and in the last test directly. A test sets the simulator's state,
 * makes its calls, then checks both sides: the status and values that came back, and the packets,
 * position or descriptors left behind. Expected readings come from the bench, whose instrument
 * feeds the simulator and whose monitor shows the patch. Most tests begin with a selection and
 * stop if it fails, because the later calls need an open sensor.
 */
#include <gtest/gtest.h>

#include "lab/simulators/BuiltInSensorSimulator.h"
#include "metrova/MetrovaStatusCodes.h"
#include "platform/Clock.h"
#include "platform/devices/SerialPortOverrides.h"
#include "platform/testing/OpenDescriptors.h"
#include "devices/CKestBuiltInSensor.h"
#include "metrova/KestUsbIds.h"
#include "manager/CColorimeterDeviceManager.h"
#include "LabBench.h"
#include "ThroughManager.h"

using lab::simulators::BuiltInSensorSimulator;
using metrova::testing::applicationContext;
using metrova::testing::kSuccess;

namespace {

constexpr int kBuiltInSensorSpot = 2;  // where the lab's monitor carries its sensor

using Packet = std::vector<std::uint8_t>;

// The built-in sensor class, reached through the manager, against the
// sensor simulator on a pseudo-terminal; the simulated sensor reads the lab's
// monitor on the sensor's own spot.
class BuiltInSensorAgainstLab : public ::testing::Test {
protected:
    int select() { return manager.SetActiveCalibrator(e_CALIBRATOR_BUILT_IN_SENSOR, e_MODE_GENERIC, 0, {}); }

    // Declaration order matters from here down: the time scale is in force before the rest is
    // built, the simulator needs the bench's instrument, and the override needs the simulator's
    // device path. Members are destroyed in reverse, so the manager goes first, while the
    // simulated port still exists.
    platform::ScopedTimeScale fast{0.02};
    metrova::testing::LabBench bench{kBuiltInSensorSpot};
    BuiltInSensorSimulator simulator{lab::simulators::readingsOf(bench.instrument)};
    platform::devices::ScopedSerialPortOverride port{metrova::kKestUsbVendorId, metrova::kBuiltInSensorUsbProductId,
                                                     simulator.devicePath()};
    CColorimeterDeviceManager manager;

    // A fatal failure here makes GoogleTest skip the test body, so tests can rely on an
    // initialised manager and a full white patch.
    void SetUp() override {
        ASSERT_EQ(manager.InitializeDeviceManager(&applicationContext), kSuccess);
        bench.monitor->setHostPatch({255, 255, 255});
    }
};

TEST_F(BuiltInSensorAgainstLab, OpensWithTheInitPacketAndReadsTheLabsMonitor) {
    ASSERT_EQ(select(), kSuccess);
    ASSERT_FALSE(simulator.receivedPackets().empty());
    EXPECT_EQ(simulator.receivedPackets().front(), (Packet{0x53, 0x43, 0x10, 0x02, 0x02, 0x05, 0x02, 0x07, 0x45, 0x44}));

    // With two different patches, a value kept from the first reading would not pass for the
    // second; the truth is taken afresh after each change.
    for (const lab::HostPatch patch : {lab::HostPatch{255, 255, 255}, lab::HostPatch{0, 128, 0}}) {
        bench.monitor->setHostPatch(patch);
        CalibratorOutputInformation output;
        ASSERT_EQ(manager.ReadCalibratorValue(output), kSuccess);
        bench.expectNear(bench.truth(), output.X, output.Y, output.Z, 1e-6);  // millionths on the line
    }
    EXPECT_EQ(simulator.receivedPackets().back(),
              (Packet{0x53, 0x43, 0x80, 0x01, 0x02, 0x00, 0x01, 0x92, 0x45, 0x44}));
}

TEST_F(BuiltInSensorAgainstLab, RawValuesUndoTheSensorsOwnCorrection) {
    BuiltInSensorSimulator::Correction correction;
    correction.matrix = {2, 0, 0, 0, 4, 0, 0, 0, 5};
    correction.first = {1, 2, 3};
    correction.second = {0.5, 0.25, 0.125};
    simulator.setCorrection(correction);
    ASSERT_EQ(select(), kSuccess);

    CalibratorOutputInformation adc;
    ASSERT_EQ(manager.GetBuiltInSensorADCValue(adc), kSuccess);
    const lab::Xyz truth = bench.truth();
    // X = matrix · (raw − first − second), so raw = X / 2 + 1.5 and so on.
    EXPECT_NEAR(adc.X, truth.X / 2 + 1.5, bench.tolerance(truth.X / 2, 1e-6));
    // With a true Y of 100, for example, the raw value is 100 / 4 + 2.25 = 27.25, and 4 · (27.25 −
    // 2 − 0.25) gives 100 again.
    EXPECT_NEAR(adc.Y, truth.Y / 4 + 2.25, bench.tolerance(truth.Y / 4, 1e-6));
    EXPECT_NEAR(adc.Z, truth.Z / 5 + 3.125, bench.tolerance(truth.Z / 5, 1e-6));
}

TEST_F(BuiltInSensorAgainstLab, CorrectionMatrixAndUniqueSerialNumber) {
    BuiltInSensorSimulator::Correction correction;
    // The nine values run row by row and are not symmetric, so a transposed copy fails: −3.75 at
    // index 6 belongs in matrix[2][0], not matrix[0][2].
    correction.matrix = {1.25, -0.5, 0.000001, 0, 1, 0, -3.75, 0.125, 0.999999};
    correction.first = {-10.5, 0, 2};
    correction.second = {7, -0.25, 123456.5};
    simulator.setCorrection(correction);
    simulator.setUniqueSerial({0x1234, 0x0001, 0xFFFF, 0, 0x8000, 0xABCD, 0x8765ABCD});
    ASSERT_EQ(select(), kSuccess);

    double matrix[3][3] = {};
    double first[3] = {};
    double second[3] = {};
    ASSERT_EQ(manager.GetCorrectionMatrixInfo(matrix, first, second), kSuccess);
    for (int index = 0; index < 9; ++index) {
        EXPECT_NEAR(matrix[index / 3][index % 3], correction.matrix[static_cast<std::size_t>(index)], 1e-9);
    }
    for (int index = 0; index < 3; ++index) {
        EXPECT_NEAR(first[index], correction.first[static_cast<std::size_t>(index)], 1e-9);
        EXPECT_NEAR(second[index], correction.second[static_cast<std::size_t>(index)], 1e-9);
    }

    S_UniqueSerailNumberElement serial;
    ASSERT_EQ(manager.GetUniqueSerialNumberInfo(&serial), kSuccess);
    // 0x8765ABCD without its top bit is 0x0765ABCD. The parts 0x8000 and 0xFFFF must come back
    // positive, which a signed 16-bit reading would not give. Doubles hold these integers exactly,
    // so the comparison needs no tolerance.
    const double expected[7] = {0x1234, 1, 0xFFFF, 0, 0x8000, 0xABCD, 0x0765ABCD};  // the last limited to 31 bits
    for (int index = 0; index < 7; ++index) EXPECT_EQ(serial.values[index], expected[index]);
}

TEST_F(BuiltInSensorAgainstLab, NoReplyOrAWrongOneIsAFailureAndWritesNothing) {
    ASSERT_EQ(select(), kSuccess);
    simulator.setUniqueSerial({0x1234, 0x0001, 0xFFFF, 0, 0x8000, 0xABCD, 0x8765ABCD});
    for (const auto behaviour : {BuiltInSensorSimulator::Behaviour::Silent,
                                 BuiltInSensorSimulator::Behaviour::WrongHeader,
                                 BuiltInSensorSimulator::Behaviour::ShortReply}) {
        SCOPED_TRACE(static_cast<int>(behaviour));
        simulator.setBehaviour(behaviour);
        // Counted just before the read and compared before the serial number is asked for, so the
        // difference covers the read's own tries.
        const std::size_t packetsBefore = simulator.receivedPackets().size();
        CalibratorOutputInformation output;
        // A marker that a failed read has to leave alone; zero would not tell an untouched output
        // from a cleared one.
        output.X = output.Y = output.Z = 5.0;
        EXPECT_EQ(manager.ReadCalibratorValue(output), CKestBuiltInSensor::kFailed);
        EXPECT_EQ(output.X, 5.0);
        EXPECT_EQ(output.Y, 5.0);
        EXPECT_EQ(output.Z, 5.0);
        EXPECT_EQ(simulator.receivedPackets().size() - packetsBefore, 3U) << "three tries";
        S_UniqueSerailNumberElement serial;
        serial.values[0] = 42.0;
        if (behaviour == BuiltInSensorSimulator::Behaviour::WrongHeader) {
            // The serial number's reply is taken whatever its header says.
            EXPECT_EQ(manager.GetUniqueSerialNumberInfo(&serial), kSuccess);
            EXPECT_EQ(serial.values[0], 0x1234);
        } else {
            EXPECT_NE(manager.GetUniqueSerialNumberInfo(&serial), kSuccess);
            EXPECT_EQ(serial.values[0], 42.0);
        }
    }
    // The same session reads again once the simulator answers, without a new selection: bad
    // replies, unlike the dropped line tested further down, do not end the connection.
    simulator.setBehaviour(BuiltInSensorSimulator::Behaviour::Answer);
    CalibratorOutputInformation output;
    EXPECT_EQ(manager.ReadCalibratorValue(output), kSuccess);
}

TEST_F(BuiltInSensorAgainstLab, RaiseAndLowerAreConfirmedByTheSensorsPosition) {
    ASSERT_EQ(select(), kSuccess);
    EXPECT_EQ(manager.MoveSensorRaiseLowerInfo(e_SENSOR_POSITION_MEASURING), kSuccess);
    EXPECT_EQ(simulator.position(), 2);
    EXPECT_EQ(manager.MoveSensorRaiseLowerInfo(e_SENSOR_POSITION_OUT), kSuccess);
    EXPECT_EQ(simulator.position(), 1);

    // From here moves are acknowledged but the position stays at 1. Asking for the measuring
    // position, 2, therefore costs three tries of one move and one position check, 3 × 2 = 6
    // packets.
    simulator.setStuck(true);
    const std::size_t before = simulator.receivedPackets().size();
    EXPECT_EQ(manager.MoveSensorRaiseLowerInfo(e_SENSOR_POSITION_MEASURING), CKestBuiltInSensor::kUnexpectedReply)
        << "acknowledged moves that never arrive are a failure";
    EXPECT_EQ(simulator.receivedPackets().size() - before, 6U) << "three moves, each checked once";
    simulator.setStuck(false);

    // The sensor reaches the target but its reply says error 1: the first try ends it, with that error.
    simulator.setWriteErrorIndication(1);
    simulator.setStuck(false);
    EXPECT_EQ(manager.MoveSensorRaiseLowerInfo(e_SENSOR_POSITION_OUT), CKestBuiltInSensor::kUnexpectedReply);
    simulator.setWriteErrorIndication(3);
    EXPECT_EQ(manager.MoveSensorRaiseLowerInfo(e_SENSOR_POSITION_MEASURING), CKestBuiltInSensor::kSensorError);
}

TEST_F(BuiltInSensorAgainstLab, RefusedInitialisationLeavesNothingOpen) {
    simulator.setWriteErrorIndication(3);
    // Taken once the fixture is up, so descriptors opened by the simulator are already in the
    // baseline and do not count against the selection.
    const std::size_t descriptors = platform::testing::openDescriptorCount();
    EXPECT_EQ(select(), metrova::kManagerSelectionFailed);
    EXPECT_EQ(platform::testing::openDescriptorCount(), descriptors);
    EXPECT_FALSE(manager.IsCalibratorConnected(e_CALIBRATOR_BUILT_IN_SENSOR));
    simulator.setWriteErrorIndication(0);
    EXPECT_EQ(select(), kSuccess);
}

TEST_F(BuiltInSensorAgainstLab, UnpluggedSensorFailsAndClosesItsPort) {
    ASSERT_EQ(select(), kSuccess);
    simulator.dropLine();
    CalibratorOutputInformation output;
    // One read makes three tries, so it takes both calls to reach the six failures after which the
    // connection must be gone.
    EXPECT_EQ(manager.ReadCalibratorValue(output), CKestBuiltInSensor::kFailed);
    EXPECT_EQ(manager.ReadCalibratorValue(output), CKestBuiltInSensor::kFailed);
    EXPECT_FALSE(manager.IsCalibratorConnected(e_CALIBRATOR_BUILT_IN_SENSOR)) << "six failed reads: the port is gone";
}

TEST(BuiltInSensorDirect, OperationsBeforeOpeningAndASecondOpening) {
    platform::ScopedTimeScale fast{0.02};
    // Without the manager in between, the driver's own status codes show. Before opening they
    // differ by call: reading and moving report no connection, IsActive reports failure, and
    // calibration reports done.
    CKestBuiltInSensor sensor;
    CalibratorOutputInformation output;
    EXPECT_EQ(sensor.GetValue(output), CKestBuiltInSensor::kNotConnected);
    EXPECT_EQ(sensor.IsActive(), CKestBuiltInSensor::kFailed);
    EXPECT_EQ(sensor.MoveSensorRaiseLowerInfo(e_SENSOR_POSITION_OUT), CKestBuiltInSensor::kNotConnected);
    EXPECT_EQ(sensor.CalibrateCalibrator(), CKestBuiltInSensor::kDone);

    metrova::testing::LabBench bench{kBuiltInSensorSpot};
    BuiltInSensorSimulator simulator{lab::simulators::readingsOf(bench.instrument)};
    platform::devices::ScopedSerialPortOverride port{metrova::kKestUsbVendorId, metrova::kBuiltInSensorUsbProductId,
                                                     simulator.devicePath()};
    ASSERT_EQ(sensor.InitCalibrator(e_CALIBRATOR_BUILT_IN_SENSOR, e_MODE_DEFAULT, nullptr, {}),
              CKestBuiltInSensor::kSuccess);
    const std::size_t packets = simulator.receivedPackets().size();
    EXPECT_EQ(sensor.InitCalibrator(e_CALIBRATOR_BUILT_IN_SENSOR, e_MODE_DEFAULT, nullptr, {}),
              CKestBuiltInSensor::kAlreadyConnected);
    EXPECT_EQ(simulator.receivedPackets().size(), packets) << "no request for a second opening";
    EXPECT_EQ(sensor.ReadDiffuserPosition(0, nullptr), CKestBuiltInSensor::kNoDiffuser);
    // The sensor is declared before the simulator and so outlives it; closing it here happens
    // while the simulated port is still there.
    EXPECT_EQ(sensor.UnInitCalibrator(), CKestBuiltInSensor::kDone);
}

}  // namespace
