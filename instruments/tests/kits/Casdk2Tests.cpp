/*
 * Checks how CCASDK2Device drives the CASDK2 kit, with a script in place of the real library that
 * logs calls and can be told to fail one. A test opens the device, takes a reading or closes it,
 * then compares the answer with the logged calls and with the numbered readings of a stepping
 * instrument. The log covers the whole test, so a test that looks at one step notes the log's
 * length first. The last test takes the same route through CColorimeterDeviceManager.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KitTestBench.h"
#include "metrova/MetrovaStatusCodes.h"
#include "platform/devices/SerialPortOverrides.h"
#include "platform/kits/casdk2/Casdk2.h"
#include "devices/CCASDK2Device.h"
#include "manager/CColorimeterDeviceManager.h"

namespace {

// The port override is declared before the device, so the device is destroyed first, while the
// override still holds. Tests that need several connections make their own devices and leave this
// one closed.
class Casdk2 : public KitBench {
protected:
    int open() { return device.InitCalibrator(e_CALIBRATOR_CA210, e_MODE_DEFAULT, nullptr, {}); }
    // The argument is an earlier size of the call list and must not exceed the present one. The
    // list is copied once because both iterators have to come from the same vector.
    std::vector<std::string> callsSince(std::size_t from) const {
        const std::vector<std::string> calls = platform::kits::script().calls();
        return {calls.begin() + static_cast<std::ptrdiff_t>(from), calls.end()};
    }

    platform::devices::ScopedSerialPortOverride port{0x02AE, 0x03EA, "/dev/null"};
    CCASDK2Device device;
};

TEST_F(Casdk2, OpeningConnectsAndSetsTheInstrumentUpInOrder) {
    ASSERT_EQ(open(), CCASDK2Device::kSuccess);
    // The whole log is compared, so an extra, missing or swapped call fails the test. The settings
    // are written before the getters at the end read them back.
    const std::vector<std::string> expected = {
        "CASDK2Ca200::AutoConnect()",       "CASDK2Ca200::get_Cas()",        "CASDK2Ca200::get_SingleCa()",
        "CASDK2Ca::get_Probes()",           "CASDK2Ca::get_OutputProbes()",  "CASDK2Ca::get_Memory()",
        "CASDK2Ca::get_SingleProbe()",      "CASDK2Ca::CalZero()",           "CASDK2Ca::put_DisplayProbe(P1)",
        "CASDK2Ca::put_SyncMode(4,60)",     "CASDK2Ca::put_AveragingMode(1)", "CASDK2Ca::put_BrightnessUnit(1)",
        "CASDK2Ca::get_PortID()",           "CASDK2Ca::get_DisplayProbe()",  "CASDK2Ca::get_SyncMode()",
        "CASDK2Ca::get_AveragingMode()"};
    EXPECT_EQ(script().calls(), expected);
    EXPECT_EQ(instrument->calibrations(), 1) << "the zero calibration";
    EXPECT_EQ(device.IsActive(), CCASDK2Device::kSuccess);
}

// One reading takes three measurements, and each display mode is set just before the measurement
// that uses it. X, Y and Z must equal the instrument's first reading exactly, so the two flicker
// measurements that follow may not replace them.
TEST_F(Casdk2, AReadingMeasuresXyzThenBothFlickerValues) {
    ASSERT_EQ(open(), CCASDK2Device::kSuccess);
    const std::size_t before = script().calls().size();
    CalibratorOutputInformation output;
    ASSERT_EQ(device.GetValue(output), CCASDK2Device::kSuccess);
    const std::vector<std::string> expected = {
        "CASDK2Memory::put_ChannelNO(1)", "CASDK2Ca::put_DisplayMode(0)", "CASDK2Ca::Measure(0)",
        "CASDK2Probe::get_Lv()",          "CASDK2Probe::get_sx()",        "CASDK2Probe::get_sy()",
        "CASDK2Probe::get_X()",           "CASDK2Probe::get_Y()",         "CASDK2Probe::get_Z()",
        "CASDK2Ca::put_DisplayMode(8)",   "CASDK2Ca::Measure(8)",         "CASDK2Probe::get_FlckrJEITA()",
        "CASDK2Ca::put_DisplayMode(6)",   "CASDK2Ca::Measure(6)",         "CASDK2Probe::get_FlckrFMA()"};
    EXPECT_EQ(callsSince(before), expected);
    const auto reading = SteppingInstrument::readingNumber(1);
    EXPECT_EQ(output.X, reading.X);
    EXPECT_EQ(output.Y, reading.Y);
    EXPECT_EQ(output.Z, reading.Z);
}

// The scripted failure hits the next call of the named operation. A failure while opening answers
// kInitFailed and leaves the device inactive; one during a reading answers kMeasurementFailed.
TEST_F(Casdk2, AFailedKitStepHasItsCode) {
    struct Case {
        const char* operation;
        bool whenOpening;
        int answer;
    } cases[] = {
        {"CASDK2Ca200::AutoConnect", true, CCASDK2Device::kInitFailed},
        {"CASDK2Ca::get_Memory", true, CCASDK2Device::kInitFailed},
        {"CASDK2Ca::put_SyncMode", true, CCASDK2Device::kInitFailed},
        {"CASDK2Ca::get_AveragingMode", true, CCASDK2Device::kInitFailed},
        {"CASDK2Memory::put_ChannelNO", false, CCASDK2Device::kMeasurementFailed},
        {"CASDK2Ca::Measure", false, CCASDK2Device::kMeasurementFailed},
        {"CASDK2Probe::get_Z", false, CCASDK2Device::kMeasurementFailed},
        {"CASDK2Probe::get_FlckrFMA", false, CCASDK2Device::kMeasurementFailed},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.operation);
        // A new device for each case keeps the connection and the last error of one case out of
        // the next.
        CCASDK2Device fresh;
        if (testCase.whenOpening) {
            script().failNext(testCase.operation, CASDK2_ERR_INVALID_ARGUMENT);
            EXPECT_EQ(fresh.InitCalibrator(e_CALIBRATOR_CA210, e_MODE_DEFAULT, nullptr, {}), testCase.answer);
            EXPECT_EQ(fresh.IsActive(), CCASDK2Device::kStepFailed);
        } else {
            ASSERT_EQ(fresh.InitCalibrator(e_CALIBRATOR_CA210, e_MODE_DEFAULT, nullptr, {}), CCASDK2Device::kSuccess);
            script().failNext(testCase.operation, CASDK2_ERR_MEASUREMENT_FAILED);
            CalibratorOutputInformation output;
            // The sum 3 * 1.5 = 4.5 is exact in floating point. The FlckrFMA case fails at the
            // reading's final kit call, after X, Y and Z were fetched, so the record may be filled
            // only once every step has succeeded.
            output.X = output.Y = output.Z = 1.5;
            EXPECT_EQ(fresh.GetValue(output), testCase.answer);
            EXPECT_EQ(output.X + output.Y + output.Z, 4.5) << "X, Y and Z stay unwritten";
        }
        // The device's answer names only the stage that failed; the kit's own error stays
        // available here, even after the IsActive call in the opening cases.
        EXPECT_EQ(fresh.lastKitError(), testCase.whenOpening ? CASDK2_ERR_INVALID_ARGUMENT : CASDK2_ERR_MEASUREMENT_FAILED);
    }
}

TEST_F(Casdk2, WithoutThePortOrTheInstrumentNothingConnects) {
    {
        platform::devices::ScopedSerialPortOverride noPort{0x02AE, 0x03EA, "/nonexistent/ca410"};
        EXPECT_EQ(open(), CCASDK2Device::kInitFailed);
        EXPECT_TRUE(script().calls().empty()) << "the kit is not touched without the port";
    }
    // The port is present again for the second half, which leaves the missing instrument as the
    // reason for the failure. The kit is reached this time and its error is kept.
    platform::devices::ScopedSerialPortOverride portAgain{0x02AE, 0x03EA, "/dev/null"};
    platform::kits::ScopedKitInstrument none{nullptr};
    EXPECT_EQ(open(), CCASDK2Device::kInitFailed);
    EXPECT_EQ(device.lastKitError(), CASDK2_ERR_NO_INSTRUMENT);
}

// The kit's error on disconnecting is not passed on: the device counts as closed anyway, and a
// second close answers kNotConnected.
TEST_F(Casdk2, ClosingDisconnectsEvenWhenTheKitReportsAnError) {
    ASSERT_EQ(open(), CCASDK2Device::kSuccess);
    script().failNext("CASDK2Ca200::AutoDisconnect", CASDK2_ERR_NOT_CONNECTED);
    EXPECT_EQ(device.UnInitCalibrator(), CCASDK2Device::kSuccess);
    EXPECT_EQ(device.IsActive(), CCASDK2Device::kStepFailed);
    EXPECT_EQ(device.UnInitCalibrator(), CCASDK2Device::kNotConnected);
}

TEST_F(Casdk2, OpeningAgainRunsFromThePortCheckAndClosesTheEarlierConnection) {
    ASSERT_EQ(open(), CCASDK2Device::kSuccess);
    ASSERT_EQ(open(), CCASDK2Device::kSuccess);
    // Two connects against one disconnect: the second open releases the first connection, and the
    // second is still held when the counts are read.
    EXPECT_EQ(script().countOf("CASDK2Ca200::AutoConnect"), 2u);
    EXPECT_EQ(script().countOf("CASDK2Ca200::AutoDisconnect"), 1u);
}

TEST_F(Casdk2, DestroyingAConnectedObjectDisconnects) {
    {
        CCASDK2Device connected;
        ASSERT_EQ(connected.InitCalibrator(e_CALIBRATOR_CA210, e_MODE_DEFAULT, nullptr, {}), CCASDK2Device::kSuccess);
    }
    // Counted after the block, when the destructor has run. The fixture's own device was never
    // opened and adds nothing to the count.
    EXPECT_EQ(script().countOf("CASDK2Ca200::AutoDisconnect"), 1u);
}

TEST_F(Casdk2, TheManagerSelectsAndReadsTypeSeventeen) {
    int context = 0;
    CColorimeterDeviceManager manager;
    ASSERT_EQ(manager.InitializeDeviceManager(&context), metrova::kManagerSuccess);
    ASSERT_EQ(manager.SetActiveCalibrator(e_CALIBRATOR_CA210, e_MODE_GENERIC, 0, {}), metrova::kManagerSuccess);
    CalibratorOutputInformation output;
    EXPECT_EQ(manager.ReadCalibratorValue(output), metrova::kManagerSuccess);
    EXPECT_EQ(output.Y, SteppingInstrument::readingNumber(1).Y);
    EXPECT_EQ(manager.CalibrateCalibrator(), metrova::kManagerSuccess);
    EXPECT_EQ(manager.UnInitCalibrator(), metrova::kManagerSuccess);
}

}  // namespace
