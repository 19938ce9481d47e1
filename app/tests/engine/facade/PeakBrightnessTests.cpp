/*
 * Tests PeakBrightness both against the lab's virtual monitor and with plain lambdas. The object
 * works through three callbacks: one tells whether a display change is being handled, one reads a
 * level and one writes it. The fixture routes the last two to the lab's manager, so a written
 * level travels to the monitor and can be checked there as well as read back.
 */
#include "facade/PeakBrightness.h"

#include <atomic>
#include <map>

#include <gtest/gtest.h>

#include "FacadeTestKit.h"

namespace app::facade::testing {
namespace {

constexpr _T_E_PICTUREMODE kHdrMode = ePictureModeP3D65PQ;

// The peak-brightness level words the lab monitor keeps, by its own picture-mode value.
std::map<std::uint16_t, std::uint16_t> keptLevels(const lab::VirtualMonitor& monitor) {
    std::map<std::uint16_t, std::uint16_t> kept;
    // A mode with no record or no peak-brightness word is left out, so the map stays empty until
    // something is written. The 16-bit counter can reach 256 and end the loop.
    for (std::uint16_t value = 0; value < 256; ++value) {
        const auto record = monitor.pictureMode(value);
        if (record && record->peakBrightness) kept[value] = *record->peakBrightness;
    }
    return kept;
}

class PeakBrightnessOnTheLab : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(lab.start()); }

    // Builds a new object on each call, so no level can be remembered between a write and the next
    // read. The callbacks capture the fixture, which holds the state they share: the lab, the flag
    // and the read counter.
    PeakBrightness peak() {
        return PeakBrightness({[this] { return displayChangeTriggered.load(); },
                               [this](unsigned int* level, _T_E_PICTUREMODE mode) {
                                   ++reads;
                                   return lab.manager().GetPeakBrightnessWithPictureMode(level, mode);
                               },
                               [this](unsigned int level, _T_E_PICTUREMODE mode) {
                                   return lab.manager().SetPeakBrightnessWithPictureMode(level, mode);
                               }});
    }

    FacadeLab lab;
    std::atomic<bool> displayChangeTriggered{false};
    std::atomic<int> reads{0};
};

// The level word goes to the monitor unchanged: normal, high, the extended range's very high.
TEST_F(PeakBrightnessOnTheLab, AWrittenLevelIsWhatTheMonitorKeepsForThePictureMode) {
    EXPECT_EQ(peak().getPeakBrightness(kHdrMode), 0) << "nothing written yet: the normal level";

    // 0x102 is 258, which a single byte would cut to 2. The closing 0 has to replace it as a
    // stored word, since the map must still hold one entry afterwards.
    for (const std::uint16_t level : {std::uint16_t{1}, std::uint16_t{0x102}, std::uint16_t{0}}) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(peak().setPeakBrightness(kHdrMode, level));
        const auto kept = keptLevels(lab.monitor());
        ASSERT_EQ(kept.size(), 1u);  // one picture mode, the HDR one
        EXPECT_EQ(kept.begin()->second, level);
        EXPECT_EQ(peak().getPeakBrightness(kHdrMode), level);
    }
    EXPECT_EQ(peak().getPeakBrightness(ePictureModeREC709), 0);
}

TEST_F(PeakBrightnessOnTheLab, WhileADisplayChangeIsHandledTheReadIsZeroWithoutAskingTheMonitor) {
    ASSERT_TRUE(peak().setPeakBrightness(kHdrMode, 0x101));
    displayChangeTriggered = true;
    EXPECT_EQ(peak().getPeakBrightness(kHdrMode), 0);
    // The zero alone could also come from a failed read; the counter shows that the read callback
    // was not called.
    EXPECT_EQ(reads, 0);
    displayChangeTriggered = false;
    EXPECT_EQ(peak().getPeakBrightness(kHdrMode), 0x101);
}

TEST_F(PeakBrightnessOnTheLab, AMonitorThatRefusesGivesZeroAndNo) {
    lab.monitor().faults().failTransfers();
    EXPECT_FALSE(peak().setPeakBrightness(kHdrMode, 1));
    EXPECT_EQ(peak().getPeakBrightness(kHdrMode), 0);
    lab.monitor().faults().clear();
    EXPECT_TRUE(keptLevels(lab.monitor()).empty());
}

TEST(PeakBrightness, ValuesAboveSixteenBitsReadAsTheLargestOne) {
    const PeakBrightness peak({[] { return false; },
                               [](unsigned int* level, _T_E_PICTUREMODE) {
                                   *level = 70000;
                                   // With the status 0 the level is used, and 70000 is held at
                                   // 65535. Plain narrowing to 16 bits would give 70000 - 65536 =
                                   // 4464, a believable but wrong level.
                                   return 0;
                               },
                               {}});
    EXPECT_EQ(peak.getPeakBrightness(kHdrMode), 65535);
    EXPECT_FALSE(peak.setPeakBrightness(kHdrMode, 100));  // no writer
}

}  // namespace
}  // namespace app::facade::testing
