/*
 * Checks the source and target points that the linear roll-off option produces for an HDR-signal
 * record. Each test builds a record whose PQ curve already carries the roll-off, runs the table
 * calculation with the same knee, and compares the result with code positions looked up in a plain
 * standard PQ curve. The cases move the knee and the clip against the peak, since that decides how
 * many points fall in each section. The last case makes the record inconsistent first and expects
 * a refusal.
 */
#include <memory>

#include <gtest/gtest.h>

#include "color/ToneCurveTables.h"
#include "tone/PqTargetCurves.h"
#include "tone/ToneMappingTables.h"

namespace {

using namespace tintor;

// The knee is a percentage of the peak: 50 with a peak of 400 puts it at 200 cd/m². The standard
// curve is filled in first, and the roll-off then works on that same array.
std::unique_ptr<sHDRData> linearRecord(float peak, float maxCll, float knee) {
    auto record = std::make_unique<sHDRData>();
    record->fPeakLuminance = peak;
    record->fMaxCLL = maxCll;
    record->nHDRMode = 3;
    buildStandardPQCurve(record->stPQCurve);
    calculateTargetPQCurveforHDRSingalWithClippingPoint(kRollOffLinear, record->stPQCurve, peak, 0.0, maxCll, knee);
    return record;
}

std::unique_ptr<PQCurveTable> standardCurve() {
    auto table = std::make_unique<PQCurveTable>();
    buildStandardPQCurve(*table);
    return table;
}

// The range is half open, so a point exactly on a boundary code counts only in the section that
// starts there.
int pointsInCodes(const ToneMappingTable& table, int from, int to) {
    int count = 0;
    for (const auto& point : table) count += point.nCode >= from && point.nCode < to;
    return count;
}

TEST(LinearRollOffTable, ClipAboveThePeakPutsFourPointsBetweenPeakAndClip) {
    auto record = linearRecord(400.0F, 1000.0F, 50.0F);
    ASSERT_EQ(calculateDefaultToneMappingTableForHDRSignalModeForLinearOption(*record, 50.0F), 0);
    const auto standard = standardCurve();
    const int knee = findInputCodeValue(*standard, 200.0);
    const int peak = findInputCodeValue(*standard, 400.0);
    const int clip = findInputCodeValue(*standard, 1000.0);
    const auto& source = record->stSourceTable;
    EXPECT_EQ(pointsInCodes(source, knee, peak), 1);
    EXPECT_EQ(pointsInCodes(source, peak, clip), 4);
    const int levels[] = {0, 2, 10, 33, 55};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(source[k].nNit, levels[k]);
        EXPECT_EQ(record->stTargetTable[k].nNit, levels[k]);
    }
    EXPECT_EQ(source[10].nCode, clip);
    EXPECT_EQ(source[10].nNit, 1000);
    EXPECT_EQ(record->stTargetTable[10].nNit, 400) << "the roll-off reaches the peak at the clip";
    EXPECT_EQ(source[11].nCode, 1023);
    EXPECT_EQ(source[11].nNit, 10000);
    // Codes must rise strictly, while the target luminance may also stay level.
    for (int k = 1; k < kToneMappingPoints; ++k) {
        EXPECT_GT(source[k].nCode, source[k - 1].nCode) << k;
        EXPECT_GE(record->stTargetTable[k].dNit, record->stTargetTable[k - 1].dNit) << k;
    }
}

TEST(LinearRollOffTable, ClipAtThePeakPutsTheRollOffPointsBetweenKneeAndClip) {
    auto record = linearRecord(1000.0F, 1000.0F, 40.0F);
    ASSERT_EQ(calculateDefaultToneMappingTableForHDRSignalModeForLinearOption(*record, 40.0F), 0);
    const auto standard = standardCurve();
    const int knee = findInputCodeValue(*standard, 400.0);
    const int clip = findInputCodeValue(*standard, 1000.0);
    EXPECT_EQ(pointsInCodes(record->stSourceTable, knee, clip), 5);
}

TEST(LinearRollOffTable, LowKneeLeavesRoomToTheRollOff) {
    // A knee of 20 cd/m²: only 0, 2 and 10 lie below it.
    auto record = linearRecord(400.0F, 1000.0F, 5.0F);
    ASSERT_EQ(calculateDefaultToneMappingTableForHDRSignalModeForLinearOption(*record, 5.0F), 0);
    EXPECT_EQ(record->stSourceTable[2].nNit, 10);
    const auto standard = standardCurve();
    const int knee = findInputCodeValue(*standard, 20.0);
    const int clip = findInputCodeValue(*standard, 1000.0);
    // Only three points lie below this knee, so seven fit up to the clip, against five (1 + 4) in
    // the first test.
    EXPECT_EQ(pointsInCodes(record->stSourceTable, knee, clip), 7);
    for (int k = 1; k < kToneMappingPoints; ++k) {
        EXPECT_GT(record->stSourceTable[k].nCode, record->stSourceTable[k - 1].nCode) << k;
    }
}

TEST(LinearRollOffTable, KneeAtTheClipIsRefusedAndLeavesTheTables) {
    auto record = linearRecord(1000.0F, 1000.0F, 40.0F);
    // Lowering MaxCLL after the curve is built puts the knee, 40 % of 1000 = 400 cd/m², above the
    // clip. The 77 is a marker that shows whether a refused call wrote to the table.
    record->fMaxCLL = 300.0F;
    record->stSourceTable[3].nNit = 77;
    EXPECT_EQ(calculateDefaultToneMappingTableForHDRSignalModeForLinearOption(*record, 40.0F), kToneCurveFailed);
    EXPECT_EQ(record->stSourceTable[3].nNit, 77);
}

}  // namespace
