/*
 * Checks how a calibration target becomes the byte block for the monitor and how that block is
 * sent. Most tests take calibrationTargets(), change a field or two and look at the bytes from
 * buildTargetInformationBlock(), which needs no monitor. The purpose field picks the form: 0 gives
 * 39 bytes, 1 gives 7 and 2 gives an empty block, while a NaN gives no block at all. The sending
 * test then passes such targets through the scripted monitor and checks the call used, the wait
 * after it and the result on failure.
 */
#include <cmath>
#include <limits>

#include "StateFixture.h"
#include "monitor/PictureMode.h"
#include "monitor/TargetInformation.h"

namespace {

using namespace tintor;

// The fractions are there to show truncation: 6500.7 is sent as 6500 (0x1964) and 120.9 as 120
// (0x78), where rounding would give 6501 and 121.
_SCalibrationTargetInformation calibrationTargets() {
    _SCalibrationTargetInformation targets;
    targets.uPictureModeCode = 27;
    targets.iTargetPurpose = 0;
    targets.eColorSpace = 1;
    targets.dTargetColorTemp = 6500.7;
    targets.dTargetBrightness = 120.9;
    targets.dTargetGamma = 2.2;
    return targets;
}

TEST(PictureModeType, MapsTheApplicationModes) {
    // Indexed by the mode's number, so the order must follow the enum's values. Modes 0, 1 and 14
    // give 27, which is also the answer for -1 below.
    const std::uint32_t expected[] = {27, 27, 50, 23, 56, 51, 52, 53, 26, 15, 55, 54, 18, 19, 27};
    for (int mode = 0; mode <= 14; ++mode) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(Kest_VEDU_GetPictureModeType(static_cast<_T_E_PICTUREMODE>(mode)), expected[mode]);
    }
    EXPECT_EQ(Kest_VEDU_GetPictureModeType(static_cast<_T_E_PICTUREMODE>(-1)), 27u);
}

TEST(TargetInformationBlock, CalibrationBlockByteForByte) {
    // Numbers are big-endian. A coordinate takes four bytes, two for its integer part and two for
    // the value times 10000, so 0.64 ends in 0x1900 = 6400. Gamma is sent times ten, 2.2 as 0x16 =
    // 22. The header's 6 bytes, the primaries' 24 and the last row's 9 make 39.
    const Bytes expected{0x00, 0x1B, 0x00, 0x00, 0x00, 0x06,                          // mode 27, calibration, code 6
                         0x00, 0x00, 0x19, 0x00, 0x00, 0x00, 0x0C, 0xE4,              // red 0.64, 0.33
                         0x00, 0x00, 0x0B, 0xB8, 0x00, 0x00, 0x17, 0x70,              // green 0.30, 0.60
                         0x00, 0x00, 0x05, 0xDC, 0x00, 0x00, 0x02, 0x58,              // blue 0.15, 0.06
                         0x19, 0x64, 0x00, 0x78, 0x00, 0x16, 0x00, 0x00, 0x00};       // 6500 K, 120, 22
    EXPECT_EQ(buildTargetInformationBlock(calibrationTargets()), expected);
}

TEST(TargetInformationBlock, LuminanceAndGammaCodes) {
    struct Case {
        double luminance;
        double gamma;
        std::uint8_t luminanceHigh, luminanceLow, gammaCode;
    };
    // A luminance of exactly 1000 is expected as 10000 (0x2710), while 1000.5 is cut to 1000
    // (0x03E8) and 999.99 to 999. Gamma 3.2 is expected as code 22; the other gammas are ten times
    // their value, such as 24 for 2.4.
    const Case cases[] = {
        {1000.0, 2.2, 0x27, 0x10, 22}, {1000.5, 3.2, 0x03, 0xE8, 22}, {999.99, 2.4, 0x03, 0xE7, 24},
        {80.0, 3.0, 0x00, 0x50, 30},   {100.0, 3.3, 0x00, 0x64, 33},  {100.0, 1.0, 0x00, 0x64, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.luminance << " cd/m2, gamma " << c.gamma);
        auto targets = calibrationTargets();
        targets.dTargetBrightness = c.luminance;
        targets.dTargetGamma = c.gamma;
        const auto block = buildTargetInformationBlock(targets);
        // These two checks must end the test on failure, because the reads below would otherwise
        // use an empty optional or run past the end of the block.
        ASSERT_TRUE(block.has_value());
        ASSERT_EQ(block->size(), 39u);
        EXPECT_EQ((*block)[32], c.luminanceHigh);
        EXPECT_EQ((*block)[33], c.luminanceLow);
        EXPECT_EQ((*block)[34], 0);
        EXPECT_EQ((*block)[35], c.gammaCode);
    }
}

