/*
 * Checks how the source and target tone mapping tables of an sHDRData record are built for
 * clipping mode and for HDR signal mode, and how they are converted to a target bit format. The
 * luminance limits and the PQ curve go into the record first, because the builders work from both.
 * Point k of the source table pairs with point k of the target table, and source codes must not
 * fall from one point to the next. Failure cases return kToneCurveFailed.
 */
#include <memory>

#include <gtest/gtest.h>

#include "tone/PqTargetCurves.h"
#include "color/ToneCurveTables.h"
#include "tone/ToneMappingTables.h"

using namespace tintor;

namespace {

// Builds the curve from the same three levels that are stored in the record, so a peak code looked
// up in the curve fits fPeakLuminance.
std::unique_ptr<sHDRData> clippingRecord(float peak, float minimum, float maxCll) {
    auto record = std::make_unique<sHDRData>();
    record->fPeakLuminance = peak;
    record->fMinLuminance = minimum;
    record->fMaxCLL = maxCll;
    record->nHDRMode = 1;
    calculateTargetPQCurveForClippingMode(record->stPQCurve, peak, minimum, maxCll);
    return record;
}

bool codesAscend(const ToneMappingTable& table) {
    for (int k = 1; k < kToneMappingPoints; ++k) {
        // Equal neighbours pass; only a code lower than the one before it fails.
        if (table[k].nCode < table[k - 1].nCode) return false;
    }
    return true;
}

}  // namespace

// Points 8 to 10 sit at the peak code - 3, the peak code and the peak code + 3, and point 11
// closes the table at code 1023. There the source says 10000 cd/m² while the target stays at the
// peak of 400, which is the clipping.
TEST(ClippingModeTable, FixedPointsSurroundThePeakCode) {
    auto record = clippingRecord(400.0F, 0.0F, 1000.0F);
    ASSERT_EQ(calculateDefaultToneMappingTableForClippingMode(*record), 0);
    const std::int32_t peakCode = findInputCodeValue(record->stPQCurve, 400.0);
    EXPECT_EQ(record->stSourceTable[8].nCode, peakCode - 3);
    EXPECT_EQ(record->stSourceTable[9].nCode, peakCode);
    EXPECT_EQ(record->stSourceTable[10].nCode, peakCode + 3);
    EXPECT_EQ(record->stSourceTable[11].nCode, 1023);
    EXPECT_EQ(record->stSourceTable[11].nNit, 10000);
    EXPECT_EQ(record->stTargetTable[11].nNit, 400);
    const auto rounded = [&](int code) { return static_cast<int>(record->stPQCurve[code].dLuminance + 0.5); };
    // The target at the peak is the mean of its two rounded neighbours, not the curve's own value.
    // The division is in integers, so 390 and 401 would give 395.
    EXPECT_EQ(record->stTargetTable[9].nNit, (rounded(peakCode - 3) + rounded(peakCode + 3)) / 2);
    EXPECT_EQ(record->stSourceTable[0].nNit, 0);
    EXPECT_TRUE(codesAscend(record->stSourceTable));
}

// With the peak at code 1023, a point at + 3 would need code 1026, past the end of the curve. The
// table must still close at 1023 and keep its order.
TEST(ClippingModeTable, PeakAtTheTopCodeGivesTwelveLoopPoints) {
    auto record = clippingRecord(10000.0F, 0.0F, 10000.0F);
    ASSERT_EQ(calculateDefaultToneMappingTableForClippingMode(*record), 0);
    EXPECT_EQ(record->stSourceTable[11].nCode, 1023);
    EXPECT_TRUE(codesAscend(record->stSourceTable));
}

TEST(ClippingModeTable, CodeThatCannotAdvanceFailsInsteadOfLooping) {
    // A flat run at 5 cd/m² over codes 1..9 and the peak at code 10: the step is 0.
    auto record = std::make_unique<sHDRData>();
    record->fPeakLuminance = 8.0F;
    record->fMaxCLL = 10000.0F;
    for (int code = 0; code < kHdrCurveCodes; ++code) {
        // Above the peak the curve jumps to 8 + code, so code 11 already holds 19 and the run at 5
        // is the only flat one.
        record->stPQCurve[code].dLuminance = code == 0 ? 0.0 : code < 10 ? 5.0 : code == 10 ? 8.0 : 8.0 + code;
    }
    // The marker 77 must survive, which shows that a failed build leaves this point of the source
    // table alone.
    record->stSourceTable[3].nNit = 77;
    std::int32_t list[kToneMappingPoints] = {};
    ASSERT_EQ(getSourceNitListforCurvedArea(list, *record), 1);
    EXPECT_EQ(list[0], 5);
    EXPECT_EQ(calculateDefaultToneMappingTableForClippingMode(*record), kToneCurveFailed);
    EXPECT_EQ(record->stSourceTable[3].nNit, 77);
}

