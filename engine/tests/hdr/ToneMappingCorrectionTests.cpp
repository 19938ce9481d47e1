/*
 * Drives the correction of tone-mapping tables against the scripted panel and checks which points
 * are re-sent, how far they move and when the work stops. The fixture derives the target
 * luminances from the panel's own light model, so a fresh record is already on target and each
 * test disturbs just the points it is about. The panel's light does not depend on the HDR blocks
 * it receives, so a disturbed point never converges and runs into the round limit or the value
 * limits.
 */
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "HdrPanel.h"
#include "tone/HdrDataBlock.h"
#include "tone/HdrToneMappingCorrection.h"

namespace {

using namespace tintor;

class ToneMappingCorrection : public HdrPanelTest {
protected:
    void SetUp() override {
        HdrPanelTest::SetUp();
        const auto white = lightOf(255, {255, 255, 255});
        information.stWhite = {white[0], white[1], white[2], 0.0, 0.0};
        record = std::make_unique<sHDRData>();
        record->fPeakLuminance = 1000.0F;
        for (int k = 0; k < kToneMappingPoints; ++k) {
            // Twelve points spaced by 93 end exactly on the top code: 93 * 11 = 1023.
            const int code = 93 * k;
            // Adding 511 before the division rounds to the nearest 8-bit grey: code 558 gives 139.
            const int grey = (code * 255 + 511) / 1023;
            const double luminance = lightOf(255, {grey, grey, grey})[1];
            record->stSourceTable[k] = {code, code, static_cast<double>(code)};
            // The integer luminance is truncated and is the value that gets stepped and sent,
            // while the double keeps the exact target that readings are compared with.
            record->stTargetTable[k] = {static_cast<std::int32_t>(luminance), code, luminance};
        }
    }
    std::int32_t correct() {
        return correctOneToneMappingTable(record.get(), 1000, kHdrTransferPqClipping, information, {});
    }

    _SMCClrInform information;
    std::unique_ptr<sHDRData> record;
};

TEST_F(ToneMappingCorrection, PointsOnTargetAreNotRewritten) {
    ASSERT_EQ(correct(), 0);
    EXPECT_TRUE(monitor.hdrBlocks.empty());
    EXPECT_EQ(monitor.hostPatches.size(), 12u) << "one reading per point";
}

// Point 6 starts at 229 cd/m² and ends at 224. Each round takes one reading and sends one block,
// so the other 11 points add one patch each and this one adds five.
TEST_F(ToneMappingCorrection, PointOffTargetIsSteppedAtMostFiveTimes) {
    sToneMappingPoint& point = record->stTargetTable[6];
    point.dNit /= 2.0;  // the panel shows twice the target
    const std::int32_t sent = point.nNit;
    ASSERT_EQ(correct(), 0);
    EXPECT_EQ(point.nNit, sent - 5) << "lowered by 1 cd/m² per round";
    ASSERT_EQ(monitor.hdrBlocks.size(), 5u);
    // The fifth block carries the final value: point k is a big-endian word at offset 44 + 4k,
    // here 68.
    EXPECT_EQ(word(4, 44 + 4 * 6), sent - 5);
    EXPECT_EQ(monitor.hostPatches.size(), 11u + 5u);
}

// From 999 there is room for one step up, and from 2 for two steps down, so both points reach
// their limit before the five rounds are used up.
TEST_F(ToneMappingCorrection, StepsStayWithinZeroAndThePeak) {
    record->stTargetTable[3].dNit = 5000.0;  // above anything the panel shows
    record->stTargetTable[3].nNit = 999;
    record->stTargetTable[8].dNit = 0.0001;
    record->stTargetTable[8].nNit = 2;
    ASSERT_EQ(correct(), 0);
    EXPECT_EQ(record->stTargetTable[3].nNit, 1000);
    EXPECT_EQ(record->stTargetTable[8].nNit, 0);
}

// The very first reading fails, so one patch has been shown and point 2, which is off target, is
// never reached.
TEST_F(ToneMappingCorrection, FailedReadingStopsTheRefinement) {
    record->stTargetTable[2].dNit *= 3.0;
    monitor.measureResult = 1;
    EXPECT_EQ(correct(), -11);
    EXPECT_TRUE(monitor.hdrBlocks.empty());
    EXPECT_EQ(monitor.hostPatches.size(), 1u);
}

TEST_F(ToneMappingCorrection, EachRecordIsShownWithItsTransfersPatternKind) {
    const std::int32_t maxClls[2] = {400, 1000};
    auto records = std::make_unique<sHDRData[]>(2);
    records[0] = *record;
    records[1] = *record;
    EXPECT_EQ(
        runToneMappingTableCorrection(records.get(), maxClls, kHdrTransferPqSignal, 2, 0, true, information, {}), 0);
    // Two records of twelve points give one pattern per point, so index 12 is the first pattern of
    // the second record and must carry that record's MaxCLL.
    ASSERT_EQ(monitor.patternBlocks.size(), 24u);
    EXPECT_EQ(monitor.patternBlocks[0][10], 2) << "HDR-signal curves: 10-bit kind 2";
    EXPECT_EQ(monitor.patternBlocks[0][8] << 8 | monitor.patternBlocks[0][9], 400);
    EXPECT_EQ(monitor.patternBlocks[12][8] << 8 | monitor.patternBlocks[12][9], 1000);
}

}  // namespace