// The scaled parts of the six primaries, bytes 8-9, 12-13, ... of the block.
std::vector<int> scaledPrimaries(const Bytes& block) {
    std::vector<int> parts;
    // Six coordinates of four bytes fill bytes 6 to 29, in the order red x, red y, green x, green
    // y, blue x, blue y. The zero check on the integer part means this helper suits only
    // coordinates below 1.
    for (std::size_t offset = 6; offset < 30; offset += 4) {
        EXPECT_EQ(block[offset] << 8 | block[offset + 1], 0) << "integer part at " << offset;
        parts.push_back(block[offset + 2] << 8 | block[offset + 3]);
    }
    return parts;
}

TEST(TargetInformationBlock, ColourSpaceCodesAndPrimaries) {
    struct Case {
        std::int32_t colorSpace;
        std::uint8_t code;
        std::vector<int> primaries;
    };
    // These are the stPrimaries set in the loop times 10000, so 0.7 becomes 7000.
    const std::vector<int> own{7000, 3000, 2000, 7000, 1500, 500};
    const std::vector<int> bt709{6400, 3300, 3000, 6000, 1500, 600};
    const std::vector<int> bt2020{7080, 2920, 1700, 7970, 1310, 460};
    // Spaces 0, 3 and 12 send the target's own primaries under code 0, and space 4 sends zeros.
    // Equal primaries do not imply an equal code: 8 and 10 share theirs but have codes 2 and 8,
    // while 5 and 11 share both.
    const Case cases[] = {
        {1, 6, bt709},
        {2, 5, {6400, 3300, 2100, 7100, 1500, 600}},
        {3, 0, own},
        {4, 1, {0, 0, 0, 0, 0, 0}},
        {5, 4, {6800, 3200, 2650, 6900, 1500, 600}},
        {11, 4, {6800, 3200, 2650, 6900, 1500, 600}},
        {6, 7, {6350, 3490, 3140, 6320, 1530, 640}},
        {7, 3, bt709},
        {8, 2, bt2020},
        {9, 9, bt709},
        {10, 8, bt2020},
        {12, 0, own},
        {0, 0, own},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colorSpace);
        auto targets = calibrationTargets();
        targets.eColorSpace = c.colorSpace;
        // Set in every case, so the rows with fixed primaries also show that the target's own
        // values are not sent for them.
        targets.stPrimaries = {0.7, 0.3, 0.2, 0.7, 0.15, 0.05};
        const auto block = buildTargetInformationBlock(targets);
        ASSERT_TRUE(block.has_value());
        EXPECT_EQ((*block)[4], 0);
        EXPECT_EQ((*block)[5], c.code);
        EXPECT_EQ(scaledPrimaries(*block), c.primaries);
    }
}

TEST(TargetInformationBlock, IntegerPartOfAPrimaryAboveOne) {
    auto targets = calibrationTargets();
    // Space 3 sends the target's own primaries, so 1.25 reaches the block. Its second half is
    // 12500 (0x30D4) and not 2500, because the whole value is scaled and not just the fraction.
    targets.eColorSpace = 3;
    targets.stPrimaries = {1.25, 0.3, 0.2, 0.7, 0.15, 0.05};
    const auto block = buildTargetInformationBlock(targets);
    ASSERT_TRUE(block.has_value());
    EXPECT_EQ(Bytes(block->begin() + 6, block->begin() + 10), (Bytes{0x00, 0x01, 0x30, 0xD4}));  // 1, 12500
}

