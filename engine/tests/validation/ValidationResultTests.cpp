/*
 * Checks how a finished working record and its targets become the summary handed to the caller:
 * deviations, readjustment flags, texts, copied numbers and the patch list. The fixture starts
 * with a record that meets its targets, each test disturbs a few values, and fill() converts them
 * into a new result. The last two tests cover the patch list and the clearing of the record
 * without going through fill().
 */
#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "results/ValidationResult.h"
#include "tintor/ValidationPatches.h"

namespace {

using namespace tintor;

class ValidationResultRecord : public ::testing::Test {
protected:
    // Brightness, colour temperature and gamma all start on target, so a flag that appears comes
    // from what the test changed.
    void SetUp() override {
        targets.dTargetBrightness = 100.0;
        targets.dTargetColorTemp = 6500.0;
        targets.dTargetGamma = 2.2;
        targets.eColorSpace = 1;
        record->dResultBrightness = 100.0;
        record->dResultColorTemp = 6500.0;
        record->dResultGamma = 2.2;
    }
    // Each call builds a new result so that nothing carries over between cases. The returned
    // reference dies with the next call, so take it again after every change.
    ValidationResultInfo& fill() {
        result = std::make_unique<ValidationResultInfo>();
        fillValidationResult(*result, *record, targets);
        return *result;
    }

