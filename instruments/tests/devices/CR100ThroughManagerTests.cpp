/*
 * Drives the CR-100 class through CColorimeterDeviceManager over a serial line, so a call passes
 * manager, class and port before the simulator answers, and the simulator's command log shows what
 * was really sent. The fixture joins the parts: the bench holds the monitor and the instrument,
 * and the simulator reports that instrument's readings. A test selects the instrument first, then
 * reads or changes settings and compares with the bench's truth. Output arguments often start with
 * marker values, which show whether a failed call left them alone. The last test uses the class
 * with nothing opened.
 */
#include <algorithm>
#include <thread>

#include <gtest/gtest.h>

#include "lab/simulators/CR100Simulator.h"
#include "metrova/MetrovaStatusCodes.h"
#include "platform/Clock.h"
#include "platform/devices/SerialPortOverrides.h"
#include "devices/CCR100Calibrator.h"
#include "manager/CColorimeterDeviceManager.h"
#include "LabBench.h"
#include "ThroughManager.h"

using lab::simulators::CR100Simulator;
using metrova::testing::applicationContext;
using metrova::testing::kSuccess;
using namespace std::chrono_literals;

namespace {

// The CR-100 class, reached through the manager, against the protocol
// simulator on a pseudo-terminal; the simulator measures the lab's monitor.
class CR100AgainstLab : public ::testing::Test {
protected:
    // Opens the simulator's port through the manager. The path from portChoice() has to go with
    // each selection, since one without a port is refused.
    int select(eCalibratorType type = e_CALIBRATOR_CR100) {
        return manager.SetActiveCalibrator(type, e_MODE_GENERIC, 0, portChoice());
    }
    sCalibratorExtraInitValues portChoice() const {
        sCalibratorExtraInitValues values;
        values.strPortPath = simulator.devicePath();
        return values;
    }
    // Matches whole commands, so "M" does not count "RM XYZ". The log runs on across selections,
    // so a test that selects several times compares counts before and after.
    int countOf(const std::string& command) const {
        const auto commands = simulator.receivedCommands();
        return static_cast<int>(std::count(commands.begin(), commands.end(), command));
    }

    // Members are built from here down and destroyed in reverse. The simulator needs
    // bench.instrument, the override needs the simulator's path, and the manager, being last, goes
    // away while its line still has a simulator behind it.
    platform::ScopedTimeScale fast{0.02};
    metrova::testing::LabBench bench;
    CR100Simulator simulator{lab::simulators::readingsOf(bench.instrument)};
    platform::devices::ScopedSerialPortOverride port{0x2799, 0x0002, simulator.devicePath()};
    CColorimeterDeviceManager manager;

    void SetUp() override { ASSERT_EQ(manager.InitializeDeviceManager(&applicationContext), kSuccess); }
};

TEST_F(CR100AgainstLab, ReadingsEqualWhatTheLabsMonitorEmitsWithinNoise) {
    ASSERT_EQ(select(), kSuccess);
    EXPECT_TRUE(simulator.receivedCommands().empty()) << "opening sends nothing";
    const lab::HostPatch patches[] = {{255, 255, 255}, {128, 128, 128}, {255, 0, 0}, {0, 0, 255}, {20, 20, 20}};
    for (const lab::HostPatch& patch : patches) {
        SCOPED_TRACE(patch.red + patch.green + patch.blue);
        bench.monitor->setHostPatch(patch);
        CalibratorOutputInformation output;
        ASSERT_EQ(manager.ReadCalibratorValue(output), kSuccess);
        bench.expectNear(bench.truth(), output.X, output.Y, output.Z, 5e-5);  // four decimals on the line
    }
    EXPECT_EQ(countOf("M"), 5);
    EXPECT_EQ(countOf("RM XYZ"), 5);
}

TEST_F(CR100AgainstLab, InvalidIsMeasuredAgainFourTimesAtMostThenFails) {
    // With 4 invalid answers the fifth measurement succeeds; with 5 the first try and all four
    // repeats are used up, so the reading fails after the same five commands.
    const struct {
        int invalidAnswers;
        int expected;
        int measureCommands;
    } cases[] = {{0, kSuccess, 1}, {4, kSuccess, 5}, {5, CCR100Calibrator::kNoValidReply, 5}};
    bench.monitor->setHostPatch({255, 255, 255});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.invalidAnswers);
        ASSERT_EQ(select(), kSuccess);
        const int before = countOf("M");
        simulator.answerInvalid(c.invalidAnswers);
        CalibratorOutputInformation output;
        output.Y = -7.0;
        EXPECT_EQ(manager.ReadCalibratorValue(output), c.expected);
        EXPECT_EQ(countOf("M") - before, c.measureCommands);
        if (c.expected == kSuccess) {
            EXPECT_NEAR(output.Y, bench.truth().Y, bench.tolerance(bench.truth().Y, 5e-5));
        } else {
            EXPECT_EQ(output.Y, -7.0) << "a failed reading writes nothing";
        }
        // Clears leftover invalid answers and closes the instrument, so the next case's select()
        // starts from a closed one.
        simulator.answerInvalid(0);
        manager.UnInitCalibrator();
    }
}