TEST(TargetInformationBlock, ValidationAndOtherPurposes) {
    auto targets = calibrationTargets();
    targets.iTargetPurpose = 1;
    EXPECT_EQ(buildTargetInformationBlock(targets), (Bytes{0x00, 0x1B, 0x00, 0x01, 0x00, 0x00, 0x00}));
    targets.iTargetPurpose = 2;
    // An empty block is still a value; an optional without one, as a NaN gives, would not compare
    // equal to it.
    EXPECT_EQ(buildTargetInformationBlock(targets), Bytes{});
}

TEST(TargetInformationBlock, NotANumberHasNoBlock) {
    auto targets = calibrationTargets();
    targets.dTargetColorTemp = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(buildTargetInformationBlock(targets).has_value());
    targets = calibrationTargets();
    // Space 3 is needed for the NaN to count among the values sent; with space 1 the fixed
    // primaries would be sent in its place.
    targets.eColorSpace = 3;
    targets.stPrimaries.BlueY3 = std::nan("");
    EXPECT_FALSE(buildTargetInformationBlock(targets).has_value());
}

TEST_F(StateTest, TargetInformationIsSentThenSettlesForTwentySeconds) {
    useScaler(kScalerMStar);
    EXPECT_EQ(Kest_VEDU_SetCalibrationTargetInformation(calibrationTargets()), 0);
    EXPECT_EQ(monitor.steps, (Steps{"SetPictureModeForCalibration", "20000ms"}));
    EXPECT_EQ(monitor.calibrationTargetBlocks.size(), 1u);
    // The fixture notes g_bBlockToChangeProgressBar at each wait, so this entry shows the flag set
    // during the twenty seconds, and the next line shows it released afterwards.
    EXPECT_EQ(blockedDuringWaits, (std::vector<bool>{true}));
    EXPECT_FALSE(g_bBlockToChangeProgressBar);

    clearRecords();
    auto validation = calibrationTargets();
    validation.iTargetPurpose = 1;
    EXPECT_EQ(Kest_VEDU_SetCalibrationTargetInformation(validation), 0);
    EXPECT_EQ(monitor.steps, (Steps{"SetPictureModeForValidation", "20000ms"}));
    EXPECT_EQ(monitor.validationTargetBlocks.back(), (Bytes{0x00, 0x1B, 0x00, 0x01, 0x00, 0x00, 0x00}));

    clearRecords();
    // blockCalls is the index of the next call, so just the coming send fails. That single failure
    // already gives -2, so this send is not tried again.
    monitor.failingBlockCalls = {monitor.blockCalls};
    EXPECT_EQ(Kest_VEDU_SetCalibrationTargetInformation(calibrationTargets()), -2);

    clearRecords();
    auto broken = calibrationTargets();
    broken.dTargetGamma = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(Kest_VEDU_SetCalibrationTargetInformation(broken), -2);
    // The result is the same -2 as for a failed send, but here nothing was sent and no time was
    // spent waiting.
    EXPECT_TRUE(monitor.steps.empty());
}

TEST(TargetPredicates, ManualWhitePointAndSupportedTemperature) {
    // A coordinate of -1 counts as not given. One given coordinate is enough for a manual white
    // point, and only a pair of -1 means there is none.
    EXPECT_TRUE(bIsManualWhitePoint(-1.0, 0.33));
    EXPECT_TRUE(bIsManualWhitePoint(0.31, -1.0));
    EXPECT_FALSE(bIsManualWhitePoint(-1.0, -1.0));
    // Both ends of the range from 6000 to 7000 K are included.
    EXPECT_TRUE(bIsSupportedTargetColorTemperature(7000.0));
    EXPECT_TRUE(bIsSupportedTargetColorTemperature(6000.0));
    EXPECT_FALSE(bIsSupportedTargetColorTemperature(5999.9));
    EXPECT_FALSE(bIsSupportedTargetColorTemperature(7000.1));
}

}  // namespace
