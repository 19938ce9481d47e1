/*
 * Runs whole validations against a scripted panel and checks the return code, the patches shown
 * and the numbers left in the record. A test changes the targets, the panel's emission or the
 * point where readings fail, then calls the engine. The engine draws through the callback table,
 * which logs each patch, and the instrument callback answers for the patch logged last. Those logs
 * grow until cleared and the reading counters are static, so loops over cases reset what they
 * check before each run.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "ValidationDisplay.h"
#include "results/ValidationAlgorithm.h"
#include "tintor/ValidationPatches.h"

namespace {

using namespace tintor;
using Code = std::array<int, 3>;

class ValidationAlgorithm : public ValidationDisplayTest {
protected:
    // Uses the fixture's one record and one set of targets, so a later case in a loop starts from
    // whatever the case before left there unless the test sets it again.
    std::int32_t validate(std::int32_t mode = 0) { return Kest_VEDU_Validation(mode, record.get(), patch, targets); }

    // White, the three primaries, the list, the closing white.
    static std::vector<Code> expectedPatches(std::span<const ValidationPatchCode> list) {
        // Five patches surround the list, so the basic list of 45 gives 50. DICOM targets add
        // their levels before the closing white, which this does not cover.
        std::vector<Code> patches = {{255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
        for (const auto& code : list) patches.push_back({code.iRed, code.iGreen, code.iBlue});
        patches.push_back({255, 255, 255});
        return patches;
    }
};

// The fixture's default targets describe the default panel, so whatever deviation remains comes
// from the calculation itself.
TEST_F(ValidationAlgorithm, APanelThatShowsItsTargetsValidatesClean) {
    ASSERT_EQ(validate(), 0);
    EXPECT_EQ(monitor.validationPatches, expectedPatches(kBasicValidationPatches));
    EXPECT_LT(record->dAvgDeltaE2000, 0.05);
    EXPECT_LT(record->dMaxDeltaE2000, 0.1);
    EXPECT_NEAR(record->dResultGamma, 2.2, 1e-4);
    EXPECT_DOUBLE_EQ(record->dResultBrightness, kWhiteLuminance);
    EXPECT_NEAR(record->dResultColorTemp, 6504.0, 2.0);  // McCamy's estimate of D65
    EXPECT_NEAR(record->stWhiteResult.x, 0.3127, 2e-4);
    EXPECT_NEAR(record->stRedResult.x, 0.64, 1e-3);
    EXPECT_LT(record->stBlueDiff.dDeltaE2000, 0.1);
    EXPECT_NEAR(record->dPatchL[20], 100.0, 0.05) << "full white is the L* reference";
    // Entry 10 of the grey ramp is code 127, so the panel gives 250 * (127 / 255)^2.2, about 53.9
    // cd/m².
    EXPECT_NEAR(record->dGray_Y[10], kWhiteLuminance * std::pow(127.0 / 255.0, 2.2), 1e-9);
}

TEST_F(ValidationAlgorithm, ModeOneMeasuresTheIsoListAndEveryOtherModeTheBasicList) {
    const struct {
        std::int32_t mode;
        std::size_t listLength;
    } cases[] = {{0, 45}, {1, 141}, {2, 45}, {-1, 45}, {7, 45}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // The log would otherwise still hold the previous mode's patches and the count below would
        // add up over the cases.
        monitor.validationPatches.clear();
        ASSERT_EQ(validate(c.mode), 0);
        // The list plus opening white, three primaries and closing white: 45 + 5 = 50 patches for
        // the basic list, 141 + 5 = 146 for the ISO list.
        EXPECT_EQ(monitor.validationPatches.size(), c.listLength + 5);
        EXPECT_EQ(validationPatchList(c.mode).size(), c.listLength);
    }
}

TEST_F(ValidationAlgorithm, TargetPrimariesFollowTheColourSpaceOrTheMeasuredPanel) {
    // The panel has BT.709 primaries; the green target tells which table row was used.
    const struct {
        std::int32_t colorSpace;
        ClrSpaceTraiangleCoords custom;
        bool greenOnTarget;
    } cases[] = {
        {1, {}, true},    // sRGB
        {7, {}, true},    // BT.709
        {2, {}, false},   // Adobe RGB
        {8, {}, false},   // BT.2020
        {4, {}, true},    // native: the measured primaries
        {3, {}, true},    // custom primaries all 0: measured
        {3, {0.708, 0.292, 0.17, 0.797, 0.131, 0.046}, false},
        {42, {}, true},   // unknown id: measured
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colorSpace);
        targets.eColorSpace = c.colorSpace;
        targets.stPrimaries = c.custom;
        ASSERT_EQ(validate(), 0);
        // A target taken from the measured panel matches itself, so native, empty custom primaries
        // and unknown ids all land below 0.1 just as sRGB does.
        EXPECT_EQ(record->stGreenDiff.dDeltaE2000 < 0.1, c.greenOnTarget) << record->stGreenDiff.dDeltaE2000;
    }
}

TEST_F(ValidationAlgorithm, AFailedOrUnusableReadingFailsTheValidation) {
    // Readings: 0 white, 1..3 primaries, 4..48 the list; DICOM levels after the list.
    const struct {
        const char* what;
        int failingReading;
        bool notANumber;
        double targetGamma;
        std::int32_t expected;
    } cases[] = {
        {"white", 0, false, 2.2, kValidationReadingFailed},
        {"green", 2, false, 2.2, kValidationReadingFailed},
        {"a list patch", 14, false, 2.2, kValidationReadingFailed},
        {"a list patch that reads as not a number", 30, true, 2.2, kValidationReadingFailed},
        {"a DICOM level", 49, false, 3.0, kValidationDicomReadingFailed},
    };
    // Without a luminance range the DICOM row would be refused as an unusable target before its
    // first reading.
    targets.dDICOMMaxBrightness = kWhiteLuminance;
    targets.dDICOMMinBrightness = 0.5;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        targets.dTargetGamma = c.targetGamma;
        // The position of the not-a-number reading is compared with this static counter, so it has
        // to start at 0 for each case.
        readingsTaken() = 0;
        // A count of n lets readings 0 to n - 1 succeed and fails number n; -1 turns the failure
        // off. The two kinds of failure are thus never armed together.
        measurementsLeftBeforeFailure() = c.notANumber ? -1 : c.failingReading;
        nanReadingAt() = c.notANumber ? c.failingReading : -1;
        EXPECT_EQ(validate(), c.expected);
    }
}

TEST_F(ValidationAlgorithm, AMonitorThatStopsAnsweringFailsExceptOnScalersNotChecked) {
    const struct {
        std::int32_t scaler;
        std::int32_t expected;
    } cases[] = {{kScalerMStar, kValidationMonitorSilent}, {kScalerSTM, kValidationMonitorSilent},
                 {kScalerQuarnet, 0}, {kScalerRealtek, 0}, {kScalerMStar21, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scaler);
        // Set directly on the engine's interface record, which is what the check goes by here,
        // instead of detecting a new monitor.
        m_stMonitorInterface.nScalerType = c.scaler;
        monitor.failingReads = 1000;
        monitor.validationPatches.clear();
        EXPECT_EQ(validate(), c.expected);
        if (c.expected != 0) {
            // White and the three primaries pass unchecked; the silence is noticed after list
            // entry 0, which makes 4 + 1 patches.
            EXPECT_EQ(monitor.validationPatches.size(), 5U) << "stops after the first list patch";
        }
    }
}

TEST_F(ValidationAlgorithm, TargetsWithoutTargetColoursFailBeforeThePanelIsMeasured) {
    const struct {
        const char* what;
        double gamma;
        double colorTemperature;
        std::int32_t hdrOption;
    } cases[] = {
        {"DICOM without a luminance range", 3.0, 6500.0, 0},
        {"BT.1886 without a luminance range", 3.4, 6500.0, 0},
        {"a white off the daylight locus", 2.2, 3000.0, 0},
    };
    for (const auto& c : cases) {
        // Each row spoils one target only: the first two keep 6500 K and lack a luminance range,
        // the third returns to gamma 2.2 and asks for 3000 K, below the 4000 K where the CIE
        // daylight locus begins.
        SCOPED_TRACE(c.what);
        targets.dTargetGamma = c.gamma;
        targets.dTargetColorTemp = c.colorTemperature;
        targets.eHDROption = c.hdrOption;
        monitor.validationPatches.clear();
        EXPECT_EQ(validate(), kValidationTargetsUnusable);
        // An empty log is what separates this early refusal from the one for an unknown HDR
        // option, which returns the same code.
        EXPECT_TRUE(monitor.validationPatches.empty());
    }
}

TEST_F(ValidationAlgorithm, AnHdrOptionOutsideTheKnownOnesFailsAfterThePatchStatistics) {
    targets.eHDROption = 7;
    EXPECT_EQ(validate(), kValidationTargetsUnusable);
    // All 50 patches were shown, so the option is judged only after the measurements, although the
    // code equals that of targets refused at the start.
    EXPECT_EQ(monitor.validationPatches.size(), 45U + 5U);
    EXPECT_GT(record->dMaxDeltaE2000, 0.0) << "the statistics were computed";
}

TEST_F(ValidationAlgorithm, AFullWhiteTargetOf1000TakesTheMeasuredWhite) {
    // Taken literally, 1000 would put the panel's 250 cd/m² white near L* 57 instead of 100, and
    // the average below could not stay under 0.05.
    targets.dTargetBrightness = 1000.0;
    ASSERT_EQ(validate(), 0);
    EXPECT_LT(record->dAvgDeltaE2000, 0.05) << "judged against the white as measured";
}

TEST_F(ValidationAlgorithm, DicomTargetMeasuresEighteenLevelsAndFillsItsTables) {
    // The default 2.2 panel does not follow the GSDF, so this one replaces it; SetUp puts the
    // default back for the next test.
    emission() = &gsdfPanel;
    targets.dTargetGamma = 3.0;
    targets.dDICOMMaxBrightness = 250.0;
    targets.dDICOMMinBrightness = 0.5;
    ASSERT_EQ(validate(), 0);
    // Skips white, the primaries and the 45 list patches and drops the closing white, which leaves
    // the DICOM levels alone.
    std::vector<Code> dicomLevels(monitor.validationPatches.begin() + 4 + 45, monitor.validationPatches.end() - 1);
    ASSERT_EQ(dicomLevels.size(), 18U);
    for (std::size_t i = 0; i < 18; ++i) {
        const int grey = kDicomValidationGreys[i];
        EXPECT_EQ(dicomLevels[i], (Code{grey, grey, grey}));
    }
    // A curve target reports a code in place of a gamma: 30 here for a passed DICOM curve.
    EXPECT_EQ(record->dResultGamma, 30.0);
    // Eighteen levels have seventeen steps between them, so slot 17 carries no step and is
    // expected to stay false and 0, while the luminance table uses all eighteen.
    for (int i = 0; i < 17; ++i) {
        EXPECT_TRUE(record->b_DICOM_HTML_K_Delta_Result[i]) << i;
        EXPECT_NEAR(record->d_DICOM_HTML_K_Delta_Measured[i], record->d_DICOM_HTML_K_Delta_Target[i],
                    0.02 * record->d_DICOM_HTML_K_Delta_Target[i]);
    }
    EXPECT_FALSE(record->b_DICOM_HTML_K_Delta_Result[17]);
    EXPECT_EQ(record->d_DICOM_HTML_K_Delta_Target[17], 0.0);
    EXPECT_NEAR(record->d_DICOM_HTML_Lumi_Measured[17], 250.0, 0.1);
}

TEST_F(ValidationAlgorithm, ToneCurveTargetsPassOnTheirOwnCurveOnly) {
    // The panel's pure 2.2 response is within 3 ΔE94 of sRGB on average, not of a dark BT.1886.
    const struct {
        double gamma;
        double black;
        double expected;
    } cases[] = {{3.3, 0.0, 33.0}, {3.4, 0.0, 34.0}, {3.4, 20.0, -1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gamma);
        targets.dTargetGamma = c.gamma;
        targets.dHDRMaxBrightness = kWhiteLuminance;
        targets.dHDRMinBrightness = c.black;
        ASSERT_EQ(validate(), 0);
        EXPECT_EQ(record->dResultGamma, c.expected);
    }
}

using ValidationPatchSets = ValidationDisplayTest;

// The instrument still reads the validation slot, which is empty during the low grey set, so those
// readings are all black. Only the patches and the return codes are checked here.
TEST_F(ValidationPatchSets, TheLowGreyAndFullGridSetsMeasureEveryPatchAndFailOnAFailedReading) {
    stColorSpace srgb;
    srgb.iColorSpace = 1;
    EXPECT_EQ(Kest_VEDU_Validation_LowGrayColors(patch, 6500.0, 2.2, 250.0, 0.0, 0.0F, srgb), 0);
    // Greys 0 to 54 in steps of one, drawn through the host patch slot and not the validation
    // slot.
    ASSERT_EQ(monitor.hostPatches.size(), 55U);
    EXPECT_EQ(monitor.hostPatches[54], (std::array<int, 3>{54, 54, 54}));

    EXPECT_EQ(Kest_VEDU_Validation_full3DLUT(patch, 6500.0, 2.2, 250.0, 0.0F, srgb), 0);
    // Seventeen levels per channel make 4913 patches with blue changing fastest. The log was not
    // cleared, so the exact count also shows that the low grey set drew nothing here.
    ASSERT_EQ(monitor.validationPatches.size(), 17U * 17U * 17U);
    EXPECT_EQ(monitor.validationPatches[1], (std::array<int, 3>{0, 0, 16}));
    EXPECT_EQ(monitor.validationPatches.back(), (std::array<int, 3>{255, 255, 255}));

    measurementsLeftBeforeFailure() = 10;
    EXPECT_EQ(Kest_VEDU_Validation_LowGrayColors(patch, 6500.0, 2.2, 250.0, 0.0, 0.0F, srgb),
              kValidationSetReadingFailed);
    // The failed run used the counter down to 0, where every reading fails at once; setting it
    // again lets ten readings pass before this set fails too.
    measurementsLeftBeforeFailure() = 10;
    EXPECT_EQ(Kest_VEDU_Validation_full3DLUT(patch, 6500.0, 2.2, 250.0, 0.0F, srgb), kValidationSetReadingFailed);
}

}  // namespace

namespace {

// A panel whose white follows its gain registers (50 each at the start) and is
// too warm for 6500 K at the start: blue gives 85 % of its sRGB share.
class ValidationWhiteCorrection : public ValidationDisplayTest {
protected:
    void SetUp() override {
        // The base SetUp installs the default emission, so it must run before the override below.
        ValidationDisplayTest::SetUp();
        for (const std::int32_t gain : {0x16, 0x18, 0x1A}) monitor.registers[gain] = 50;
        // The function sits in a static and refers to this fixture; the base SetUp of the next
        // test replaces it before any reading.
        emission() = [this](int red, int green, int blue) {
            // Light scales linearly with the gain: full code at gain 50 gives 1.0, at gain 40 it
            // gives 0.8. Blue starts at 0.85 and would need a gain near 59 to balance red and
            // green at 50.
            const auto drive = [this](int code, std::int32_t gain, double share) {
                return std::pow(code / 255.0, 2.2) * monitor.registers[gain] / 50.0 * share;
            };
            const double drives[3] = {drive(red, 0x16, 1.0), drive(green, 0x18, 1.0), drive(blue, 0x1A, 0.85)};
            std::array<double, 3> xyz{};
            for (int channel = 0; channel < 3; ++channel) {
                for (int k = 0; k < 3; ++k) xyz[k] += kWhiteLuminance * panelPrimaries()[channel][k] * drives[channel];
            }
            return xyz;
        };
    }
};

// Only scalers 6, 20 and 21 with one of the listed extended ids search a
// white that misses 6500, 5000 or 9300 K again, then read white once more;
// the validation goes on with that white.
TEST_F(ValidationWhiteCorrection, SearchesTheWhiteAgainOnlyOnTheListedMonitors) {
    const struct {
        const char* what;
        std::int32_t scaler;
        bool hasExtendedId;
        std::uint16_t extendedId;
        double targetTemperature;
        bool corrects;
    } cases[] = {
        {"scaler 6, extended id 53", kScalerQuarnet, true, 53, 6500.0, true},
        {"scaler 21, extended id 89", kScalerMStar21, true, 89, 6500.0, true},
        {"scaler 20, extended id 12", kScalerMStar20, true, 12, 6500.0, true},
        {"scaler 5", kScalerMStar, true, 53, 6500.0, false},
        {"no extended id", kScalerQuarnet, false, 53, 6500.0, false},
        {"an unlisted extended id", kScalerQuarnet, true, 24, 6500.0, false},
        {"a target temperature without correction", kScalerQuarnet, true, 53, 7500.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A successful search leaves changed gains behind, so each case has to make the panel warm
        // again.
        for (const std::int32_t gain : {0x16, 0x18, 0x1A}) monitor.registers[gain] = 50;
        monitor.hostPatches.clear();
        monitor.validationPatches.clear();
        detectScaler(c.scaler);
        // Bit 15 of register 0xEF announces an extended id and register 0xA1 holds it. The row
        // without one still stores 53 there, which shows that the bit decides.
        monitor.registers[0xEF] = static_cast<std::uint16_t>((c.hasExtendedId ? 0x8000 : 0) | (40 << 8));
        monitor.registers[0xA1] = c.extendedId;
        targets.dTargetColorTemp = c.targetTemperature;
        *record = _SValidationResult{};
        ASSERT_EQ(Kest_VEDU_Validation(0, record.get(), patch, targets), 0);
        const double uncorrected = 6000.0;  // the warm panel's white (about 5900 K) stays below it
        EXPECT_EQ(!monitor.hostPatches.empty(), c.corrects) << "the search shows its own patches";
        // The search draws on the host slot; only the repeated white reading adds to this log,
        // making 51 patches instead of 50.
        EXPECT_EQ(monitor.validationPatches.size(), 45U + 5U + (c.corrects ? 1U : 0U));
        if (c.corrects) {
            EXPECT_NEAR(record->dResultColorTemp, c.targetTemperature, 100.0) << "the white read after the search";
        } else {
            EXPECT_LT(record->dResultColorTemp, uncorrected);
        }
        // These globals must be clear after every run, whether or not a search took place.
        EXPECT_FALSE(g_bCheckMaxBrightness || g_bCheckMinBrightness || g_bSteadyBrightness);
    }
}

}  // namespace
