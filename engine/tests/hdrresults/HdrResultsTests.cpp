#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "HdrPanel.h"
#include "monitor/MonitorInterface.h"
#include "results/CalibrationMeasurement.h"
#include "results/CalibrationResult.h"
#include "results/MakeResults.h"

namespace {

using namespace tintor;

std::vector<CalibrationResultInfo>& delivered() {
    static std::vector<CalibrationResultInfo> results;
    return results;
}

// The result measurement of an HDR calibration on monitor 36 (MaxCLL choices
// 400, 1000, 2000, 4000, 10000 for HDR curve option 1) with internal patterns,
// a peak of 1000 cd/m² and a black of 0.05 cd/m². By default the panel shows
// every PQ target curve of the calibration exactly (as the engine's curve
// builders give them), with its white at 800 cd/m².
class HdrResults : public HdrPanelTest {
protected:
    static constexpr double kPanelWhite = 800.0;
    static constexpr int kRow[5] = {400, 1000, 2000, 4000, 10000};

    void SetUp() override {
        HdrPanelTest::SetUp();
        delivered().clear();
        frame::sharedCallbackTable()->pfnDisplayCalibrationResult = [](void*, CalibrationResultInfo result) {
            delivered().push_back(result);
            return 0;
        };
        m_stMonitorInterface.nScalerType = kScalerMStar21;
        setMonitorId(36);
        stCalibrationInput = AlgorithmInput{};
        stCalibrationInput.bIsInternalPatternMonitor = true;
        sTargets = _SCalibrationTargetInformation{};
        sTargets.dTargetBrightness = kPanelWhite;
        sTargets.dTargetColorTemp = 6500.0;
        sTargets.dTargetGamma = 100.0;
        sTargets.eColorSpace = 1;
        sTargets.eHDROption = 1;
        sTargets.eHDRCurveOption = 1;
        sTargets.fSystemGamma = 100.0F;
        for (float& knee : sTargets.fPeakLuminances) knee = 50.0F;
        g_dHDRMaxBrightness = 1000.0;
        g_dHDRMinBrightness = 0.05;
        light = following([this](const Shown& s, int code) { return calibrated(s, code); }, kPanelWhite);
    }

    // Pattern kind and MaxCLL level of every patch shown.
    std::vector<std::pair<int, int>> patternsShown() const {
        std::vector<std::pair<int, int>> patterns;
        for (const Shown& s : shown) patterns.emplace_back(s.kind, s.level);
        return patterns;
    }
    // White and the three primaries with the HDR-signal pattern of the first choice, then 33 greys per check.
    static std::vector<std::pair<int, int>> expectedPatterns(const std::vector<std::pair<int, int>>& checks) {
        std::vector<std::pair<int, int>> patterns(4, {2, kRow[0]});
        for (const auto& check : checks) patterns.insert(patterns.end(), 33, check);
        return patterns;
    }