TEST(SourceNitList, FindsTheLongestFlatRunsInAscendingOrder) {
    auto record = std::make_unique<sHDRData>();
    record->fPeakLuminance = 500.0F;
    record->fMaxCLL = 1000.0F;
    for (int code = 0; code < kHdrCurveCodes; ++code) {
        // Runs: 10 cd/m² over codes 1..60, 300 over 61..110, then rising.
        record->stPQCurve[code].dLuminance = code <= 60 ? 10.0 : code <= 110 ? 300.0 : 190.0 + code;
    }
    std::int32_t list[kToneMappingPoints] = {};
    // The return value is the number of levels found, and only that many entries of the list are
    // checked.
    ASSERT_EQ(getSourceNitListforCurvedArea(list, *record), 2);
    EXPECT_EQ(list[0], 10);
    EXPECT_EQ(list[1], 300);
}

TEST(HdrSignalTable, StandardLevelsBelowTheKneeThenTheRollOff) {
    auto record = std::make_unique<sHDRData>();
    record->fPeakLuminance = 400.0F;
    record->fMaxCLL = 1000.0F;
    // The same 50 percent goes to the curve and to the table, so both bend at the same knee, 400 *
    // 50 / 100 = 200 cd/m².
    ASSERT_EQ(calculateTargetPQCurveForHDRSignalMode(record->stPQCurve, 400.0, 0.0, 1000.0, 50.0F), 0);
    ASSERT_EQ(calculateDefaultToneMappingTableForHDRSignalModeForQudraticBezierCurveOption(*record, 50.0F), 0);
    // The six levels below the knee map to themselves. With points 10 and 11 fixed at fMaxCLL and
    // 10000, points 6 to 9 remain for the roll-off.
    const std::int32_t below[] = {0, 2, 10, 33, 55, 100};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(record->stSourceTable[k].nNit, below[k]);
        EXPECT_EQ(record->stTargetTable[k].nNit, below[k]);
    }
    EXPECT_EQ(record->stSourceTable[10].nNit, 1000);
    EXPECT_EQ(record->stTargetTable[10].nNit, 400);
    EXPECT_EQ(record->stSourceTable[11].nNit, 10000);
    EXPECT_EQ(record->stTargetTable[11].nNit, 400);
    EXPECT_TRUE(codesAscend(record->stSourceTable));
}

TEST(HdrSignalTable, RecordsWithoutMiddlePointsOrLevelsBelowTheKneeFail) {
    auto record = std::make_unique<sHDRData>();
    // Knee 2400 cd/m²: ten standard levels below it leave no middle point.
    record->fPeakLuminance = 4000.0F;
    // Ten levels plus the two closing points already use up the table, so nothing is left for the
    // roll-off.
    record->fMaxCLL = 5000.0F;
    EXPECT_EQ(calculateDefaultToneMappingTableForHDRSignalModeForQudraticBezierCurveOption(*record, 60.0F),
              kToneCurveFailed);
    // Knee below 1 cd/m² on the clip code: no standard level to start from.
    record->fPeakLuminance = 1.0F;
    // The knee is 50 percent of 1, so 0.5 cd/m², the same as fMaxCLL.
    record->fMaxCLL = 0.5F;
    EXPECT_EQ(calculateDefaultToneMappingTableForHDRSignalModeForQudraticBezierCurveOption(*record, 50.0F),
              kToneCurveFailed);
}

TEST(ToneMappingFormat, RescalesCodesAndSnapsLowPointsToTheList) {
    auto record = std::make_unique<sHDRData>();
    record->fMaxCLL = 1000.0F;
    record->fPeakLuminance = 400.0F;
    // The initialiser gives nNit first and nCode second. Format 0 brings code 1023 down to 255,
    // and 57 snaps to 50, which is 7 away while 100 is 43 away.
    record->stSourceTable[1] = {57, 1023, 57.4};
    record->stTargetTable[1] = {500, 512, 500.0};
    const std::int32_t list[] = {0, 10, 50, 100};
    ASSERT_EQ(convertToneMappingTableFormatToTargetBitFormat(*record, 0, list, 4), 0);
    EXPECT_EQ(record->stSourceTable[1].nCode, 255);
    EXPECT_EQ(record->stSourceTable[1].nNit, 50);
    EXPECT_EQ(record->stTargetTable[1].nNit, 500);
    // 5.0 lies exactly between 0 and 10, and the tie goes to the lower entry.
    EXPECT_EQ(getNearestNitforPQCalibration(list, 4, 5.0), 0);
    // 3 is not an accepted format, so the conversion reports failure.
    EXPECT_EQ(convertToneMappingTableFormatToTargetBitFormat(*record, 3, list, 4), kToneCurveFailed);
}
