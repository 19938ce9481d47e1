#include "facade/PeakBrightness.h"

#include <atomic>
#include <map>

#include <gtest/gtest.h>

#include "FacadeTestKit.h"

namespace app::facade::testing {
namespace {

constexpr _T_E_PICTUREMODE kHdrMode = ePictureModeP3D65PQ;

// The peak brightness the lab monitor keeps, by its own picture-mode value.
std::map<std::uint16_t, std::uint16_t> keptPeaks(const lab::VirtualMonitor& monitor) {
    std::map<std::uint16_t, std::uint16_t> kept;
    for (std::uint16_t value = 0; value < 256; ++value) {
        const auto record = monitor.pictureMode(value);
        if (record && record->peakBrightness) kept[value] = *record->peakBrightness;
    }
    return kept;
}

class PeakBrightnessOnTheLab : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(lab.start()); }

    PeakBrightness peak() {
        return PeakBrightness({[this] { return displayChangeTriggered.load(); },
                               [this](unsigned int* nits, _T_E_PICTUREMODE mode) {
                                   ++reads;
                                   return lab.manager().GetPeakBrightnessWithPictureMode(nits, mode);
                               },
                               [this](unsigned int nits, _T_E_PICTUREMODE mode) {
                                   return lab.manager().SetPeakBrightnessWithPictureMode(nits, mode);
                               }});
    }

    FacadeLab lab;
    std::atomic<bool> displayChangeTriggered{false};
    std::atomic<int> reads{0};
};

TEST_F(PeakBrightnessOnTheLab, AWrittenValueIsWhatTheMonitorKeepsForThePictureMode) {
    const auto panelPeak = static_cast<std::uint16_t>(lab.monitor().description().panel.peakLuminance);
    EXPECT_EQ(peak().getPeakBrightness(kHdrMode), panelPeak);  // nothing written yet

    for (const std::uint16_t nits : {std::uint16_t{599}, std::uint16_t{999}, std::uint16_t{0}}) {
        SCOPED_TRACE(nits);
        ASSERT_TRUE(peak().setPeakBrightness(kHdrMode, nits));
        const auto kept = keptPeaks(lab.monitor());
        ASSERT_EQ(kept.size(), 1u);  // one picture mode, the HDR one
        EXPECT_EQ(kept.begin()->second, nits);
        EXPECT_EQ(peak().getPeakBrightness(kHdrMode), nits);
    }
    EXPECT_EQ(peak().getPeakBrightness(ePictureModeREC709), panelPeak);
}

TEST_F(PeakBrightnessOnTheLab, WhileADisplayChangeIsHandledTheReadIsZeroWithoutAskingTheMonitor) {
    ASSERT_TRUE(peak().setPeakBrightness(kHdrMode, 599));
    displayChangeTriggered = true;
    EXPECT_EQ(peak().getPeakBrightness(kHdrMode), 0);
    EXPECT_EQ(reads, 0);
    displayChangeTriggered = false;
    EXPECT_EQ(peak().getPeakBrightness(kHdrMode), 599);
}

TEST_F(PeakBrightnessOnTheLab, AMonitorThatRefusesGivesZeroAndNo) {
    lab.monitor().faults().failTransfers();
    EXPECT_FALSE(peak().setPeakBrightness(kHdrMode, 599));
    EXPECT_EQ(peak().getPeakBrightness(kHdrMode), 0);
    lab.monitor().faults().clear();
    EXPECT_TRUE(keptPeaks(lab.monitor()).empty());
}

TEST(PeakBrightness, ValuesAboveSixteenBitsReadAsTheLargestOne) {
    const PeakBrightness peak({[] { return false; },
                               [](unsigned int* nits, _T_E_PICTUREMODE) {
                                   *nits = 70000;
                                   return 0;
                               },
                               {}});
    EXPECT_EQ(peak.getPeakBrightness(kHdrMode), 65535);
    EXPECT_FALSE(peak.setPeakBrightness(kHdrMode, 100));  // no writer
}

}  // namespace
}  // namespace app::facade::testing