    CalibratedPqCurves calibrated{1000.0, 0.05};
};

TEST_F(HdrResults, PqOptionOneChecksEveryMaxCllInBothModes) {
    ASSERT_EQ(GenerateCalibrationResult(), 0);
    ASSERT_EQ(delivered().size(), 1U);
    const CalibrationResultInfo& result = delivered().front();
    EXPECT_FLOAT_EQ(result.fResultGamma, 100.0F);
    EXPECT_FALSE(result.bGammaReAdjustmentNeeded);
    EXPECT_LT(result.dAverageDeltaEITP, 0.5);
    EXPECT_EQ(result.d_HDR_Max_Brightness, 1000.0);
    EXPECT_EQ(result.d_HDR_Min_Brightness, 0.05);
    EXPECT_NEAR(result.fResultBrightness, kPanelWhite, 0.1);

    std::vector<std::pair<int, int>> checks;
    for (int v : kRow) checks.emplace_back(1, v);
    for (int v : kRow) checks.emplace_back(2, v);
    EXPECT_EQ(patternsShown(), expectedPatterns(checks));
    EXPECT_EQ(shown[4].code, (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(shown[5].code, (std::array<int, 3>{8, 8, 8}));
    EXPECT_EQ(shown[36].code, (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(shown.back().rangeCode, 2) << "the monitor's bit format 0: 8-bit steps";
    // The monitor is told that HDR validation starts (8) and ends (9).
    using Write = std::pair<std::int32_t, std::uint16_t>;
    EXPECT_EQ(std::count(monitor.writes.begin(), monitor.writes.end(), Write{0xEB, 8}), 1);
    EXPECT_EQ(monitor.writes.back(), (Write{0xEB, 9}));
    EXPECT_FALSE(g_bBlockToChangeProgressBar);
}

TEST_F(HdrResults, OneFailedCurveFailsTheResult) {
    const struct {
        const char* what;
        int kind;    // the curve that is off; 0 every curve
        int level;
        double off;  // ΔE ITP
        std::int32_t option;
        float resultGamma;
        double mean;
    } cases[] = {
        {"every curve 1.0 off", 0, 0, 1.0, 1, 100.0F, 1.0},
        {"the clipping curve of 2000 cd/m² off", 1, 2000, 20.0, 1, -0.99F, 2.0},
        {"HDR-signal checks only, every curve 2.0 off", 0, 0, 2.0, 3, 100.0F, 2.0},
        {"HDR-signal checks only, the last curve off", 2, 10000, 20.0, 3, -0.99F, 4.0},
    };
    const Light onCurve = light;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        delivered().clear();
        shown.clear();
        sTargets.eHDROption = c.option;
        light = [&](const Shown& s, int code) {
            const bool off = s.slot == Slot::Internal10Bit && (c.kind == 0 || (s.kind == c.kind && s.level == c.level));
            return off ? offsetByDeltaEITP(onCurve(s, code), c.off) : onCurve(s, code);
        };
        ASSERT_EQ(GenerateCalibrationResult(), 0);
        ASSERT_EQ(delivered().size(), 1U);
        EXPECT_FLOAT_EQ(delivered().front().fResultGamma, c.resultGamma);
        EXPECT_EQ(delivered().front().bGammaReAdjustmentNeeded, c.resultGamma != 100.0F);
        EXPECT_NEAR(delivered().front().dAverageDeltaEITP, c.mean, 0.15);
        EXPECT_EQ(shown.size(), 4U + 33U * (c.option == 1 ? 10U : 5U));
    }
}

// The result's mean divides the sum of the checks' means by 10.0 (option 1)
// or 5.0 (option 3), whatever the checks read: here every curve shows 2.0 ΔE
// ITP off and the instrument fails two readings into the third check, so the
// third check adds the one point it read (2.0/32) and the checks after it add 0.
TEST_F(HdrResults, TheMeanDividesBy10Or5WhateverTheChecksRead) {
    const Light onCurve = light;
    light = [&](const Shown& s, int code) {
        return s.slot == Slot::Internal10Bit ? offsetByDeltaEITP(onCurve(s, code), 2.0) : onCurve(s, code);
    };
    const struct {
        std::int32_t option;
        double divisor;
    } cases[] = {{1, 10.0}, {3, 5.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        delivered().clear();
        sTargets.eHDROption = c.option;
        readingsLeft = 5 + 3 + 2 * 33 + 2;  // white five times, the primaries, two checks, two points
        ASSERT_EQ(GenerateCalibrationResult(), 0);
        ASSERT_EQ(delivered().size(), 1U);
        EXPECT_FLOAT_EQ(delivered().front().fResultGamma, -0.99F);
        EXPECT_NEAR(delivered().front().dAverageDeltaEITP, (2.0 + 2.0 + 2.0 / 32.0) / c.divisor, 0.05);
    }
}

TEST_F(HdrResults, APqMonitorWithoutMaxCllChoicesIsNotChecked) {
    for (const std::int32_t option : {1, 3}) {
        SCOPED_TRACE(option);
        delivered().clear();
        shown.clear();
        logLines.clear();
        setMonitorId(12);  // outside the HDR table
        sTargets.eHDROption = option;
        ASSERT_EQ(GenerateCalibrationResult(), 0);
        ASSERT_EQ(delivered().size(), 1U);
        EXPECT_FLOAT_EQ(delivered().front().fResultGamma, -0.99F) << "never a pass";
        EXPECT_TRUE(delivered().front().bGammaReAdjustmentNeeded);
        EXPECT_EQ(delivered().front().dAverageDeltaEITP, 0.0);
        ASSERT_EQ(shown.size(), 4U) << "white and the primaries only";
        EXPECT_EQ(shown.front().slot, Slot::Internal8Bit) << "no MaxCLL level to show them with";
        EXPECT_TRUE(logged("HDR curves not checked"));
    }
}

TEST_F(HdrResults, AnUnknownHdrOptionFailsAfterTheReferencePatches) {
    sTargets.eHDROption = 5;
    _SCalibrationMeasurement measurement;
    stAPIColorPatchType patch;
    EXPECT_EQ(Kest_VEDU_MakeResults_for_HDR(&measurement, patch, sTargets), -1);
    EXPECT_EQ(shown.size(), 4U);
    EXPECT_EQ(Kest_VEDU_MakeResults_for_HDR(nullptr, patch, sTargets), kResultMeasurementFailed);
    EXPECT_EQ(GenerateCalibrationResult(), kResultMeasurementFailed);
    EXPECT_TRUE(delivered().empty());
}

TEST_F(HdrResults, AFailedReadingOfWhiteOrAPrimaryEndsTheMeasurement) {
    for (const int readings : {0, 4, 7}) {
        SCOPED_TRACE(readings);
        readingsLeft = readings;
        stCalibrationResult = CalibrationResultInfo{};
        _SCalibrationMeasurement measurement;
        EXPECT_EQ(Kest_VEDU_MakeResults_for_HDR(&measurement, stAPIColorPatchType{}, sTargets), kResultReadingFailed);
        EXPECT_EQ(stCalibrationResult.d_HDR_Max_Brightness, 1000.0) << "written before the first reading";
        EXPECT_FALSE(g_bBlockToChangeProgressBar);
    }
}

TEST_F(HdrResults, HlgChecksTheCurveOfTheRequestedOrDerivedSystemGamma) {
    // The panel shows HLG with a system gamma of 1.2 (BT.2100, black 0), by its
    // own definition of the inverse OETF.
    const auto hlgPanel = [](double peak) {
        return following(
            [](const Shown&, int code) { return std::pow(hlgSceneLight(code / 1023.0) / hlgSceneLight(1.0), 1.2); },
            peak);
    };
    const struct {
        double peak;
        float systemGamma;
        bool passes;
    } cases[] = {
        {600.0, 1.2F, true},
        {600.0, 100.0F, false},  // 100 asks for the gamma of a 600 cd/m² peak, about 1.107
        {1000.0, 100.0F, true},  // that of 1000 cd/m² is 1.2
    };
    sTargets.eHDROption = 2;
    g_dHDRMinBrightness = 0.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.peak << " cd/m², " << c.systemGamma);
        delivered().clear();
        shown.clear();
        g_dHDRMaxBrightness = c.peak;
        sTargets.dTargetBrightness = c.peak;
        sTargets.fSystemGamma = c.systemGamma;
        light = hlgPanel(c.peak);
        ASSERT_EQ(GenerateCalibrationResult(), 0);
        ASSERT_EQ(delivered().size(), 1U);
        EXPECT_EQ(delivered().front().fResultGamma == 100.0F, c.passes) << delivered().front().dAverageDeltaEITP;
        ASSERT_EQ(shown.size(), 4U + 33U);
        EXPECT_EQ(shown.back().kind, 3) << "the HLG pattern";
        EXPECT_EQ(shown.back().level, 0);
    }
}

}  // namespace