    _SCalibrationTargetInformation targets;
    std::unique_ptr<_SValidationResult> record = std::make_unique<_SValidationResult>();
    std::unique_ptr<ValidationResultInfo> result;
};

TEST_F(ValidationResultRecord, BrightnessAndColourTemperatureAreFlaggedFromOnePercent) {
    const struct {
        const char* what;
        double targetBrightness;
        double resultBrightness;
        double resultColorTemp;
        bool brightnessFlag;
        bool colorTempFlag;
    } cases[] = {
        {"on target", 100.0, 100.0, 6500.0, false, false},
        {"exactly 1 % above", 100.0, 101.0, 6565.0, true, true},
        {"exactly 1 % below", 100.0, 99.0, 6435.0, true, true},
        {"0.99 %", 100.0, 100.99, 6564.35, false, false},
        {"a 1000 cd/m² target hides any deviation", 1000.0, 500.0, 6500.0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        targets.dTargetBrightness = c.targetBrightness;
        record->dResultBrightness = c.resultBrightness;
        record->dResultColorTemp = c.resultColorTemp;
        const ValidationResultInfo& r = fill();
        EXPECT_EQ(r.bBrghtReAdustmentNeeded, c.brightnessFlag) << r.fBrightnessDeviation;
        EXPECT_EQ(r.bClrTmpReAdustmentNeeded, c.colorTempFlag) << r.fColorTempDeviation;
        // Judged literally, 500 against 1000 would be 50 % off, yet this target value yields a
        // deviation of 0 and no flag.
        if (c.targetBrightness == 1000.0) {
            EXPECT_EQ(r.fBrightnessDeviation, 0.0F);
        }
        // The target is expected as a whole number, whereas the result keeps its fraction, as
        // 100.99 shows.
        EXPECT_EQ(r.fTargetBrightness, static_cast<int>(c.targetBrightness));
        EXPECT_EQ(r.fResultBrightness, static_cast<float>(c.resultBrightness));
    }
}

TEST_F(ValidationResultRecord, GammaIsJudgedByItsCurveOrByTwoPercent) {
    const struct {
        const char* what;
        double targetGamma;
        double resultGamma;
        std::int32_t hdrOption;
        bool flagged;
    } cases[] = {
        {"power law exactly 2.0 % off", 1.5625, 1.59375, 0, false},
        {"power law 2.01 % off", 1.5625, 1.5625 * 1.0201, 0, true},
        {"power law on target", 2.2, 2.2, 0, false},
        {"DICOM passed", 3.0, 30.0, 0, false},
        {"DICOM failed", 3.0, -1.0, 0, true},
        {"sRGB passed", 3.3, 33.0, 0, false},
        {"BT.1886 passed", 3.4, 34.0, 0, false},
        {"BT.1886 answered by another curve code", 3.4, 33.0, 0, true},
        {"HDR curves passed", 2.2, 100.0, 2, false},
        {"HDR run whatever the SDR rule says", 2.2, 2.2, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        targets.dTargetGamma = c.targetGamma;
        targets.eHDROption = c.hdrOption;
        record->dResultGamma = c.resultGamma;
        // The message is built only on failure, after fill() has replaced result, so it shows this
        // case's deviation.
        EXPECT_EQ(fill().bGammaReAdjustmentNeeded, c.flagged) << result->fGammaDeviation;
    }
    targets.dTargetGamma = 3.0;
    record->dResultGamma = 30.0;
    targets.eHDROption = 0;
    // (30 - 3) / 3 is 900 %, although the same values count as passed above; for curve targets the
    // flag does not follow this number.
    EXPECT_FLOAT_EQ(fill().fGammaDeviation, 900.0F) << "the curve code against its gamma value";
}

TEST_F(ValidationResultRecord, ATargetOfZeroGivesNoDataAndAFlagNotANumber) {
    targets.dTargetBrightness = 0.0;
    targets.dTargetColorTemp = 0.0;
    targets.dTargetGamma = 0.0;
    // Even a result equal to its zero target is flagged, since no percentage can be formed from
    // it; the deviation reads 0 rather than infinity or not a number.
    record->dResultBrightness = 0.0;
    const ValidationResultInfo& r = fill();
    EXPECT_EQ(r.fBrightnessDeviation, 0.0F);
    EXPECT_TRUE(r.bBrghtReAdustmentNeeded);
    EXPECT_EQ(r.fColorTempDeviation, 0.0F);
    EXPECT_TRUE(r.bClrTmpReAdustmentNeeded);
    EXPECT_EQ(r.fGammaDeviation, 0.0F);
    EXPECT_TRUE(r.bGammaReAdjustmentNeeded);
}

TEST_F(ValidationResultRecord, ColourSpaceTextsReadSrgbWhateverTheTargetSpace) {
    for (const std::int32_t colorSpace : {1, 2, 3, 4, 5, 10}) {
        SCOPED_TRACE(colorSpace);
        targets.eColorSpace = colorSpace;
        const ValidationResultInfo& r = fill();
        EXPECT_STREQ(r.ucarrTargetColorSpace, "sRGB");
        EXPECT_STREQ(r.ucarrResultColorSpace, "sRGB");
    }
}

TEST_F(ValidationResultRecord, SummaryCopiesTheWorkingRecord) {
    // The delta E values differ from one another, so a mixed-up field shows, and all are exact in
    // binary, so they survive the conversion to float unchanged.
    record->dAvgDeltaE94 = 1.25;
    record->dMaxDeltaE94 = 3.5;
    record->dAvgDeltaE2000 = 0.75;
    record->dMaxDeltaE2000 = 2.5;
    record->dPatchDeltaE94[20] = 0.5;
    record->dPatchDeltaE2000[20] = 0.25;
    record->stGreenDiff.dDeltaE2000 = 1.5;
    record->stWhiteResult.x = 0.3127;
    record->stBlueResult.y = 0.06;
    // Slot 17 is filled as well, on purpose: the summary must clear its step target and its flag,
    // not merely copy a record that was empty there.
    for (int i = 0; i < 18; ++i) {
        record->d_DICOM_HTML_JND_Target[i] = i + 1.0;
        record->d_DICOM_HTML_K_Delta_Target[i] = i + 1.0;
        record->b_DICOM_HTML_K_Delta_Result[i] = true;
    }
    record->HDR_HLG_Result.dDeltaITP[32] = 4.0;
    const ValidationResultInfo& r = fill();
    // Both fDeltaE and fAvgDeltaE take the average ΔE94.
    EXPECT_EQ(r.fDeltaE, 1.25F);
    EXPECT_EQ(r.fAvgDeltaE, 1.25F);
    EXPECT_EQ(r.fMaxDeltaE, 3.5F);
    EXPECT_EQ(r.fAvgDeltaE2000, 0.75F);
    EXPECT_EQ(r.fMaxDeltaE2000, 2.5F);
    EXPECT_EQ(r.fWPDeltaE, 0.5F) << "full white is list entry 20";
    EXPECT_EQ(r.fWPDeltaE2000, 0.25F);
    EXPECT_EQ(r.fPrimariedGreendE2000, 1.5F);
    EXPECT_EQ(r.fWhitePointX, 0.3127F);
    EXPECT_EQ(r.stPrimaries.BlueY3, 0.06);
    // The JND table keeps slot 17, since it has a value per level; only the tables of steps
    // between levels lose it.
    EXPECT_EQ(r.d_DICOM_HTML_JND_Target[17], 18.0);
    EXPECT_EQ(r.d_DICOM_HTML_K_Delta_Target[16], 17.0);
    EXPECT_EQ(r.d_DICOM_HTML_K_Delta_Target[17], 0.0) << "entry 17 has no interval";
    EXPECT_FALSE(r.b_DICOM_HTML_K_Delta_Result[17]);
    EXPECT_EQ(r.HDR_HLG_Result.dDeltaITP[32], 4.0);
    EXPECT_EQ(r.d_HDR_Max_Brightness, 0.0);
}

TEST_F(ValidationResultRecord, PatchEntriesBeyondTheListMeasuredAreCleared) {
    // Fills the record for all 141 entries, so anything copied past the 45 basic patches would
    // show up as 2.0.
    for (int i = 0; i < 141; ++i) record->dPatchDeltaE2000[i] = 2.0;
    record->dPatchL[21] = 12.5;
    ValidationResultInfo delivered;
    fillValidationPatches(delivered, kIsoValidationPatches, *record);
    // The last ISO entry is in place, so there is old data for the shorter list to clear.
    EXPECT_EQ(delivered.stValidationColorPatchesInfo[140].iBlue, 191);
    // Delivered into the same result again: entries 0 to 44 are overwritten and 45 to 140 must go
    // back to zero.
    fillValidationPatches(delivered, kBasicValidationPatches, *record);
    const RGBValue& entry21 = delivered.stValidationColorPatchesInfo[21];
    EXPECT_EQ(std::make_tuple(entry21.iRed, entry21.iGreen, entry21.iBlue), std::make_tuple(0, 0, 127));
    EXPECT_EQ(entry21.flValue, 12.5F);
    EXPECT_EQ(entry21.fdE2000, 2.0F);
    for (int i = 45; i < 141; ++i) {
        const RGBValue& stale = delivered.stValidationColorPatchesInfo[i];
        EXPECT_EQ(std::make_tuple(stale.iRed, stale.iGreen, stale.iBlue, stale.fdE2000), std::make_tuple(0, 0, 0, 0.0F))
            << "entry " << i;
    }
}

TEST_F(ValidationResultRecord, InitClearsTheResultsOfAnEarlierRun) {
    record->dAvgDeltaE2000 = 5.0;
    record->dGray_Y[20] = 250.0;
    record->stRedResult.x = 0.64;
    // Entry 140 is the last one the ISO list uses, so clearing only the basic 45 would not be
    // enough.
    record->dPatchDeltaE94[140] = 3.0;
    InitValidationResult(record.get());
    EXPECT_EQ(record->dAvgDeltaE2000, 0.0);
    EXPECT_EQ(record->dResultBrightness, 0.0);
    EXPECT_EQ(record->dGray_Y[20], 0.0);
    EXPECT_EQ(record->stRedResult.x, 0.0);
    EXPECT_EQ(record->dPatchDeltaE94[140], 0.0);
    // A null record has to be accepted; returning normally is the whole check.
    InitValidationResult(nullptr);
}

}  // namespace
