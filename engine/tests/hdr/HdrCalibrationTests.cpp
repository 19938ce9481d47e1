/*
 * Runs the HDR calibration stage against a scripted panel and reads the result back from the data
 * blocks it sends. The stage measures black, white and the primaries, builds one record per MaxCLL
 * choice and writes them, adjusts the brightness, then builds and writes a second set with the
 * final peak. Blocks 0 to 4 of a signal-only run therefore belong to the first build and 5 to 9 to
 * the second. Tests set the panel's behaviour and the monitor ids before calling calibrate, since
 * the measurements happen inside it.
 */
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "HdrPanel.h"
#include "tone/HdrCalibration.h"
#include "tone/HdrDataBlock.h"

namespace {

using namespace tintor;

constexpr float kKnees[10] = {50, 50, 50, 50, 50, 50, 50, 50, 50, 50};
// Byte offsets into a data block. A luminance takes two words, whole cd/m² at the offset and
// ten-thousandths two bytes later.
constexpr std::size_t kPeakField = 6;
constexpr std::size_t kBlackField = 2;

class HdrCalibration : public HdrPanelTest {
protected:
    std::int32_t calibrate(std::int32_t mode, std::int32_t peak, std::int32_t curveOption, float systemGamma = 1.2F,
                           bool internalPattern = false) {
        // Calls the MStar stage directly, because it returns a separate code for each kind of
        // failure where Kest_VEDU_HDR_Calibration reports just kHdrCalibrationFailed.
        return Kest_VEDU_HDR_Calibration_MStar(mode, peak, curveOption, systemGamma, kKnees, 0, internalPattern, {},
                                               {}, stAPIColorPatchType{});
    }
    std::vector<int> fieldOfBlocks(std::size_t offset) const {
        std::vector<int> values;
        for (std::size_t i = 0; i < monitor.hdrBlocks.size(); ++i) values.push_back(word(i, offset));
        return values;
    }
    // The brightness adjustment comes after the first set of blocks, so a write to this register
    // shows that the stage got past them.
    bool anyBrightnessWrite() const {
        for (const auto& [opcode, value] : monitor.writes) {
            if (opcode == vcp::kBrightness) return true;
        }
        return false;
    }
};

TEST_F(HdrCalibration, PqWritesSignalThenClippingRecordsForEveryMaxCllTwice) {
    ASSERT_EQ(calibrate(kHdrModePq, 1000, 1), 0);
    // Two builds of five signal and five clipping records: 2 * 2 * 5 = 20.
    ASSERT_EQ(monitor.hdrBlocks.size(), 20u);
    const std::vector<int> choices{400, 1000, 2000, 4000, 10000};
    std::vector<int> maxClls;
    for (int pass = 0; pass < 2; ++pass) {
        for (int kind = 0; kind < 2; ++kind) maxClls.insert(maxClls.end(), choices.begin(), choices.end());
    }
    EXPECT_EQ(fieldOfBlocks(0), maxClls);
    std::vector<int> headers;
    for (int pass = 0; pass < 2; ++pass) {
        headers.insert(headers.end(), 5, 14);  // HDR-signal curves
        headers.insert(headers.end(), 5, 6);   // clipping curves
    }
    // The header tells the two kinds of record apart, since both carry the same MaxCLL values and
    // have the same length.
    EXPECT_EQ(hdrHeaders(), headers);
    for (std::size_t i = 0; i < monitor.hdrBlocks.size(); ++i) {
        EXPECT_EQ(monitor.hdrBlocks[i].size(), 90u);
        EXPECT_FALSE(monitor.hdrBlockIsHlg[i]);
    }
}

TEST_F(HdrCalibration, FirstBuildPeakComesFromTheMaxCllRow) {
    struct Case {
        const char* name;
        std::uint16_t monitorId;
        int extendedId;  // -1: none
        std::int32_t curveOption;
        int firstPeak;
    };
    // Monitor 36 moves from 400 to 500 with the curve option alone, and the last case takes its
    // row from the extended id although the monitor id is 0.
    const Case cases[] = {
        {"monitor 36, option 1", 36, -1, 1, 400},
        {"monitor 36, option 2", 36, -1, 2, 500},
        {"monitor 55, option 5", 55, -1, 5, 600},
        {"extended 52", 0, 52, 1, 350},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        monitor.hdrBlocks.clear();
        setMonitorId(c.monitorId);
        if (c.extendedId >= 0) setExtendedId(static_cast<std::uint16_t>(c.extendedId));
        ASSERT_EQ(calibrate(kHdrModePqSignalOnly, 600, c.curveOption), 0);
        // Signal-only mode leaves out the clipping records, so each of the two builds writes five
        // blocks.
        ASSERT_EQ(monitor.hdrBlocks.size(), 10u);
        EXPECT_EQ(word(0, kPeakField), c.firstPeak);
        EXPECT_EQ(word(0, 0), c.firstPeak) << "record 0 targets the peak itself";
        EXPECT_EQ(word(4, 0), 10000);
        EXPECT_EQ(word(5, kPeakField), 600) << "the second build uses the target peak";
    }
}

TEST_F(HdrCalibration, SecondBuildUsesTheTopLevelLuminanceOnlyForATargetOf1000) {
    topLuminance = 873.4;
    ASSERT_EQ(calibrate(kHdrModePqSignalOnly, 1000, 1), 0);
    ASSERT_EQ(monitor.hdrBlocks.size(), 10u);
    // The measured 873.4 replaces the requested 1000 and loses its fraction. With a target of 600,
    // as in the test above, the second build keeps the target itself.
    EXPECT_EQ(word(5, kPeakField), 873) << "whole cd/m² at the top brightness level";
    EXPECT_EQ(word(5, 0), 400) << "blocks keep their MaxCLL choice";
    EXPECT_EQ(g_dHDRMaxBrightness, 873.0);
}

TEST_F(HdrCalibration, PanelTypeFourIsNeverShownBlackForTheWhiteBalance) {
    setPanelType(4);
    ASSERT_EQ(calibrate(kHdrModePqSignalOnly, 600, 1), 0);
    ASSERT_FALSE(monitor.hostPatches.empty());
    // The first patch is white, where other panels start with black. The black level is then taken
    // as 0 in both words of the field.
    EXPECT_EQ(monitor.hostPatches[0], (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(word(0, kBlackField), 0);
    EXPECT_EQ(word(0, kBlackField + 2), 0);
    EXPECT_EQ(g_dHDRMinBrightness, 0.0);
}

TEST_F(HdrCalibration, MeasuredBlackIsSentAsWholeAndTenThousandths) {
    blackLuminance = 0.05;
    ASSERT_EQ(calibrate(kHdrModePqSignalOnly, 600, 1), 0);
    EXPECT_EQ(monitor.hostPatches[0], (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(word(0, kBlackField), 0);
    // 0.05 * 10000 = 500, with 0 in the word for whole cd/m².
    EXPECT_EQ(word(0, kBlackField + 2), 500);
}

TEST_F(HdrCalibration, HlgNeedsNoMaxCllChoices) {
    setMonitorId(12);  // not in the MaxCLL table
    // The system gamma of 100 passed here must not reach the block; the value sent comes from the
    // peak luminance.
    ASSERT_EQ(calibrate(kHdrModeHlg, 1000, 1, 100.0F), 0);
    // One block per build, as HLG has no MaxCLL choices to go through.
    ASSERT_EQ(monitor.hdrBlocks.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(monitor.hdrBlockIsHlg[i]);
        EXPECT_EQ(monitor.hdrBlocks[i].size(), 46u);
        EXPECT_EQ(word(i, 0), 0);
        EXPECT_EQ(word(i, 44), 0);
    }
    EXPECT_EQ(hdrHeaders(), (std::vector<int>{22, 22}));
    // The code counts steps of 0.00787: 1.2 / 0.00787 = 152.48, sent as 152.
    EXPECT_EQ(word(0, 42), 152) << "BT.2100: system gamma 1.2 at 1000 cd/m²";
    // The target is 1000, so the second build uses the luminance measured at the top brightness
    // level, as PQ does.
    EXPECT_EQ(word(1, kPeakField), 873);
}

TEST_F(HdrCalibration, RefusedBeforeAnythingIsShownOrWritten) {
    struct Case {
        const char* name;
        std::int32_t mode;
        std::uint16_t monitorId;
        int extendedId;
    };
    const Case cases[] = {
        {"PQ, monitor outside the table", kHdrModePq, 12, -1},
        {"PQ signal only, monitor outside the table", kHdrModePqSignalOnly, 40, -1},
        {"extended id outside the table", kHdrModePq, 36, 36},
        {"unknown mode", 4, 36, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setMonitorId(c.monitorId);
        if (c.extendedId >= 0) setExtendedId(static_cast<std::uint16_t>(c.extendedId));
        EXPECT_EQ(calibrate(c.mode, 1000, 1), kHdrCalibrationFailed);
        // Nothing is cleared between the cases, so these checks also cover the cases before. The
        // ids and the mode have to be checked ahead of the first patch and the first register
        // write.
        EXPECT_TRUE(monitor.hostPatches.empty());
        EXPECT_TRUE(monitor.patternBlocks.empty());
        EXPECT_TRUE(monitor.hdrBlocks.empty());
        EXPECT_TRUE(monitor.writes.empty());
    }
}

TEST_F(HdrCalibration, PqWithoutKneeListIsRefused) {
    EXPECT_EQ(Kest_VEDU_HDR_Calibration_MStar(kHdrModePq, 1000, 1, 1.2F, nullptr, 0, false, {}, {}, {}),
              kHdrCalibrationFailed);
    EXPECT_TRUE(monitor.hostPatches.empty());
}

TEST_F(HdrCalibration, OnlyTheMStarScalersCalibrate) {
    detectScaler(kScalerRealtek);
    // This entry point looks at the detected scaler first, so a Realtek is turned away before a
    // patch is shown.
    EXPECT_EQ(Kest_VEDU_HDR_Calibration(kHdrModePq, 1000, 1, kKnees, 0, false, {}, {}, 6500.0, -1.0, -1.0, 1.2F),
              kHdrCalibrationFailed);
    EXPECT_TRUE(monitor.hostPatches.empty());
    detectScaler(kScalerMStar21);
    EXPECT_EQ(Kest_VEDU_HDR_Calibration(kHdrModePq, 1000, 1, kKnees, 0, false, {}, {}, 6500.0, -1.0, -1.0, 1.2F), 0);
    EXPECT_EQ(monitor.hdrBlocks.size(), 20u);
}

TEST_F(HdrCalibration, FailedMeasurementStopsTheStage) {
    struct Case {
        const char* name;
        int measureResult;
        bool redDark;
        double black;
    };
    // The second case has an instrument that works, but a red without light gives no chromaticity
    // to calculate with.
    const Case cases[] = {
        {"instrument fails", 1, false, 0.05},
        {"red reads no light", 0, true, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        monitor.measureResult = c.measureResult;
        redDark = c.redDark;
        blackLuminance = c.black;
        EXPECT_EQ(calibrate(kHdrModePq, 1000, 1), -11);
        EXPECT_TRUE(monitor.hdrBlocks.empty());
        EXPECT_FALSE(anyBrightnessWrite());
        // The same failure through the outer entry point, which replaces -11 with its general
        // code.
        EXPECT_EQ(Kest_VEDU_HDR_Calibration(kHdrModePq, 1000, 1, kKnees, 0, false, {}, {}, 6500.0, -1.0, -1.0, 1.2F),
                  kHdrCalibrationFailed);
    }
}

TEST_F(HdrCalibration, FailedBrightnessAdjustmentStopsBeforeTheSecondWrite) {
    // The first build does not depend on this luminance, so its five blocks go out before the
    // adjustment measures it and fails with -21.
    topLuminance = 2500.0;  // above what the brightness adjustment accepts
    EXPECT_EQ(calibrate(kHdrModePqSignalOnly, 600, 1), -21);
    EXPECT_EQ(monitor.hdrBlocks.size(), 5u) << "only the first build was written";
}

TEST_F(HdrCalibration, EachBlockIsTriedFiveTimes) {
    struct Case {
        const char* name;
        // Numbers of the block calls that fail, counted from 0. A failed call is still logged in
        // hdrBlocks, so blocksSent includes the retries.
        std::set<int> failingCalls;
        std::uint16_t statusAfterBlock;
        std::int32_t result;
        std::size_t blocksSent;
    };
    // In the first case block 0 takes calls 0 to 4 and the other nine take one each: 4 + 10 = 14.
    // In the last case the transfers succeed but the status stays 0, so the first block is sent
    // five times and the stage gives up with -12.
    const Case cases[] = {
        {"four failures, then accepted", {0, 1, 2, 3}, 2, 0, 4 + 10},
        {"five failures stop the stage", {0, 1, 2, 3, 4}, 2, -2, 5},
        {"never applied", {}, 0, -12, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        monitor.hdrBlocks.clear();
        monitor.writes.clear();
        // failingCalls is counted from the start of a case, so the call counter has to go back to
        // 0 with it.
        monitor.blockCalls = 0;
        monitor.failingBlockCalls = c.failingCalls;
        monitor.hdrStatusAfterBlock = c.statusAfterBlock;
        EXPECT_EQ(calibrate(kHdrModePqSignalOnly, 600, 1), c.result);
        EXPECT_EQ(monitor.hdrBlocks.size(), c.blocksSent);
        if (c.result != 0) {
            EXPECT_FALSE(anyBrightnessWrite()) << "nothing after the failed write";
        }
    }
}

TEST_F(HdrCalibration, InternalPatternsSwitchToTheModesTenBitKind) {
    struct Case {
        const char* name;
        std::int32_t mode;
        int kind;
        int level;
    };
    const Case cases[] = {
        {"PQ", kHdrModePq, 1, 400},
        {"HLG", kHdrModeHlg, 3, 0},
        {"PQ signal only", kHdrModePqSignalOnly, 2, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        monitor.patternBlocks.clear();
        monitor.hdrBlocks.clear();
        ASSERT_EQ(calibrate(c.mode, 1000, 1, 1.2F, true), 0);
        std::size_t eightBit = 0;
        while (eightBit < monitor.patternBlocks.size() && monitor.patternBlocks[eightBit].size() == 7) ++eightBit;
        // Patterns of the measuring part are 7 bytes long and those shown after the HDR switch are
        // 12, so the length marks where the switch happens.
        EXPECT_EQ(eightBit, 6u) << "black, white, red, green, blue and the black before the first write";
        // Without a longer pattern the loop below would check nothing and still pass.
        ASSERT_GT(monitor.patternBlocks.size(), eightBit);
        for (std::size_t i = eightBit; i < monitor.patternBlocks.size(); ++i) {
            const auto& block = monitor.patternBlocks[i];
            ASSERT_EQ(block.size(), 12u);
            EXPECT_EQ(block[10], c.kind);
            // The level is sent high byte first: 400 is 1 and 144, as 1 * 256 + 144. PQ modes use
            // the first MaxCLL here and HLG uses 0.
            EXPECT_EQ(block[8] << 8 | block[9], c.level);
        }
    }
}

}  // namespace