TEST_F(CR100AgainstLab, ErrorRepliesAndSilenceAreFailuresNotZeroReadings) {
    enum class Fault { MeasurementError, OtherError, Silent, Garbage };
    for (Fault fault : {Fault::MeasurementError, Fault::OtherError, Fault::Silent, Fault::Garbage}) {
        SCOPED_TRACE(static_cast<int>(fault));
        ASSERT_EQ(select(), kSuccess);
        // The two ER: faults are set for measurements, while the other two change the simulator's
        // behaviour as a whole, which is why the settings query further down is checked for those
        // two alone.
        if (fault == Fault::MeasurementError) simulator.answerMeasurementsWith("ER:-305");
        if (fault == Fault::OtherError) simulator.answerMeasurementsWith("ER:-100");
        if (fault == Fault::Silent) simulator.setBehaviour(CR100Simulator::Behaviour::Silent);
        if (fault == Fault::Garbage) simulator.setBehaviour(CR100Simulator::Behaviour::Garbage);

        CalibratorOutputInformation output;
        // Starting from 5.0 makes both a zero reading and a partly written one visible.
        output.X = output.Y = output.Z = 5.0;
        EXPECT_EQ(manager.ReadCalibratorValue(output), CCR100Calibrator::kNoValidReply);
        EXPECT_EQ(output.X, 5.0);
        EXPECT_EQ(output.Y, 5.0);
        EXPECT_EQ(output.Z, 5.0);
        EXPECT_EQ(countOf("RM XYZ"), 0) << "nothing is read out after a failed measurement";
        int matrix = 9;
        if (fault == Fault::Silent || fault == Fault::Garbage) {
            EXPECT_EQ(manager.GetCurrentMatrixInfo(matrix), CCR100Calibrator::kNoValidReply);
            EXPECT_EQ(matrix, 9);
        }
        simulator.answerMeasurementsWith("");
        simulator.setBehaviour(CR100Simulator::Behaviour::Answer);
        manager.UnInitCalibrator();
    }
}

TEST_F(CR100AgainstLab, UserMatricesMatchesAndSettings) {
    simulator.setUserMatrices({{1, "Factory"}, {2, "Office"}});
    simulator.setUserMatches({{7, "Booth"}});
    // Selecting by the CR250 type reaches the same class: its codes apply, and the name read back
    // is still "CR-100".
    ASSERT_EQ(select(e_CALIBRATOR_CR250), kSuccess);

    std::string name;
    EXPECT_EQ(manager.GetDeviceNameInfo(name), kSuccess);
    EXPECT_EQ(name, "CR-100");

    // The stale entry proves that the list is replaced, not appended to: two entries come back,
    // not three.
    std::vector<CR100Matrix> matrices{{99, "stale"}};
    ASSERT_EQ(manager.GetUserMatrixInfo(matrices), kSuccess);
    ASSERT_EQ(matrices.size(), 2U);
    EXPECT_EQ(matrices[0].nIndex, 1);
    EXPECT_EQ(matrices[0].strName, "Factory");
    EXPECT_EQ(matrices[1].nIndex, 2);
    EXPECT_EQ(matrices[1].strName, "Office");
    std::vector<CR100Match> matches;
    ASSERT_EQ(manager.GetUserMatchInfo(matches), kSuccess);
    ASSERT_EQ(matches.size(), 1U);
    EXPECT_EQ(matches[0].strName, "Booth");

    int matrix = 0;
    EXPECT_EQ(manager.GetCurrentMatrixInfo(matrix), kSuccess);
    EXPECT_EQ(matrix, -1) << "None: no matrix selected";
    EXPECT_EQ(manager.SetUserMatrixInfo(2), kSuccess);
    EXPECT_EQ(simulator.receivedCommands().back(), "SM Matrix 2");
    EXPECT_EQ(manager.GetCurrentMatrixInfo(matrix), kSuccess);
    EXPECT_EQ(matrix, 2);
    // The simulator was given only matrices 1 and 2, so 4 is refused, and the earlier selection of
    // 2 must survive.
    EXPECT_EQ(manager.SetUserMatrixInfo(4), CCR100Calibrator::kNoValidReply) << "the instrument refused it";
    EXPECT_EQ(simulator.selectedMatrix(), 2);

    int match = 0;
    EXPECT_EQ(manager.SetUserMatchInfo(7), kSuccess);
    EXPECT_EQ(manager.GetCurrentMatchInfo(match), kSuccess);
    EXPECT_EQ(match, 7);

    int mode = 5;
    EXPECT_EQ(manager.GetUserCalibModeInfo(mode), kSuccess);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(manager.SetUserCalibModeInfo(1), kSuccess);
    EXPECT_EQ(manager.GetUserCalibModeInfo(mode), kSuccess);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(manager.SetUserCalibModeInfo(3), CCR100Calibrator::kNoValidReply);

    // A reading after all these still gets its own reply.
    bench.monitor->setHostPatch({255, 255, 255});
    CalibratorOutputInformation output;
    ASSERT_EQ(manager.ReadCalibratorValue(output), kSuccess);
    EXPECT_NEAR(output.Y, bench.truth().Y, bench.tolerance(bench.truth().Y, 5e-5));
}

