/*
 * Checks the monitor states, picture modes, brightness calls and colour-temperature conversions
 * that the manager offers. Most tests first connect and select an instrument, then compare the
 * register writes and reads in the log with what a model or register value should cause. The log
 * accumulates, so tests clear it before a step whose traffic they compare. The conversion tests
 * preset their outputs to a marker, which shows whether a failed call touched them.
 */
#include <cmath>

#include "RunsTestBench.h"

namespace runstest {
namespace {

using MonitorModes = RunsBench;

// Listed models show the two states as picture modes 19 and 18; the others
// have the engine load the states' 1D LUTs (calibration control 6 and 7).
TEST_F(MonitorModes, BeforeAndAfterStatesFollowTheModelList) {
    ASSERT_NO_FATAL_FAILURE(connectAndSelect());
    // Both states are tested on a monitor that has been through one calibration run.
    ASSERT_NO_FATAL_FAILURE(calibrateOnce());
    struct Case {
        const char* model;
        const char* before;
        const char* after;
    } cases[] = {
        {"27LVH05", "SetProperty 0x15=19", "SetProperty 0x15=18"},  // listed
        {"32LVR06", "SetProperty 0x15=19", "SetProperty 0x15=18"},  // listed
        {"27LVM07", "SetProperty 0xE4=6", "SetProperty 0xE4=7"},    // the default lab's model, not listed
        {"", "SetProperty 0xE4=6", "SetProperty 0xE4=7"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.model);
        manager->setCurrentMonitorModelName(testCase.model);
        log.clear();
        EXPECT_EQ(manager->SetMonitorInPreCalibrationMode(), 0);
        // The whole list is compared, so a listed model must not also get the LUT write, nor an
        // unlisted one the picture mode.
        EXPECT_EQ(registerWrites(), std::vector<std::string>{testCase.before});
        log.clear();
        EXPECT_EQ(manager->SetMonitorInPostCalibrationMode(), 0);
        EXPECT_EQ(registerWrites(), std::vector<std::string>{testCase.after});
    }
}

TEST_F(MonitorModes, AStateTheMonitorRefusesAnswersOne) {
    ASSERT_NO_FATAL_FAILURE(connectAndSelect());
    ASSERT_NO_FATAL_FAILURE(calibrateOnce());
    manager->setCurrentMonitorModelName("27LVH05");
    // Only the register that the current model uses is refused at this point; the second half
    // changes the model and refuses the other register.
    lab->monitor().faults().refuseWrites(0x15);
    EXPECT_EQ(manager->SetMonitorInPostCalibrationMode(), 1) << "the monitor refuses the picture mode";
    manager->setCurrentMonitorModelName("27LVM07");
    lab->monitor().faults().refuseWrites(0xE4);
    EXPECT_EQ(manager->SetMonitorInPostCalibrationMode(), 1) << "the monitor refuses the LUT state";
}

TEST_F(MonitorModes, PictureModeIdsMapToTheMonitorsValues) {
    // Ids 2 to 11 have values of their own. Id 1, and those outside that range, such as 0, -1 and
    // 1000, fall back to 27.
    const std::pair<int, int> cases[] = {{2, 50},  {3, 23},  {4, 56},  {5, 51},  {6, 52}, {7, 53},  {8, 26},
                                         {9, 15},  {10, 55}, {11, 54}, {1, 27},  {12, 27}, {13, 27}, {0, 27},
                                         {-1, 27}, {1000, 27}};
    for (const auto& [id, value] : cases) {
        SCOPED_TRACE(id);
        EXPECT_EQ(lumivane::manager::DIRIAppManager::ConvertPictureModeIDtoPictureModeValue(
                      static_cast<_T_E_PICTUREMODE>(id)),
                  value);
    }
}

// Bit 9 of register 0xE9 says the monitor takes a forced picture mode.
TEST_F(MonitorModes, APictureModeIsForcedOnlyWhenTheMonitorOffersIt) {
    ASSERT_NO_FATAL_FAILURE(connectAndSelect());
    const struct {
        std::uint16_t panelInformation;
        std::vector<std::string> writes;
    } cases[] = {
        {0x0200, {"SetProperty 0x15=32773"}},
        {0x0203, {"SetProperty 0x15=32773"}},
        {0x01FF, {}},
        {0x0000, {}},
    };
    // 32773 is 0x8005: the requested mode 5 with bit 15 set. The 5 is written as given, not
    // converted to 51 as the table above would do. 0x01FF has all lower bits set but not bit 9, so
    // nothing is written.
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.panelInformation);
        backend->overrideRegister(0xE9, testCase.panelInformation);
        log.clear();
        manager->ForceChangePictureModeWithMultiEDIDMonitor(5);
        EXPECT_EQ(registerWrites(), testCase.writes);
        // The offer is read again on each call, so a changed register takes effect at once.
        EXPECT_EQ(log.count("GetProperty 0xE9"), 1);
    }
}

