/*
 * Tests the check that shows 33 greys, reads each one and judges the mean ΔE ITP against a limit
 * of 3. The fixture pairs a straight-line target curve with a simulated panel that follows it, so
 * a correct check passes until a test bends the light, cuts the readings short or passes bad
 * arguments. Results come back through the validation record, and the patches come back through
 * the list the panel keeps. That list grows across checks, so tests that run several checks and
 * index into it clear it in between.
 */
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "HdrPanel.h"
#include "results/HdrCurveCheck.h"

namespace {

using namespace tintor;

// One curve check on a synthetic target curve whose luminance at code c is
// c cd/m² (normalised c / 1023), judged against a D65 white of 1023 cd/m².
class HdrCurveCheck : public HdrPanelTest {
protected:
    // A white equal to the top curve code makes the target luminance in cd/m² the same number as
    // the code, so an expected brightness reveals which code was read.
    static constexpr double kWhite = 1023.0;

    void SetUp() override {
        HdrPanelTest::SetUp();
        for (int c = 0; c < kHdrCurveCodes; ++c) {
            curves->stPQCurve[c] = {c / 1023.0, c / 1023.0, static_cast<double>(c)};
            curves->stHLGCurve[c].dNormalized[0] = c / 1023.0;
            curves->stHLGCurve[c].dLight[0] = c;
        }
        target.stDataSet = {kWhite, 6500.0, 2.2};
        target.stWhite = {0.9505 * kWhite, kWhite, 1.089 * kWhite, 0.3127, 0.329};
        target.stRed = {0, 0, 0, 0.64, 0.33};
        target.stGreen = {0, 0, 0, 0.30, 0.60};
        target.stBlue = {0, 0, 0, 0.15, 0.06};
        // The panel is matched to 8-bit greys only, so a pass or fail verdict means something just
        // for checks that show those.
        light = following([](const Shown&, int code) { return code / 1023.0; }, kWhite);
    }

    // Passes true for the drawing flag, which sends host patches to the ordinary slot. The
    // settings in `patch` and the record in `out` carry over between calls within one test.
    bool check(std::int32_t mode = kHdrCheckPqSignal) {
        return validateCurrentHDRCurve(true, curves.get(), mode, patch, out.get(), {}, target);
    }
    std::vector<int> shownGreys() const {
        std::vector<int> greys;
        for (const Shown& s : shown) greys.push_back(s.code[0]);
        return greys;
    }

