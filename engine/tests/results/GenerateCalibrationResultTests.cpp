/*
 * Runs GenerateCalibrationResult against a scripted display and monitor, from the patches shown to
 * the result handed to the callback. SetUp prepares the global targets, the brightness register
 * and a callback that stores each result in delivered; the tests then alter one condition and look
 * at the return code, the patches shown and the results stored. Patches come in a fixed order,
 * white, three primaries and the grey ramp, so their count tells how far a run got. An aborted run
 * must return its error and deliver nothing, whereas a completed run whose tone curve fails still
 * delivers a result.
 */
#include <vector>

#include "../validation/ValidationDisplay.h"
#include "frame/RunGlobals.h"
#include "monitor/MonitorInterface.h"
#include "results/CalibrationMeasurement.h"
#include "results/CalibrationResult.h"

namespace {

using namespace tintor;

// The callback captures nothing, so it reaches the results through this function. The static
// vector outlives each test and has to be emptied in SetUp.
std::vector<CalibrationResultInfo>& delivered() {
    static std::vector<CalibrationResultInfo> results;
    return results;
}

// The scripted display reads what a calibration draws: by default the sRGB-like
// 2.2 panel, at 250 cd/m².
class GenerateCalibrationResultTest : public ValidationDisplayTest {
protected:
    // The base SetUp must come first, since the lines after it work on the display and monitor
    // state. The input and targets are globals, so they are reset to defaults before the few
    // needed fields are set; otherwise a test would inherit the gamma or picture mode of the one
    // before.
    void SetUp() override {
        ValidationDisplayTest::SetUp();
        readHostPatches();
        delivered().clear();
        frame::sharedCallbackTable()->pfnDisplayCalibrationResult = [](void*, CalibrationResultInfo result) {
            delivered().push_back(result);
            return 0;
        };
        monitor.registers[0x10] = 100;  // brightness level
        stCalibrationInput = AlgorithmInput{};
        sTargets = _SCalibrationTargetInformation{};
        sTargets.dTargetBrightness = 250.0;
        sTargets.dTargetColorTemp = 6500.0;
        sTargets.dTargetGamma = 2.2;
        sTargets.eColorSpace = 1;
        sTargets.iMaxBrightness = 260;
    }
};

TEST_F(GenerateCalibrationResultTest, MeasuresAndDeliversTheResult) {
    stCalibrationResult.d_DICOM_Min_Brightness = 0.5;  // left by an earlier DICOM run
    stCalibrationResult.d_HDR_Max_Brightness = 1000.0;
    ASSERT_EQ(GenerateCalibrationResult(), 0);
    ASSERT_EQ(delivered().size(), 1U);
    const CalibrationResultInfo& result = delivered().front();
    EXPECT_EQ(result.iTargetBrightness, 250);
    EXPECT_FLOAT_EQ(result.fResultBrightness, 250.0F);
    EXPECT_FLOAT_EQ(result.fResultGamma, 2.2F);
    EXPECT_FALSE(result.bGammaReAdjustmentNeeded);
    EXPECT_NEAR(result.iResultColorTemp, 6504, 1);  // McCamy's estimate of D65
    EXPECT_NEAR(result.fWhitePointX, 0.3127, 1e-4);
    EXPECT_NEAR(result.stPrimaries.RedX1, 0.64, 1e-3);
    EXPECT_NEAR(result.stPrimaries.BlueY3, 0.06, 1e-3);
    EXPECT_FALSE(result.stBrightnessRangeInfo.bIsBrghtValOutOfRange);  // at level 100, not below the target
    // Both fields were given stale values above, and a power-law SDR run measures neither, so zero
    // shows that the global result is reset at the start of a run.
    EXPECT_EQ(result.d_DICOM_Min_Brightness, 0.0);
    EXPECT_EQ(result.d_HDR_Max_Brightness, 0.0);
    // White five times, the primaries, then the 21 greys.
    ASSERT_EQ(monitor.hostPatches.size(), 25U);
    // Indices 0 to 3 are white and the primaries, so the ramp occupies 4 to 24 and runs from black
    // up to white.
    EXPECT_EQ(monitor.hostPatches[4], (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(monitor.hostPatches[24], (std::array<int, 3>{255, 255, 255}));
}

TEST_F(GenerateCalibrationResultTest, FailedReadingDeliversNothing) {
    // The number is how many readings succeed before one fails, which places the failure at the
    // very first reading and at two later points. The error code is the same each time.
    for (const int failing : {0, 3, 10}) {
        SCOPED_TRACE(failing);
        measurementsLeftBeforeFailure() = failing;
        EXPECT_EQ(GenerateCalibrationResult(), kResultReadingFailed);
    }
    EXPECT_TRUE(delivered().empty());
}

TEST_F(GenerateCalibrationResultTest, PictureModeMonitorThatRefusesTheTargets) {
    stCalibrationInput.bIsPictureModeMonitor = true;
    ResultMonitorCommands commands;
    int stopped = 0;
    // The comma expression counts the call and returns 0, so stopping succeeds and the refused
    // targets are the only failure in this run.
    commands.setStopValidation = [&] { return ++stopped, 0; };
    commands.setCalibrationTargetInformation = [](_SCalibrationTargetInformation t) {
        EXPECT_EQ(t.iTargetPurpose, 1);
        return -2;
    };
    EXPECT_EQ(GenerateCalibrationResult(commands), kResultTargetsRejected);
    EXPECT_EQ(stopped, 1);
    // A completed ramp ends on white, so black as the last patch shows that the screen is not left
    // on a measurement patch.
    EXPECT_EQ(monitor.hostPatches.back(), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(monitor.statuses, std::vector<int>{MCC_RESULT_TARGETS_REJECTED});
    EXPECT_TRUE(delivered().empty());
}

TEST_F(GenerateCalibrationResultTest, ToneTargetsAreJudgedAgainstTheirOwnCurve) {
    // The target gammas 3.0, 3.3 and 3.4 select a curve instead of an exponent, and a pass is
    // reported as ten times that number. A failed curve reads −0.99 with the readjustment flag
    // set, yet the run itself returns 0.
    const struct {
        const char* what;
        double targetGamma;
        bool gsdfPanel;
        double blackForBt1886;
        float resultGamma;
        bool readjust;
        std::size_t greysShown;
    } cases[] = {
        {"sRGB on a 2.2 panel", 3.3, false, 0.0, 33.0F, false, 20},
        {"BT.1886 with a black of 0", 3.4, false, 0.0, 34.0F, false, 20},
        {"BT.1886 with a black of 20 cd/m²", 3.4, false, 20.0, -0.99F, true, 20},
        {"DICOM on a GSDF panel", 3.0, true, 0.0, 30.0F, false, 18},
        {"DICOM on a 2.2 panel", 3.0, false, 0.0, -0.99F, true, 18},
        {"a power law on a 2.2 panel", 2.2, false, 0.0, 2.2F, false, 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        delivered().clear();
        monitor.hostPatches.clear();
        emission() = c.gsdfPanel ? &gsdfPanel : &SrgbLikeDisplayTest::emitted;
        g_dHDRMaxBrightness = kWhiteLuminance;
        // The BT.1886 curve depends on the white and black luminance. A black of 20 cd/m² lifts
        // its dark end, which a panel that reads about 0 at black cannot follow, so the same panel
        // passes in one case and fails in the other.
        g_dHDRMinBrightness = c.blackForBt1886;
        sTargets.dTargetGamma = c.targetGamma;
        ASSERT_EQ(GenerateCalibrationResult(), 0);
        ASSERT_EQ(delivered().size(), 1U);
        const CalibrationResultInfo& result = delivered().front();
        EXPECT_FLOAT_EQ(result.fResultGamma, c.resultGamma);
        EXPECT_EQ(result.bGammaReAdjustmentNeeded, c.readjust);
        // White and the primaries, then the ramp; a curve ramp does not show grey 0.
        EXPECT_EQ(monitor.hostPatches.size(), 4U + c.greysShown);
        // The DICOM extremes are taken from the display itself: the GSDF panel has a black of 0.5
        // cd/m², the 2.2 panel one of 0.
        if (c.targetGamma == 3.0) {
            EXPECT_NEAR(result.d_DICOM_Max_Brightness, kWhiteLuminance, 0.1);
            EXPECT_NEAR(result.d_DICOM_Min_Brightness, c.gsdfPanel ? 0.5 : 0.0, 0.001);
        }
    }
}

TEST_F(GenerateCalibrationResultTest, AMonitorThatStopsAnsweringInTheGreyRampEndsTheResult) {
    // Only the scalers that are not asked after each grey get through the ramp;
    // the brightness level read at the end then fails in their place.
    const struct {
        const char* what;
        double targetGamma;
        std::int32_t scaler;
        std::int32_t result;
        std::size_t greysShown;
    } cases[] = {
        {"power law, asked", 2.2, kScalerMStar, kResultMeasurementFailed, 1},
        {"power law, not asked", 2.2, kScalerQuarnet, kResultMonitorSilent, 21},
        {"DICOM, asked", 3.0, kScalerMStar, kResultMonitorSilent, 1},
        {"DICOM, not asked", 3.0, kScalerMStar21, kResultMonitorSilent, 18},
        {"sRGB, asked even on this scaler", 3.3, kScalerQuarnet, kResultMonitorSilent, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        monitor.hostPatches.clear();
        m_stMonitorInterface.nScalerType = c.scaler;
        sTargets.dTargetGamma = c.targetGamma;
        // 1000 is meant to outlast the reads of a whole run, so the monitor does not recover
        // halfway. The count is cleared afterwards so that no failures are left over.
        monitor.failingReads = 1000;
        EXPECT_EQ(GenerateCalibrationResult(), c.result);
        monitor.failingReads = 0;
        EXPECT_EQ(monitor.hostPatches.size(), 4U + c.greysShown);
    }
    EXPECT_TRUE(delivered().empty());
}

}  // namespace
