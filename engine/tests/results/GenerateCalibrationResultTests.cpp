#include <vector>

#include "../icc/SrgbLikeDisplay.h"
#include "results/CalibrationMeasurement.h"
#include "results/CalibrationResult.h"

namespace {

using namespace tintor;

std::vector<CalibrationResultInfo>& delivered() {
    static std::vector<CalibrationResultInfo> results;
    return results;
}

class GenerateCalibrationResultTest : public SrgbLikeDisplayTest {
protected:
    void SetUp() override {
        SrgbLikeDisplayTest::SetUp();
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
    EXPECT_EQ(result.d_DICOM_Min_Brightness, 0.0);
    EXPECT_EQ(result.d_HDR_Max_Brightness, 0.0);
    // White five times, the primaries, then the 21 greys.
    ASSERT_EQ(monitor.hostPatches.size(), 25U);
    EXPECT_EQ(monitor.hostPatches[4], (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(monitor.hostPatches[24], (std::array<int, 3>{255, 255, 255}));
}

TEST_F(GenerateCalibrationResultTest, FailedReadingDeliversNothing) {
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
    commands.setStopValidation = [&] { return ++stopped, 0; };
    commands.setCalibrationTargetInformation = [](_SCalibrationTargetInformation t) {
        EXPECT_EQ(t.iTargetPurpose, 1);
        return -2;
    };
    EXPECT_EQ(GenerateCalibrationResult(commands), kResultTargetsRejected);
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(monitor.hostPatches.back(), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(monitor.statuses, std::vector<int>{MCC_RESULT_TARGETS_REJECTED});
    EXPECT_TRUE(delivered().empty());
}

TEST_F(GenerateCalibrationResultTest, HdrResultsAreNotBuiltAndFail) {
    sTargets.eHDROption = 2;
    EXPECT_EQ(GenerateCalibrationResult(), kResultMeasurementFailed);
    EXPECT_TRUE(delivered().empty());
}

}  // namespace
