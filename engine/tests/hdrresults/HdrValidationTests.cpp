/*
 * Runs whole validations against a simulated panel and monitor and checks what they leave behind.
 * The fixture fills in the targets and a light function that gives the luminance for a shown
 * pattern and code; validate() then fills the record. The tests compare three traces of a run: the
 * results in the record, the patterns in shown, and the values sent to the monitor in writes.
 * Tests change targets, patch or light before they call validate(), since a run works from the
 * values set by then.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "HdrPanel.h"
#include "monitor/MonitorInterface.h"
#include "results/ValidationAlgorithm.h"

namespace {

using namespace tintor;

using Write = std::pair<std::int32_t, std::uint16_t>;

// A validation with HDR targets on monitor 36 (MaxCLL choices 400 ... 10000
// for HDR curve option 1), internal patterns, peak 1000 cd/m², black
// 0.05 cd/m². By default the panel shows every PQ target curve exactly, its
// white at 1000 cd/m².
class HdrValidation : public HdrPanelTest {
protected:
    // The base set-up runs first so that the values assigned here are the ones that stand when a
    // test begins.
    void SetUp() override {
        HdrPanelTest::SetUp();
        m_stMonitorInterface.nScalerType = kScalerMStar21;
        setMonitorId(36);
        patch.nPatchMode = 1;
        targets.dTargetBrightness = 1000.0;
        targets.dTargetColorTemp = 6500.0;
        targets.dTargetGamma = 2.2;
        targets.eColorSpace = 1;
        targets.eHDROption = 1;
        targets.eHDRCurveOption = 1;
        // 100 stands for no requested gamma: in the HLG test below it yields the gamma derived
        // from the peak, whereas 1.2 is used as given.
        targets.fSystemGamma = 100.0F;
        targets.dHDRMaxBrightness = 1000.0;
        targets.dHDRMinBrightness = 0.05;
        for (float& knee : targets.fPeakLuminances) knee = 50.0F;
        light = following([this](const Shown& s, int code) { return calibrated(s, code); }, 1000.0);
    }

    std::int32_t validate() { return Kest_VEDU_Validation(0, record.get(), patch, targets); }

    // Counts exact pairs, so a test can tell a value written once from one that was repeated or
    // left out.
    long writesOf(Write write) const { return std::count(monitor.writes.begin(), monitor.writes.end(), write); }

    _SCalibrationTargetInformation targets;
    stAPIColorPatchType patch;
    // Each validate() call of a test gets this same record, so a test that loops over cases hands
    // over one that has already been filled.
    std::unique_ptr<_SValidationResult> record = std::make_unique<_SValidationResult>();
    CalibratedPqCurves calibrated{1000.0, 0.05};
};

TEST_F(HdrValidation, APqPanelOnItsCurvesPassesEveryCheckAndKeepsThem) {
    ASSERT_EQ(validate(), 0);
    EXPECT_EQ(record->dResultGamma, 100.0) << "replaces the grey-ramp verdict";
    EXPECT_LT(record->dAverageDeltaEITP, 0.5);
    // White, the primaries, the 45 patches and the closing white with the
    // reference pattern, then 33 greys for each of the ten checks.
    ASSERT_EQ(shown.size(), 50U + 330U);
    EXPECT_TRUE(std::all_of(shown.begin(), shown.begin() + 50, [](const Shown& s) {
        return s.slot == Slot::Internal10Bit && s.kind == 2 && s.level == 400;
    }));
    // The two groups of checks follow each other, each 5 × 33 = 165 patterns long and in this
    // order of levels. For k = 2 the kind 1 greys start at 50 + 66 = 116 and the kind 2 greys at
    // 281, both at level 2000.
    const int levels[5] = {400, 1000, 2000, 4000, 10000};
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(shown[50 + 33 * k].kind, 1);
        EXPECT_EQ(shown[50 + 33 * k].level, levels[k]);
        EXPECT_EQ(shown[50 + 165 + 33 * k].kind, 2);
        EXPECT_EQ(shown[50 + 165 + 33 * k].level, levels[k]);
        // Index 32 is the last of the 33 greys, full white as an 8-bit code; index 16 below is the
        // middle grey.
        EXPECT_EQ(record->HDR_PQ_Clipping_Result[k].nInputCodeValue[32], 255);
        EXPECT_LT(record->HDR_PQ_Signal_Result[k].dDeltaITP[16], 1.0);
        EXPECT_NEAR(record->HDR_PQ_Clipping_Result[k].dTargetCurve[255], 1000.0, 1e-6) << "the peak at code 1023";
    }
    EXPECT_EQ(writesOf({0xEB, 7}), 1) << "SDR validation completed";
    EXPECT_EQ(writesOf({0xEB, 8}), 1) << "HDR validation started";
    EXPECT_EQ(monitor.writes.back(), (Write{0xEB, 9})) << "HDR validation completed";
}

TEST_F(HdrValidation, AnUncalibratedPanelFailsTheChecks) {
    // The panel ignores the MaxCLL and clips the standard PQ curve at its peak.
    light = [](const Shown& s, int code) {
        // The level in s is left out on purpose, so all five MaxCLL choices give the same light.
        // Code 1023 would be 10000 cd/m² on the PQ curve and is cut to 1000; a pattern from
        // another slot gives no light.
        const int curveCode = curveCodeOf8BitGrey(code);
        return s.slot == Slot::Internal10Bit ? std::min(10000.0 * pq(curveCode / 1023.0), 1000.0) : 0.0;
    };
    ASSERT_EQ(validate(), 0);
    EXPECT_EQ(record->dResultGamma, -1.0);
    EXPECT_GT(record->dAverageDeltaEITP, 3.0);
}

TEST_F(HdrValidation, APqMonitorWithoutMaxCllChoicesIsNotChecked) {
    for (const std::int32_t option : {1, 3}) {
        SCOPED_TRACE(option);
        // Both lists grow over the runs of a test. Without clearing, the second option would count
        // 100 patterns, and the log line of the first could satisfy its check.
        shown.clear();
        logLines.clear();
        setMonitorId(12);
        targets.eHDROption = option;
        ASSERT_EQ(validate(), 0);
        EXPECT_EQ(record->dResultGamma, -1.0) << "never a pass";
        EXPECT_EQ(record->dAverageDeltaEITP, 0.0);
        EXPECT_EQ(shown.size(), 50U) << "no curve check";
        EXPECT_EQ(shown.front().slot, Slot::Internal8Bit) << "the caller's pattern: no MaxCLL level to show";
        EXPECT_TRUE(logged("HDR curves not checked"));
    }
}

TEST_F(HdrValidation, HlgTargetCurveFollowsTheRequestedOrDerivedSystemGamma) {
    targets.eHDROption = 2;
    targets.dHDRMaxBrightness = 600.0;
    targets.dHDRMinBrightness = 0.0;
    // For 600 cd/m² this is 1.2 + 0.42 × (-0.2218), about 1.107, far enough from 1.2 for the two
    // cases to be told apart.
    const double derived = 1.2 + 0.42 * std::log10(600.0 / 1000.0);  // BT.2100, peaks of 400 to 2000 cd/m²
    const struct {
        float requested;
        double gamma;
    } cases[] = {{100.0F, derived}, {1.2F, 1.2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requested);
        targets.fSystemGamma = c.requested;
        ASSERT_EQ(validate(), 0);
        for (const int k : {32, 128, 200, 255}) {
            // The 256 curve points stand for every fourth 10-bit code, except that the last is
            // 1023 and not 1020, so that the curve ends at full signal. With black at 0 the
            // expected light is the peak times the scene light raised to the gamma.
            const int code = k == 255 ? 1023 : 4 * k;
            EXPECT_NEAR(record->HDR_HLG_Result.dTargetCurve[k], 600.0 * std::pow(hlgSceneLight(code / 1023.0), c.gamma),
                        1e-6 * 600.0)
                << "code " << code;
        }
        EXPECT_EQ(shown.back().kind, 3);
    }
}

TEST_F(HdrValidation, HlgOnTheInternal8BitPatternShowsTheQuarterCodes) {
    targets.eHDROption = 4;
    patch.nPatternRange = 1;  // kept: option 4 uses the caller's range
    ASSERT_EQ(validate(), 0);
    ASSERT_EQ(shown.size(), 50U + 33U);
    for (int i = 0; i < 33; ++i) {
        // The 33 points are spread evenly over 0 to 1023 and rounded to the nearest code: point 1
        // is 31.97, so 32, and point 16 is 511.5, so 512. The pattern shows a quarter of that, 8
        // and 128, while the record keeps the 10-bit code.
        const int code = static_cast<int>(std::floor(1023.0 * i / 32.0 + 0.5));
        EXPECT_EQ(shown[50 + i].slot, Slot::Internal8Bit);
        EXPECT_EQ(shown[50 + i].code[0], code / 4) << "point " << i;
        EXPECT_EQ(record->HDR_HLG_Result.nInputCodeValue[i], code);
    }
    EXPECT_EQ(writesOf({0xEB, 8}), 0) << "option 4 stays out of HDR validation";
    EXPECT_EQ(monitor.writes.back(), (Write{0xEB, 9}));
}

}  // namespace