    // Allocated by the member initialisers, so the records exist before SetUp fills the curves.
    // GoogleTest builds a new fixture for each test, so nothing carries over between tests.
    std::unique_ptr<sHDRData> curves = std::make_unique<sHDRData>();
    std::unique_ptr<sHDRValidation> out = std::make_unique<sHDRValidation>();
    stAPIColorPatchType patch;
    _SMCClrInform target;
};

// Halves go up: point 16 of the 10-bit scale is 511.5 and becomes 512, and on the 16-bit scale
// 32767.5 becomes 32768.
int roundHalfUp(double value) { return static_cast<int>(std::floor(value + 0.5)); }

TEST_F(HdrCurveCheck, EachBitFormatShowsItsGreysAndReadsTheCurveAtTheirCodes) {
    // Three scales can differ for one point: the curve code, the grey recorded and the grey drawn.
    // In 8-bit steps the last point would be 1024 and 256, so it is held at 1023 and 255. For HLG
    // as 8-bit codes the recorded value stays 10-bit while the drawn one is divided by 4, so 512
    // is drawn as 128. An unknown range still shows 33 patches, all at code 0.
    const struct {
        const char* what;
        std::int32_t range;
        std::int32_t mode;
        std::function<int(int)> curveCode;
        std::function<int(int)> grey;   // nInputCodeValue
        std::function<int(int)> shown;  // the grey drawn
    } cases[] = {
        {"8-bit steps", 0, kHdrCheckPqSignal, [](int i) { return i == 32 ? 1023 : 32 * i; },
         [](int i) { return i == 32 ? 255 : 8 * i; }, [](int i) { return i == 32 ? 255 : 8 * i; }},
        {"10-bit codes", 1, kHdrCheckPqClipping, [](int i) { return roundHalfUp(1023.0 * i / 32.0); },
         [](int i) { return roundHalfUp(1023.0 * i / 32.0); }, [](int i) { return roundHalfUp(1023.0 * i / 32.0); }},
        {"16-bit codes", 2, kHdrCheckHlg, [](int i) { return roundHalfUp(1023.0 * i / 32.0); },
         [](int i) { return roundHalfUp(65535.0 * i / 32.0); }, [](int i) { return roundHalfUp(65535.0 * i / 32.0); }},
        {"HLG as 8-bit codes", 1, kHdrCheckHlg8Bit, [](int i) { return roundHalfUp(1023.0 * i / 32.0); },
         [](int i) { return roundHalfUp(1023.0 * i / 32.0); },
         [](int i) { return roundHalfUp(1023.0 * i / 32.0) / 4; }},
        {"an unknown range", 7, kHdrCheckPqSignal, [](int) { return 0; }, [](int) { return 0; },
         [](int) { return 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        shown.clear();
        patch.nPatternRange = c.range;
        // The verdict is ignored here, as the panel does not follow the 10-bit and 16-bit greys.
        check(c.mode);
        ASSERT_EQ(shown.size(), 33U);
        for (int i = 0; i < 33; ++i) {
            EXPECT_EQ(shown[i].code[0], c.shown(i)) << "point " << i;
            EXPECT_EQ(out->nInputCodeValue[i], c.grey(i)) << "point " << i;
            EXPECT_EQ(out->dTargetBrightness[i], c.curveCode(i)) << "the curve is read at this code, point " << i;
        }
    }
    EXPECT_EQ(out->dTargetCurve[1], 4.0) << "the 256-point curve holds code 4k";
    // The last entry breaks the 4k pattern: 4 * 255 would be 1020, but it holds the top code.
    EXPECT_EQ(out->dTargetCurve[255], 1023.0);
}

TEST_F(HdrCurveCheck, APanelOnTheCurvePassesAndItsErrorsAreMeasuredInDeltaEITP) {
    // Every grey lies `offset` ΔE ITP above its target; for a neutral grey
    // ΔE ITP = 720·|ΔI| with I the PQ signal of Y / 10000 (BT.2124, ST 2084).
    const struct {
        // 2.95 and 3.05 sit close on either side of the limit, leaving room for small numerical
        // differences in the mean.
        double offset;
        bool passes;
    } cases[] = {{0.0, true}, {1.0, true}, {2.95, true}, {3.05, false}, {8.0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        const Light onCurve = light;
        light = [onCurve, &c](const Shown& s, int code) { return offsetByDeltaEITP(onCurve(s, code), c.offset); };
        EXPECT_EQ(check(), c.passes);
        // The original light is put back so that the offsets of successive cases do not add up.
        light = onCurve;
        EXPECT_NEAR(calculateAvgdEITP(false, out->dDeltaITP), c.offset, 0.02);
        EXPECT_NEAR(out->dDeltaITP[20], c.offset, 0.02);
        EXPECT_NEAR(out->dMeasuredBrightness[32], offsetByDeltaEITP(kWhite, c.offset), 1e-6);
    }
}

// Tested on the limit function directly, because a simulated panel cannot hit exactly 3.0. NaN
// must fail, so the comparison has to ask whether the mean is within the limit, not whether it
// exceeds it.
TEST_F(HdrCurveCheck, TheMeanLimitOf3IsItselfAPass) {
    EXPECT_TRUE(hdrCurveMeanPasses(3.0));
    EXPECT_FALSE(hdrCurveMeanPasses(std::nextafter(3.0, 4.0)));
    EXPECT_FALSE(hdrCurveMeanPasses(std::numeric_limits<double>::quiet_NaN()));
}

// The mean covers the 32 points after black, so an error of 100 at one of them gives 100 / 32 =
// 3.125, just over the limit.
TEST_F(HdrCurveCheck, BlackDoesNotCountInTheMean) {
    // A large error at one point: at black it is left out, anywhere else it fails the curve.
    const struct {
        int point;
        bool passes;
    } cases[] = {{0, true}, {1, false}, {16, false}, {31, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point);
        const Light onCurve = light;
        const int grey = 8 * c.point;
        // Point i is shown as grey 8i, so for the points used here this matches exactly one patch
        // of the check.
        light = [onCurve, grey](const Shown& s, int code) {
            const double luminance = onCurve(s, code);
            return code == grey ? offsetByDeltaEITP(luminance, 100.0) : luminance;
        };
        EXPECT_EQ(check(), c.passes);
        light = onCurve;
        EXPECT_NEAR(out->dDeltaITP[c.point], 100.0, 0.5);
    }
}

// The points read before the stop are all on the curve and average to about 0, so the verdict has
// to come from the interruption and not from the mean.
TEST_F(HdrCurveCheck, ACheckThatStopsPartWayFailsTheCurve) {
    const struct {
        const char* what;
        int readings;  // readings before the instrument fails; -1 never
        int patterns;  // patterns shown before the monitor refuses them; -1 never
        int pointsRead;
    } cases[] = {
        {"a reading rejected at point 10", 10, -1, 10},
        {"a patch the monitor refuses at point 5", -1, 5, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        readingsLeft = c.readings;
        patternsLeft = c.patterns;
        // With this mode the check uses the monitor's internal patterns, the only ones that
        // patternsLeft can refuse.
        patch.nPatchMode = 3;
        EXPECT_FALSE(check()) << "the points read alone would pass";
        EXPECT_NEAR(calculateAvgdEITP(false, out->dDeltaITP), 0.0, 0.05);
        EXPECT_EQ(out->nInputCodeValue[c.pointsRead - 1], 8 * (c.pointsRead - 1));
        // The second case stops at point 5, which the first case had filled in the same record, so
        // this also shows that a new check clears old results.
        EXPECT_EQ(out->dMeasuredBrightness[c.pointsRead], 0.0) << "nothing is kept of the failed point";
        EXPECT_EQ(out->nInputCodeValue[32], 0);
    }
}

// The arguments must be rejected before the first patch, for a missing curve record, a missing
// output record and mode values on both sides of the known ones.
TEST_F(HdrCurveCheck, ANullRecordOrAnUnknownModeFailsWithoutShowingAnything) {
    EXPECT_FALSE(validateCurrentHDRCurve(true, nullptr, kHdrCheckPqSignal, patch, out.get(), {}, target));
    EXPECT_FALSE(validateCurrentHDRCurve(true, curves.get(), kHdrCheckPqSignal, patch, nullptr, {}, target));
    EXPECT_FALSE(check(4));
    EXPECT_FALSE(check(-1));
    EXPECT_TRUE(shown.empty());
}

TEST_F(HdrCurveCheck, TheCalibrationAndValidationSlotsFollowTheDrawingFlag) {
    // Called directly because check() fixes the flag to true.
    validateCurrentHDRCurve(false, curves.get(), kHdrCheckPqSignal, patch, out.get(), {}, target);
    ASSERT_EQ(shown.size(), 33U);
    EXPECT_EQ(shown.front().slot, Slot::Validation);
    shown.clear();
    check();
    EXPECT_EQ(shown.front().slot, Slot::Host);
}

// The values 1 to 32 sum to 528, giving a mean of 16.5. The million in entry 0 would swamp that if
// it were counted. A null array yields 0.0.
TEST(HdrCheckMean, LeavesOutEntryZeroAndIgnoresItsFlag) {
    double values[33];
    values[0] = 1.0e6;
    for (int i = 1; i < 33; ++i) values[i] = i;
    EXPECT_DOUBLE_EQ(calculateAvgdEITP(false, values), 528.0 / 32.0);
    EXPECT_DOUBLE_EQ(calculateAvgdEITP(true, values), 528.0 / 32.0);
    EXPECT_EQ(calculateAvgdEITP(true, nullptr), 0.0);
}

}  // namespace
