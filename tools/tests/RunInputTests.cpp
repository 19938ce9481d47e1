/*
 * Checks how a run target becomes the AlgorithmInput handed to the engine, and how the same target
 * is described in words. The SDR test starts from a default target, the HDR tests from hdrTarget.
 * A luminance range is passed only for a validation, and its absence has to show in the input as a
 * maximum of zero.
 */
#include <gtest/gtest.h>

#include "RunInput.h"

namespace driver {
namespace {

// Sets a system gamma for HLG only and knees for the PQ kinds only; the other field keeps its
// default, which the expected values below rely on.
lab::RunTarget hdrTarget(lab::HdrTarget kind) {
    lab::RunTarget target;
    target.hdr = kind;
    target.peakLuminance = 600;
    target.curveOption = 3;
    if (kind == lab::HdrTarget::Hlg) {
        target.systemGamma = 1.1F;
    } else {
        target.kneePercentages = {100.0F, 62.5F, 60.0F};
    }
    return target;
}

TEST(RunInput, AnSdrTargetAsksForItsWhiteGammaAndLuminanceWithoutHdr) {
    lab::RunTarget target;
    target.luminance = 160;
    target.gamma = 2.4;
    // White point is not set above, so the 6500 K and the x and y expected here come from the
    // target's defaults.
    const AlgorithmInput input = runInput(target, true);
    EXPECT_EQ(input.eHDROption, 0);
    EXPECT_EQ(input.iTargetBrightness, 160);
    EXPECT_FLOAT_EQ(input.fTargetGamma, 2.4F);
    EXPECT_EQ(input.iTargetColorTemp, 6500);
    EXPECT_FLOAT_EQ(input.fWhitePointX, 0.3127F);
    EXPECT_FLOAT_EQ(input.fWhitePointY, 0.3290F);
    // The second argument is true here and in most HDR cases, yet it switches the internal
    // patterns on only for HDR; with false they stay off there too.
    EXPECT_TRUE(input.bNoGamutMapping);
    EXPECT_FALSE(input.bIsInternalPatternMonitor) << "SDR runs draw their patches on the host";
    EXPECT_EQ(input.iPeakLuminanceCount, 0);
    EXPECT_EQ(describeTarget(target), "6500 K (x 0.3127 y 0.3290), gamma 2.4, 160 cd/m2");
}

TEST(RunInput, HdrTargetsAskForTheirOptionPeakCurveOptionAndCurveParameters) {
    const struct {
        lab::HdrTarget kind;
        int option;
        float systemGamma;
        int knees;
        const char* described;
    } cases[] = {
        {lab::HdrTarget::Pq, 1, 1.2F, 3,
         "HDR PQ, clipping and HDR-signal curves, peak 600 cd/m2, 6500 K (x 0.3127 y 0.3290), curve option 3, "
         "knees 100/62.5/60 %"},
        {lab::HdrTarget::PqSignalOnly, 3, 1.2F, 3,
         "HDR PQ, HDR-signal curves, peak 600 cd/m2, 6500 K (x 0.3127 y 0.3290), curve option 3, knees 100/62.5/60 %"},
        {lab::HdrTarget::Hlg, 2, 1.1F, 0,
         "HDR HLG, peak 600 cd/m2, 6500 K (x 0.3127 y 0.3290), curve option 3, system gamma 1.10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        const lab::RunTarget target = hdrTarget(c.kind);
        const AlgorithmInput input = runInput(target, true);
        EXPECT_EQ(input.eHDROption, c.option);
        // For HDR the target brightness is the peak, not the target's luminance field, which
        // hdrTarget leaves alone.
        EXPECT_EQ(input.iTargetBrightness, 600);
        EXPECT_EQ(input.eHDRCurveOption, 3);
        // For both PQ kinds 1.2 is expected although hdrTarget sets no system gamma.
        EXPECT_FLOAT_EQ(input.fSystemGamma, c.systemGamma);
        EXPECT_EQ(input.iPeakLuminanceCount, c.knees);
        // Despite the field's name the entries are percentages, copied unchanged and in order:
        // 100, 62.5, 60. HLG expects a count of 0 and skips the loop.
        for (int k = 0; k < c.knees; ++k) EXPECT_FLOAT_EQ(input.fPeakLuminances[k], target.kneePercentages[k]);
        EXPECT_TRUE(input.bIsInternalPatternMonitor);
        EXPECT_EQ(input.iProfileType, 1);
        EXPECT_EQ(input.iTargetColorTemp, 6500);
        EXPECT_EQ(input.dHDRMaxBrightness, 0.0) << "a calibration judges against what it finds";
        EXPECT_FALSE(runInput(target, false).bIsInternalPatternMonitor);
        // Knees print without padding zeros (62.5, 60), while the system gamma has two decimals
        // (1.10).
        EXPECT_EQ(describeTarget(target), c.described);
    }
}

TEST(RunInput, AnHdrValidationJudgesBetweenTheBlackAndPeakTheCalibrationFound) {
    lab::RunTarget target = hdrTarget(lab::HdrTarget::Hlg);
    target.systemGamma = lab::RunTarget::kDerivedSystemGamma;
    // Black comes first and peak second in the range; swapped values would still compile.
    const AlgorithmInput input = runInput(target, true, HdrLuminanceRange{0.05, 498.5});
    EXPECT_DOUBLE_EQ(input.dHDRMinBrightness, 0.05);
    EXPECT_DOUBLE_EQ(input.dHDRMaxBrightness, 498.5);
    // The constant for a derived gamma reaches the engine as the plain number 100, so the
    // description must put it in words instead of printing it as a gamma.
    EXPECT_FLOAT_EQ(input.fSystemGamma, 100.0F) << "100 asks the engine to derive it";
    EXPECT_NE(describeTarget(target).find("system gamma derived from the peak"), std::string::npos);
}

TEST(RunInput, AKneeListLongerThanTheRunRecordIsCutToItsTenEntries) {
    lab::RunTarget target = hdrTarget(lab::HdrTarget::Pq);
    // Twelve entries go in and the count must say 10: the surplus is dropped without rejecting the
    // target, and a higher count would send a reader past the record's end.
    target.kneePercentages.assign(12, 50.0F);
    EXPECT_EQ(runInput(target, true).iPeakLuminanceCount, 10);
}

}  // namespace
}  // namespace driver