TEST_F(MonitorModes, ProgressAndPeakBrightnessAreRefusedDuringInitialisation) {
    ASSERT_NO_FATAL_FAILURE(connectAndSelect());
    // The flag is raised after connecting, so the refusals below come from the flag and not from a
    // missing connection, which answers 9 elsewhere.
    manager->UpdateAppInitProgressFlag(true);
    unsigned int nits = 1234;
    EXPECT_EQ(manager->SetCurrentvalueOfProgressBar(50), 1);
    EXPECT_EQ(manager->SetPeakBrightnessWithPictureMode(400, ePictureModeREC709), 1);
    EXPECT_EQ(manager->GetPeakBrightnessWithPictureMode(&nits, ePictureModeREC709), 1);
    // The refused read leaves the caller's value as it was.
    EXPECT_EQ(nits, 1234u);
    EXPECT_TRUE(registerWrites().empty());
    EXPECT_EQ(log.count("SetPictureModePeakBrightness 6 bytes, selector 0, variant 0"), 0);
}

// A colour-temperature conversion that did not happen is never a success, and
// its outputs stay as they were.
TEST_F(MonitorModes, WhitePointFromColourTemperature) {
    double x = -1.0;
    double y = -1.0;
    // Without a connection both directions answer 9, and the markers must survive.
    EXPECT_EQ(manager->GetWhitePointFromCCT(6500.0F, &x, &y), 9) << "without an engine";
    EXPECT_EQ(x, -1.0);
    double temperature = -1.0;
    EXPECT_EQ(manager->GetCCTFromWhitePoint(&temperature, 0.3127, 0.329), 9);
    EXPECT_EQ(temperature, -1.0);

    ASSERT_NO_FATAL_FAILURE(connectAndSelect());
    EXPECT_EQ(manager->GetWhitePointFromCCT(6500.0F, &x, &y), 0);
    EXPECT_NEAR(x, 0.3127, 1e-4) << "CIE D65";
    EXPECT_NEAR(y, 0.3290, 1e-4);
    // The successful call overwrote the markers, so they are set again before the failing one.
    x = -1.0;
    y = -1.0;
    EXPECT_NE(manager->GetWhitePointFromCCT(1000.0F, &x, &y), 0) << "outside the engine's range";
    EXPECT_EQ(x, -1.0);
    EXPECT_EQ(y, -1.0);
}

// McCamy's approximation as published: n = (x - 0.3320) / (y - 0.1858),
// T = -449 n^3 + 3525 n^2 - 6823.3 n + 5520.33.
double mcCamy(double x, double y) {
    // For D65, n = -0.0193 / 0.1432, about -0.1348, and the terms add up to 1.10 + 64.03 + 919.62
    // + 5520.33 = 6505.08.
    const double n = (x - 0.3320) / (y - 0.1858);
    return -449.0 * n * n * n + 3525.0 * n * n - 6823.3 * n + 5520.33;
}

// At the formula's pole (y = 0.1858) the point has no colour temperature: a
// failure, the output as it was. Next to the pole the formula's value is taken.
TEST_F(MonitorModes, ColourTemperatureOfAWhitePointFailsAtThePole) {
    ASSERT_NO_FATAL_FAILURE(connectAndSelect());
    // In the first row only the denominator is zero; in the second the numerator is zero too,
    // which gives 0 / 0. One step of 0.0001 to either side makes n about -193 or 193, and the
    // results are near 3.4e9 and -3.1e9: meaningless as temperatures, but accepted.
    const struct {
        double x;
        double y;
        bool converts;
    } rows[] = {
        {0.3127, 0.1858, false},
        {0.3320, 0.1858, false},
        {0.3127, 0.1859, true},
        {0.3127, 0.1857, true},
        {0.3127, 0.3290, true},  // CIE D65: 6505.08 K by the formula
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.x << ", " << row.y);
        double temperature = -1.0;
        const int result = manager->GetCCTFromWhitePoint(&temperature, row.x, row.y);
        if (!row.converts) {
            EXPECT_NE(result, 0);
            EXPECT_EQ(temperature, -1.0);
            continue;
        }
        EXPECT_EQ(result, 0);
        // The tolerance is relative because the results range from thousands to billions, and it
        // takes the absolute value because one of them is negative.
        EXPECT_NEAR(temperature, mcCamy(row.x, row.y), std::abs(mcCamy(row.x, row.y)) * 1e-9);
    }
    double d65 = 0.0;
    ASSERT_EQ(manager->GetCCTFromWhitePoint(&d65, 0.3127, 0.3290), 0);
    // The cast drops the fraction, so 6505.08 becomes 6505.
    EXPECT_EQ(static_cast<int>(d65), 6505);
}

}  // namespace
}  // namespace runstest
