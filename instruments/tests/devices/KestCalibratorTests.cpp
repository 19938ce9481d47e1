/*
 * Runs CKestCalibrator against a simulated device, through the device manager and, where the
 * class's own codes matter, directly. Commands go over a fake transport to the simulator, whose
 * reports come back as replies, sensor data or button presses. Opening loads the correction record
 * and starts a button watch, and a reading stops that watch, which several tests depend on. Button
 * events land in one file-wide store guarded by a mutex. Tests switch the simulator's behaviour
 * between calls to see that failures are reported and leave the caller's values alone.
 */
#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "lab/simulators/KestCalibratorSimulator.h"
#include "metrova/MetrovaStatusCodes.h"
#include "platform/Clock.h"
#include "platform/Logger.h"
#include "devices/CKestCalibrator.h"
#include "devices/KestCalibratorProtocol.h"
#include "metrova/KestUsbIds.h"
#include "manager/CColorimeterDeviceManager.h"
#include "FakeHidTransport.h"
#include "LabBench.h"
#include "ThroughManager.h"

using lab::simulators::KestCalibratorSimulator;
using metrova::testing::kSuccess;
using namespace std::chrono_literals;

namespace {

// One store serves all tests, since the callback is a plain function. The mutex is needed because
// an event can arrive while the test thread is polling. SetUp empties the event list for each
// test.
struct ReceivedEvents {
    std::mutex mutex;
    std::vector<S_CALIBRATOR_EVENT_INFO> events;
    void* context = nullptr;
};
ReceivedEvents received;

void onInstrumentEvent(void* context, S_CALIBRATOR_EVENT_INFO event) {
    std::lock_guard lock(received.mutex);
    received.context = context;
    received.events.push_back(event);
}

// Takes the lock itself, and std::mutex is not recursive, so call it only without holding
// received.mutex.
std::size_t eventCount() {
    std::lock_guard lock(received.mutex);
    return received.events.size();
}

// The maker's calibrator class over a fake HID transport whose device is the
// calibrator simulator reading the lab's monitor; reached through the manager
// whose instrument table builds the class on that transport.
class KestCalibratorAgainstLab : public ::testing::Test {
protected:
    // Keeps the standard table but swaps the factory of this one instrument, so selecting it
    // builds the class on the fake bus. The opener holds a copy of the bus, whose shared pointers
    // still reach the same device, unplug flag and opening count.
    CColorimeterDeviceManager makeManager() {
        metrova::manager::InstrumentTable table = metrova::manager::makeStandardInstrumentTable();
        table.find(e_CALIBRATOR_KEST)->factory = [opener = bus.opener()] {
            metrova::manager::InstrumentObject object;
            object.calibrator = std::make_unique<CKestCalibrator>(opener);
            return object;
        };
        return CColorimeterDeviceManager(std::move(table));
    }
    int select() { return manager.SetActiveCalibrator(e_CALIBRATOR_KEST, e_MODE_GENERIC, 0, {}); }

    void SetUp() override {
        {
            std::lock_guard lock(received.mutex);
            received.events.clear();
        }
        manager.RegisterCalibratorDeviceMsgHandler(onInstrumentEvent);
        ASSERT_EQ(manager.InitializeDeviceManager(&applicationContext), kSuccess);
        bench.monitor->setHostPatch({255, 255, 255});
    }

    platform::ScopedTimeScale fast{0.05};
    metrova::testing::LabBench bench;
    // Declared before bus, which copies this pointer; bus in turn comes before manager, whose
    // initializer calls makeManager() and reads it.
    std::shared_ptr<KestCalibratorSimulator> device =
        std::make_shared<KestCalibratorSimulator>(lab::simulators::readingsOf(bench.instrument));
    metrova::testing::FakeHidBus bus{.device = device,
                                     .vendorId = metrova::kKestUsbVendorId,
                                     .productId = metrova::kKestCalibratorUsbProductId};
    CColorimeterDeviceManager manager = makeManager();
    int applicationContext = 0;