TEST_F(CR100AgainstLab, ListsCompleteOrFailWithinTheLimit) {
    ASSERT_EQ(select(), kSuccess);
    // The kept entry separates two outcomes: a device with no matrices is a success that empties
    // the list, while a list cut short is a failure that leaves it.
    std::vector<CR100Matrix> matrices{{1, "kept"}};
    EXPECT_EQ(manager.GetUserMatrixInfo(matrices), kSuccess);
    EXPECT_TRUE(matrices.empty()) << "None: an empty list";

    simulator.setUserMatrices({{1, "Factory"}, {2, "Office"}, {3, "Lab"}});
    // Three matrices exist but sending stops after two, so the class must notice the missing entry
    // instead of returning a short list.
    simulator.truncateListsAfter(2);
    matrices = {{1, "kept"}};
    EXPECT_EQ(manager.GetUserMatrixInfo(matrices), CCR100Calibrator::kNoValidReply);
    ASSERT_EQ(matrices.size(), 1U);
    EXPECT_EQ(matrices[0].strName, "kept") << "a failed list leaves the caller's as it was";
}

TEST_F(CR100AgainstLab, OnlyThePortTheUserChoseIsOpened) {
    EXPECT_EQ(manager.SetActiveCalibrator(e_CALIBRATOR_CR100, e_MODE_GENERIC, 0, {}),
              metrova::kManagerSelectionFailed) << "no port chosen";
    sCalibratorExtraInitValues elsewhere;
    elsewhere.strPortPath = "/dev/ttyUSB9";
    EXPECT_EQ(manager.SetActiveCalibrator(e_CALIBRATOR_CR100, e_MODE_GENERIC, 0, elsewhere),
              metrova::kManagerSelectionFailed);
    EXPECT_EQ(select(), kSuccess);

    // Called directly, the class gives its own reason, kPortNotFound; through the manager the same
    // missing choice shows only as kManagerSelectionFailed.
    CCR100Calibrator direct;
    EXPECT_EQ(direct.InitCalibrator(e_CALIBRATOR_CR100, e_MODE_GENERIC, nullptr, {}), CCR100Calibrator::kPortNotFound);
}

TEST_F(CR100AgainstLab, UnpluggedInstrumentClosesItsPortAndAnswersNotConnected) {
    ASSERT_EQ(select(), kSuccess);
    simulator.dropLine();
    CalibratorOutputInformation output;
    EXPECT_NE(manager.ReadCalibratorValue(output), kSuccess);
    // The port may close only after the failed reading has returned, so this polls up to 500 times
    // 2 ms, about a second, and stops as soon as the connection is gone.
    for (int wait = 0; wait < 500 && manager.IsCalibratorConnected(e_CALIBRATOR_CR100); ++wait) {
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_FALSE(manager.IsCalibratorConnected(e_CALIBRATOR_CR100));
    EXPECT_EQ(manager.UnInitCalibrator(), CCR100Calibrator::kUnInitFailed);  // it closed itself already
}

TEST(CR100NotConnected, EveryOperationAnswersNotConnected) {
    CCR100Calibrator device;
    CalibratorOutputInformation output;
    int value = 0;
    std::string text;
    std::vector<CR100Matrix> matrices;
    EXPECT_EQ(device.GetValue(output), CCR100Calibrator::kNotConnected);
    EXPECT_EQ(device.IsActive(), CCR100Calibrator::kNotActive);
    EXPECT_EQ(device.UnInitCalibrator(), CCR100Calibrator::kNotConnected);
    EXPECT_EQ(device.GetCurrentMatrixInfo(value), CCR100Calibrator::kNotConnected);
    EXPECT_EQ(device.GetDeviceNameInfo(text), CCR100Calibrator::kNotConnected);
    EXPECT_EQ(device.GetUserMatrixInfo(matrices), CCR100Calibrator::kNotConnected);
    EXPECT_EQ(device.SetUserMatrixInfo(1), CCR100Calibrator::kNotConnected);
    EXPECT_EQ(device.ReadDiffuserPosition(0, nullptr), CCR100Calibrator::kNotConnected);
    // The exception in this list: with nothing open, disabling button events still counts as
    // success.
    EXPECT_EQ(device.DisableButtonEvents(e_CALIBRATOR_CR100), CCR100Calibrator::kSuccess);
}

}  // namespace
