/*
 * Checks how an instrument is selected, which panel type it is given, and which codes the manager
 * answers with. The fixture installs a calibration list in the i1Display Pro kit; after a
 * selection, a self-calibration makes the kit pick an entry, and that entry reveals the panel
 * type. Other tests use recorded bus and wait entries to count register reads and pauses. The
 * kit's list and script are reached through free functions and not through the bench, so the
 * fixture or the test has to put them in a known state.
 */
#include "RunsTestBench.h"
#include "platform/kits/KitScript.h"
#include "platform/kits/i1d3/I1d3Types.h"

namespace runstest {
namespace {

using platform::kits::i1d3::Kit;

// The i1Display Pro's calibration list names the panel technologies, so the
// entry the instrument selects tells which panel type it was given.
class InstrumentSelection : public RunsBench {
protected:
    void SetUp() override {
        RunsBench::SetUp();
        std::vector<i1d3CALIBRATION_ENTRY> entries;
        const char* names[] = {"CCFL", "Wide Gamut CCFL", "White LED", "RGB LED", "OLED"};
        for (std::int16_t index = 0; index < 5; ++index) {
            // The index doubles as the entry's display type, so entry 2, "White LED", is what a
            // panel type of 2 selects.
            entries.push_back(platform::kits::i1d3::makeCalibrationEntry(1, names[index], index));
        }
        platform::kits::i1d3::setCalibrationList(Kit::Framework, entries);
    }
    void TearDown() override {
        // The list lives outside the fixture; emptying it keeps these five entries from reaching
        // other tests.
        platform::kits::i1d3::setCalibrationList(Kit::Framework, {});
        RunsBench::TearDown();
    }
    // The technology the instrument selects when it calibrates itself.
    std::optional<int> selectedTechnology() {
        // A failed calibration gives nullopt, which equals no number, so a comparison with an
        // expected technology fails instead of passing on an old selection.
        if (manager->MCCEngCalibrateCalibrator() != 0) return std::nullopt;
        const auto selected = platform::kits::i1d3::selectedCalibration(Kit::Framework);
        if (!selected) return std::nullopt;
        return selected->edrDisplayType;
    }
};

TEST_F(InstrumentSelection, TheMonitorsPanelTypeOrTheModelsOwnGoesToTheInstrument) {
    ASSERT_EQ(connect(), 0);
    struct Case {
        const char* model;
        std::uint16_t panelInformation;
        int technology;
    } cases[] = {
        {"27LVM07", 0x0302, 2},  // the low nibble of 0xE9: "White LED"
        {"27LVM07", 0x0114, 4},  // "OLED"
        {"27LVP01", 0x0302, 3},  // the product data's type for this model: "RGB LED"
    };
    // The first and third cases use the same register value, 0x0302. Its low nibble is 2, yet
    // 27LVP01 expects 3, which shows that the product data's type wins over the monitor's for that
    // model.
    for (const Case& testCase : cases) {
        SCOPED_TRACE(std::string(testCase.model) + " " + std::to_string(testCase.panelInformation));
        manager->setCurrentMonitorModelName(testCase.model);
        backend->overrideRegister(0xE9, testCase.panelInformation);
        // Dropping the instrument first makes each case go through a full new selection with its
        // own model and register value.
        ASSERT_EQ(manager->UnInitCalibrator(), 0);
        ASSERT_EQ(manager->SetActiveCalibrator(e_CALIBRATOR_I1DISPLAY_PRO, e_MODE_GENERIC, {}), 0);
        EXPECT_EQ(selectedTechnology(), testCase.technology);
    }
}

TEST_F(InstrumentSelection, AFailedPanelReadSelectsNoPanelTypeAndStillSucceeds) {
    ASSERT_EQ(connect(), 0);
    lab->monitor().faults().failReads(0xE9);
    log.clear();
    EXPECT_EQ(manager->SetActiveCalibrator(e_CALIBRATOR_I1DISPLAY_PRO, e_MODE_GENERIC, {}), 0);
    // One read only: the selection does not repeat a failed panel read, unlike the built-in sensor
    // query further down.
    EXPECT_EQ(log.count("GetProperty 0xE9"), 1);
    EXPECT_EQ(selectedTechnology(), 0) << "the instrument's own default, CCFL";
}

TEST_F(InstrumentSelection, ARefusedSelectionKeepsTheRecordedOne) {
    ASSERT_EQ(connect(), 0);
    sCalibratorExtraInitValues extra;
    extra.strPortPath = "/dev/first";
    ASSERT_EQ(manager->SetActiveCalibrator(e_CALIBRATOR_I1DISPLAY_PRO, e_MODE_GENERIC, extra), 0);

    sCalibratorExtraInitValues other;
    other.strPortPath = "/dev/second";
    // The refused call differs from the recorded one in type, mode and port path, so the three
    // checks below would each notice a partial overwrite.
    EXPECT_NE(manager->SetActiveCalibrator(e_CALIBRATOR_CA410, e_MODE_DEFAULT, other), 0) << "no such instrument";
    EXPECT_EQ(manager->GetActiveCalibrator(), e_CALIBRATOR_I1DISPLAY_PRO);
    EXPECT_EQ(manager->measurementMode(), e_MODE_GENERIC);
    EXPECT_EQ(manager->GetActiveCalibratorExtraInfo().strPortPath, "/dev/first");

    // Releasing the instrument, in contrast to a refused selection, does clear the recorded type
    // and mode.
    EXPECT_EQ(manager->UnInitCalibrator(), 0);
    EXPECT_EQ(manager->GetActiveCalibrator(), e_CALIBRATOR_NONE);
    EXPECT_EQ(manager->measurementMode(), e_MODE_DEFAULT);
}

TEST_F(InstrumentSelection, TheDiffuserNeedsAnActiveInstrument) {
    ASSERT_EQ(connect(), 0);
    // Resetting the script makes the count at the end cover this test's call alone.
    platform::kits::script().reset();
    std::uint16_t position = 7;
    EXPECT_EQ(manager->GetCalibratorDiffuserPosition(position), 38);
    // The 7 is a marker: the failed call has to leave the caller's variable untouched.
    EXPECT_EQ(position, 7);
    EXPECT_EQ(platform::kits::script().countOf("i1d3ReadDiffuserPosition"), 0u);
}

// The channel and matrix operations hand back the instrument manager's code as
// it is; the other operations turn its success into 0.
TEST_F(InstrumentSelection, ChannelAndMatrixOperationsPassTheManagersCodes) {
    int number = 0;
    std::string text;
    EXPECT_EQ(manager->GetDeviceNameInfo(text), 9) << "not connected";
    ASSERT_NO_FATAL_FAILURE(connectAndSelect());
    std::array<std::string, 100> channels;
    std::vector<CR100Matrix> matrices;
    std::vector<CR100Match> matches;
    // Elements of a braced list are evaluated from left to right, so the calls run in the order
    // written.
    const int answers[] = {manager->GetAllChannelInfo(channels), manager->GetSelectedChannelInfo(text),
                           manager->ExecuteZeroCalibration(),    manager->SetCalibrationChannel("1"),
                           manager->GetDeviceNameInfo(text),     manager->GetCurrentMatrixInfo(number),
                           manager->GetUserCalibModeInfo(number), manager->GetUserMatrixInfo(matrices),
                           manager->SetUserCalibModeInfo(1),     manager->SetUserMatrixInfo(1),
                           manager->GetUserMatchInfo(matches),   manager->SetUserMatchInfo(1),
                           manager->GetCurrentMatchInfo(number)};
    for (int answer : answers) EXPECT_EQ(answer, 30) << "the instrument manager's answer for another type, unchanged";
    CalibratorInformation information;
    EXPECT_EQ(manager->GetCurActCalibratorInformation(information), 0) << "30 becomes 0";
    EXPECT_TRUE(manager->IsCalibratorConnected(e_CALIBRATOR_I1DISPLAY_PRO));
}

TEST_F(InstrumentSelection, BuiltInSensorSupportIsReadFiveTimesASecondApart) {
    ASSERT_EQ(connect(), 0);
    // Each read fails, so the query uses up its five attempts before it answers false.
    lab->monitor().faults().failReads(0xE9);
    log.clear();
    EXPECT_FALSE(manager->IsGetMeasuredValueOfReferenceSensorSupported());
    std::vector<std::string> expected;
    for (int read = 0; read < 5; ++read) {
        expected.push_back("GetProperty 0xE9");
        // The pause follows every read, the fifth included, so a query that keeps failing takes
        // five seconds of waiting.
        expected.push_back("wait 1 s");
    }
    EXPECT_EQ(log.entries(), expected);

    log.clear();
    EXPECT_FALSE(manager->IsForceChangePictureModeSupported());
    // This query also makes five attempts on the same register, but the log must hold no wait
    // entries at all.
    EXPECT_EQ(log.entries(), std::vector<std::string>(5, "GetProperty 0xE9")) << "without pauses";
}

}  // namespace
}  // namespace runstest