    // Bypasses the manager, which reports a failed opening as its own kManagerSelectionFailed and
    // so hides the class's code.
    static int openDirect(CKestCalibrator& calibrator) {
        return calibrator.InitCalibrator(e_CALIBRATOR_KEST, e_MODE_DISPLAY3_DISPLAY, nullptr, {});
    }
};

// Counts are whole numbers of 1/100 cd/m^2 through the factory correction.
constexpr double kCountRounding = 0.02;

TEST_F(KestCalibratorAgainstLab, OpensWithItsEepromRecordAndReadsTheLabsMonitor) {
    ASSERT_EQ(select(), kSuccess);
    const std::vector<std::uint8_t> opening{0x01, 0x51, 0x52, 0x54, 0x55, 0x80, 0x05};
    EXPECT_EQ(device->receivedCommands(), opening) << "init, four EEPROM reads, version, button watch";
    EXPECT_TRUE(device->isWatchingButton());

    CalibratorInformation information;
    EXPECT_EQ(manager.GetCurActCalibratorInformation(information), kSuccess);
    EXPECT_EQ(information.identification1, 1);
    EXPECT_EQ(information.identification2, 1);

    for (const lab::HostPatch patch : {lab::HostPatch{255, 255, 255}, lab::HostPatch{128, 64, 200}}) {
        bench.monitor->setHostPatch(patch);
        CalibratorOutputInformation output;
        ASSERT_EQ(manager.ReadCalibratorValue(output), kSuccess);
        bench.expectNear(bench.truth(), output.X, output.Y, output.Z, kCountRounding);
    }
    EXPECT_FALSE(device->isWatchingButton()) << "a reading stops the button watch";
}

TEST_F(KestCalibratorAgainstLab, PanelTypeAppliesItsMatrixAfterTheCorrection) {
    ASSERT_EQ(select(), kSuccess);
    CalibratorOutputInformation identity;
    // Type 13 selects an identity matrix, so the reading must equal the corrected value unchanged.
    ASSERT_EQ(manager.SetBackLightPanelType(e_CALIBRATOR_KEST, static_cast<eBackLightPanelType>(13)), kSuccess);
    ASSERT_EQ(manager.ReadCalibratorValue(identity), kSuccess);
    bench.expectNear(bench.truth(), identity.X, identity.Y, identity.Z, kCountRounding);

    // Type 22 selects the first matrix of the table, not the identity.
    ASSERT_EQ(manager.SetBackLightPanelType(e_CALIBRATOR_KEST, static_cast<eBackLightPanelType>(22)), kSuccess);
    CalibratorOutputInformation panel;
    ASSERT_EQ(manager.ReadCalibratorValue(panel), kSuccess);
    const lab::Xyz truth = bench.truth();
    // The Y row of the first panel matrix applied to the true XYZ. Its absolute coefficients add
    // up to about 1.087, so the count rounding can grow by that factor, which the 1.1 below
    // covers.
    const double expectedY = -0.01592 * truth.X + 1.0654 * truth.Y + 0.00556 * truth.Z;
    EXPECT_NEAR(panel.Y, expectedY, bench.tolerance(expectedY, 1.1 * kCountRounding));
}

TEST_F(KestCalibratorAgainstLab, EepromRecordWithABadChecksumIsRefused) {
    device->corruptChecksum(true);
    EXPECT_EQ(select(), metrova::kManagerSelectionFailed);
    EXPECT_FALSE(manager.IsCalibratorConnected(e_CALIBRATOR_KEST));

    CKestCalibrator direct(bus.opener());
    EXPECT_EQ(openDirect(direct), CKestCalibrator::kOpenFailed);
    CalibratorOutputInformation output;
    EXPECT_EQ(direct.GetValue(output), CKestCalibrator::kNotConnected);

    device->corruptChecksum(false);
    // The refused opening leaves the object reusable: with the checksum right again, the same one
    // opens.
    EXPECT_EQ(openDirect(direct), CKestCalibrator::kSuccess);
}

// A record that passes its checksum but whose values overflow the arithmetic
// gives a failed reading, never inf or NaN reported as one: the device answers
// with its counts, and the correction turns them into no number.
TEST_F(KestCalibratorAgainstLab, RecordOfHugeValuesGivesAFailedReading) {
    KestCalibratorSimulator::Correction huge = KestCalibratorSimulator::factoryCorrection();
    huge.matrix.fill(1e308);
    device->setEepromRecord(huge);
    ASSERT_EQ(select(), kSuccess);
    std::vector<std::string> failures;
    // kFailed does not tell causes apart, so the log line is caught to show which step failed. The
    // observer refers to a local vector and must be removed before the test ends; only non-fatal
    // EXPECT checks run until then, so no failed check returns early.
    platform::log::setObserver([&failures](std::string_view line) {
        if (line.find("reading failed") != std::string_view::npos) failures.emplace_back(line);
    });
    CalibratorOutputInformation output;
    output.X = output.Y = output.Z = 5.0;
    EXPECT_EQ(manager.ReadCalibratorValue(output), CKestCalibrator::kFailed);
    platform::log::setObserver({});
    EXPECT_EQ(output.X, 5.0);
    EXPECT_EQ(output.Y, 5.0);
    EXPECT_EQ(device->receivedCommands().back(), 0x31) << "the sensor was read";
    ASSERT_EQ(failures.size(), 1U);
    EXPECT_NE(failures[0].find("(9)"), std::string::npos) << failures[0] << ": the counts gave no finite XYZ";
}

TEST_F(KestCalibratorAgainstLab, ButtonPressReachesTheApplicationsCallback) {
    ASSERT_EQ(select(), kSuccess);
    device->pressButton();
    // The press reaches the callback some time later, so this polls up to 400 times 5 ms, about
    // two seconds.
    for (int wait = 0; wait < 400 && eventCount() == 0; ++wait) std::this_thread::sleep_for(5ms);
    ASSERT_EQ(eventCount(), 1U);
    {
        std::lock_guard lock(received.mutex);
        EXPECT_EQ(received.events[0].eventKind, 13);
        EXPECT_EQ(received.events[0].eventCode, 0);
        EXPECT_EQ(received.context, &applicationContext);
    }

    EXPECT_EQ(manager.DisableCalibratorButtonEvents(e_CALIBRATOR_KEST), kSuccess);
    device->pressButton();
    // An event that must not come can only be given time to appear.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(eventCount(), 1U) << "no events once the watch stopped";
    EXPECT_EQ(manager.DisableCalibratorButtonEvents(e_CALIBRATOR_KEST), CKestCalibrator::kFailed)
        << "nothing to stop";
}

// The first report after a command is its reply: a late acknowledgement of
// the stop command fails the reading it meets, and is never taken for
// sensor data; the next reading is whole.
TEST_F(KestCalibratorAgainstLab, ALateReplyToTheStopCommandFailsTheReadingItMeets) {
    device->answerStopCommand(true);
    ASSERT_EQ(select(), kSuccess);
    CalibratorOutputInformation output;
    output.X = 5.0;
    // The watch started by opening is still on, so this reading sends the stop command and meets
    // its acknowledgement where sensor data should be. By the next reading the watch is already
    // stopped, so no second acknowledgement gets in the way.
    EXPECT_EQ(manager.ReadCalibratorValue(output), CKestCalibrator::kFailed);
    EXPECT_EQ(output.X, 5.0);
    ASSERT_EQ(manager.ReadCalibratorValue(output), kSuccess);
    bench.expectNear(bench.truth(), output.X, output.Y, output.Z, kCountRounding);
}

TEST_F(KestCalibratorAgainstLab, StartingTheButtonWatchAnswers102WhetherItStartedOrNot) {
    CKestCalibrator direct(bus.opener());
    // The return code says nothing about the start, so the simulator is asked whether the watch
    // runs.
    EXPECT_EQ(direct.StartButtonWatch(), CKestCalibrator::kSuccess) << "not open: the watch cannot start";
    EXPECT_FALSE(device->isWatchingButton());
    ASSERT_EQ(openDirect(direct), CKestCalibrator::kSuccess);
    CalibratorOutputInformation output;
    ASSERT_EQ(direct.GetValue(output), CKestCalibrator::kSuccess);
    ASSERT_FALSE(device->isWatchingButton()) << "a reading stops the watch";
    EXPECT_EQ(direct.StartButtonWatch(), CKestCalibrator::kSuccess);
    EXPECT_TRUE(device->isWatchingButton());

    // Stops the watch again so that the refused start begins with none running; kFailed from
    // DisableButtonEvents then shows that none was started.
    ASSERT_EQ(direct.GetValue(output), CKestCalibrator::kSuccess);
    device->setBehaviour(KestCalibratorSimulator::Behaviour::WrongReplyCode);
    EXPECT_EQ(direct.StartButtonWatch(), CKestCalibrator::kSuccess) << "refused by the device";
    EXPECT_EQ(direct.DisableButtonEvents(e_CALIBRATOR_KEST), CKestCalibrator::kFailed) << "no watch to stop";
}

TEST_F(KestCalibratorAgainstLab, SilentOrWrongDeviceFailsWithinTheReplyLimit) {
    ASSERT_EQ(select(), kSuccess);
    // Both faults hit an opened device, and the failed readings must not close it: once it answers
    // again, the next reading works without a new selection.
    for (const auto behaviour : {KestCalibratorSimulator::Behaviour::Silent,
                                 KestCalibratorSimulator::Behaviour::WrongReplyCode}) {
        device->setBehaviour(behaviour);
        CalibratorOutputInformation output;
        output.Y = 5.0;
        EXPECT_EQ(manager.ReadCalibratorValue(output), CKestCalibrator::kFailed);
        EXPECT_EQ(output.Y, 5.0);
    }
    device->setBehaviour(KestCalibratorSimulator::Behaviour::Answer);
    CalibratorOutputInformation output;
    EXPECT_EQ(manager.ReadCalibratorValue(output), kSuccess);

    *bus.unplugged = true;
    // With the transport failing, a calibrator that was opened reports kFailed, not kNotConnected.
    EXPECT_EQ(manager.ReadCalibratorValue(output), CKestCalibrator::kFailed);
}

TEST_F(KestCalibratorAgainstLab, NoDeviceMeansTheSelectionFails) {
    *bus.unplugged = true;
    EXPECT_EQ(select(), metrova::kManagerSelectionFailed);
    // The opener returns null before it counts, so an absent device leaves the count at 0.
    EXPECT_EQ(*bus.openings, 0);
}

TEST_F(KestCalibratorAgainstLab, ClosingAndOpeningAgain) {
    ASSERT_EQ(select(), kSuccess);
    EXPECT_EQ(manager.UnInitCalibrator(), kSuccess);
    EXPECT_FALSE(device->isWatchingButton()) << "closing stops the watch";
    EXPECT_EQ(select(), kSuccess);
    // Each selection opens a new transport, so closing and selecting again makes two.
    EXPECT_EQ(*bus.openings, 2);
    EXPECT_EQ(manager.UnInitCalibrator(), kSuccess);

    CKestCalibrator direct(bus.opener());
    EXPECT_EQ(direct.UnInitCalibrator(), CKestCalibrator::kNotConnected);
    ASSERT_EQ(openDirect(direct), CKestCalibrator::kSuccess);
    // A second opening is refused but the first stays in use, as GetDeviceInformation still
    // succeeds below.
    EXPECT_EQ(openDirect(direct),
              CKestCalibrator::kAlreadyConnected);
    EXPECT_EQ(direct.ReadDiffuserPosition(0, nullptr), CKestCalibrator::kNotOffered);
    CalibratorInformation information;
    EXPECT_EQ(direct.GetDeviceInformation(information), CKestCalibrator::kSuccess);
}

}  // namespace
