#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <utility>
#include <vector>

#include "../LabFixture.h"
#include "color/ColorRecords.h"
#include "lab/monitor/PatternBlocks.h"
#include "lab/monitor/VirtualMonitor.h"
#include "tone/LowGrayElement.h"

namespace {

// SMPTE ST 2084 and ITU-R BT.2100, worked out here from their published constants.
double pqLuminance(double signal) {
    const double m1 = 2610.0 / 16384.0, m2 = 2523.0 / 4096.0 * 128.0;
    const double c1 = 3424.0 / 4096.0, c2 = 2413.0 / 4096.0 * 32.0, c3 = 2392.0 / 4096.0 * 32.0;
    const double e = std::pow(signal, 1.0 / m2);
    return 10000.0 * std::pow(std::max(e - c1, 0.0) / (c2 - c3 * e), 1.0 / m1);
}
double hlgSceneLight(double signal) {
    const double a = 0.17883277, b = 0.28466892, c = 0.55991073;
    return signal <= 0.5 ? signal * signal / 3.0 : (std::exp((signal - c) / a) + b) / 12.0;
}
double hlgSystemGamma(double peak) {
    return peak > 400.0 && peak < 2000.0 ? 1.2 + 0.42 * std::log10(peak / 1000.0)
                                         : 1.2 * std::pow(1.111, std::log2(peak / 1000.0));
}

// The clipping-mode target of a MaxCLL: the ST 2084 curve scaled so that the
// highest code not above the MaxCLL shows the peak, the peak above it, never
// below the black.
double clippingTarget(int code, double peak, double black, double maxCll) {
    int clipCode = 0;
    while (clipCode < 1023 && pqLuminance((clipCode + 1) / 1023.0) <= maxCll) ++clipCode;
    const double light = code > clipCode ? peak : peak * pqLuminance(code / 1023.0) / pqLuminance(clipCode / 1023.0);
    return std::max(light, black);
}

// The BT.2100 HLG display light of a grey for the display's peak and black.
double hlgTarget(int code, double peak, double black) {
    const double gamma = hlgSystemGamma(peak);
    const double lift = std::sqrt(3.0 * std::pow(black / peak, 1.0 / gamma));
    const double signal = std::max(0.0, (1.0 - lift) * code / 1023.0 + lift);
    return peak * std::pow(hlgSceneLight(signal), gamma);
}

// HDR calibrations and their curve checks on the lab's HDR monitors.
class HdrOnTheLab : public LabFixture {
protected:
    // The run request for the target of the lab's description.
    AlgorithmInput hdrTarget(const std::optional<std::pair<double, double>>& blackAndPeak = std::nullopt) const {
        const lab::RunTarget& target = application->description().target;
        AlgorithmInput input = labCalibrationTarget();
        input.iProfileType = 1;
        input.iTargetBrightness = target.peakLuminance;
        input.bIsInternalPatternMonitor = true;
        input.eHDROption = target.hdr == lab::HdrTarget::Hlg ? 2 : target.hdr == lab::HdrTarget::Pq ? 1 : 3;
        input.eHDRCurveOption = target.curveOption;
        input.fSystemGamma = target.hdr == lab::HdrTarget::Hlg ? target.systemGamma : 1.2F;
        std::copy(target.kneePercentages.begin(), target.kneePercentages.end(), input.fPeakLuminances);
        input.iPeakLuminanceCount = static_cast<std::int32_t>(target.kneePercentages.size());
        if (blackAndPeak) {
            input.dHDRMinBrightness = blackAndPeak->first;
            input.dHDRMaxBrightness = blackAndPeak->second;
        }
        return input;
    }

    std::vector<int> statusesFrom(int first) const {
        std::vector<int> all = application->statuses();
        const auto start = std::find(all.begin(), all.end(), first);
        return {start, all.end()};
    }

    // Shows the 10-bit grey `code` of a pattern kind and MaxCLL level full
    // screen, reads it with the lab's instrument and ends the pattern.
    tintor::_sMCColorXYZ measureGrey(int code, int kind, int level) {
        application->setSdkInitialized(true);
        const auto block = lab::encodeTenBitGrey(static_cast<std::uint16_t>(code), 0,
                                                 static_cast<std::uint16_t>(level), static_cast<std::uint8_t>(kind), 0);
        EXPECT_EQ(application->sendPatternBlock(true, block.data(), static_cast<int>(block.size()), 2), 0);
        CalibratorOutputInformation reading;
        EXPECT_EQ(application->measure(&reading), 0);
        application->monitor().clearInternalPattern();
        return {reading.X, reading.Y, reading.Z};
    }

    // The mean ΔE ITP (BT.2124) of the greys 32i (i = 1..32, 1023 for the
    // last) of a pattern against a D65 target of `targetLight` cd/m², measured
    // through the lab's instrument.
    template <class TargetLight>
    double meanDeltaEITP(int kind, int level, TargetLight targetLight) {
        double sum = 0.0;
        for (int i = 1; i <= 32; ++i) {
            const int code = std::min(32 * i, 1023);
            const double Y = targetLight(code);
            const tintor::_sMCColorXYZ target{0.3127 / 0.329 * Y, Y, 0.3583 / 0.329 * Y};
            sum += tintor::calculatedEITP(target, measureGrey(code, kind, level), {});
        }
        return sum / 32.0;
    }

    // The peak and black a pattern shows: its top and bottom grey.
    std::pair<double, double> blackAndPeakOf(int kind, int level) {
        return {measureGrey(0, kind, level).Y, measureGrey(1023, kind, level).Y};
    }
};

constexpr int kPqClipping = 1;
constexpr int kHlg = 3;
constexpr int kHeaderPqClipping = 6;
constexpr int kHeaderPqSignal = 14;

TEST_F(HdrOnTheLab, APqCalibrationWritesItsBlocksAndItsCurvesMeasureOnTarget) {
    openLab("hdr-pq-1000.json");
    runCalibration(hdrTarget());
    ASSERT_EQ(application->statuses().back(), 330);
    ASSERT_EQ(application->calibrationResults().size(), 1U);
    const CalibrationResultInfo result = application->calibrationResults().front();
    EXPECT_EQ(result.fResultGamma, 100.0F);
    EXPECT_FALSE(result.bGammaReAdjustmentNeeded);
    EXPECT_LE(result.dAverageDeltaEITP, 3.0);
    std::printf("[ HDR PQ ] result: peak %.1f, black %.3f cd/m2, mean dE ITP %.3f\n", result.d_HDR_Max_Brightness,
                result.d_HDR_Min_Brightness, result.dAverageDeltaEITP);

    // The picture mode keeps one clipping and one HDR-signal block per MaxCLL choice.
    const auto mode = application->monitor().pictureMode(application->monitor().activePictureMode());
    ASSERT_TRUE(mode.has_value());
    std::set<std::pair<int, int>> blocks;
    for (const auto& block : mode->hdrBlocks) blocks.emplace(block.header, block.maxCll);
    std::set<std::pair<int, int>> expected;
    std::vector<int> maxClls;
    for (const auto& block : mode->hdrBlocks) {
        if (block.header == kHeaderPqClipping) maxClls.push_back(block.maxCll);
    }
    ASSERT_EQ(maxClls.size(), 5U);
    for (const int maxCll : maxClls) {
        expected.emplace(kHeaderPqClipping, maxCll);
        expected.emplace(kHeaderPqSignal, maxCll);
    }
    EXPECT_EQ(blocks, expected);

    // Each clipping curve, measured here against the ST 2084 curve clipped at its MaxCLL.
    for (const int maxCll : maxClls) {
        SCOPED_TRACE(maxCll);
        const auto [black, peak] = blackAndPeakOf(kPqClipping, maxCll);
        const double mean = meanDeltaEITP(kPqClipping, maxCll,
                                          [&](int code) { return clippingTarget(code, peak, black, maxCll); });
        std::printf("[ HDR PQ ] clipping at MaxCLL %5d: peak %.1f, black %.3f cd/m2, mean dE ITP %.3f\n", maxCll, peak,
                    black, mean);
        EXPECT_LE(mean, 3.0);
    }

    // The validation of the calibrated panel with the calibration's peak and black.
    runValidation(hdrTarget(std::pair{result.d_HDR_Min_Brightness, result.d_HDR_Max_Brightness}),
                  eValidationMethodBasic);
    EXPECT_EQ(statusesFrom(356), (std::vector<int>{356, 355}));
    ASSERT_EQ(application->validationResults().size(), 1U);
    const ValidationResultInfo validation = application->validationResults().front();
    EXPECT_EQ(validation.fResultGamma, 100.0F);
    EXPECT_FALSE(validation.bGammaReAdjustmentNeeded);
    EXPECT_LE(validation.dAverageDeltaEITP, 3.0);
    std::printf("[ HDR PQ ] validation: mean dE ITP %.3f\n", validation.dAverageDeltaEITP);
}

TEST_F(HdrOnTheLab, TheSameChecksFailOnAPanelWhoseToneMapWasNeverWritten) {
    openLab("hdr-pq-1000.json");
    runValidation(hdrTarget(std::pair{0.05, 1000.0}), eValidationMethodBasic);
    EXPECT_EQ(statusesFrom(356), (std::vector<int>{356, 355}));
    ASSERT_EQ(application->validationResults().size(), 1U);
    const ValidationResultInfo validation = application->validationResults().front();
    EXPECT_EQ(validation.fResultGamma, -1.0F);
    EXPECT_TRUE(validation.bGammaReAdjustmentNeeded);
    EXPECT_GT(validation.dAverageDeltaEITP, 3.0);
    std::printf("[ HDR PQ uncalibrated ] validation: mean dE ITP %.3f\n", validation.dAverageDeltaEITP);

    const auto [black, peak] = blackAndPeakOf(kPqClipping, 10000);
    const double mean =
        meanDeltaEITP(kPqClipping, 10000, [&](int code) { return clippingTarget(code, peak, black, 10000.0); });
    std::printf("[ HDR PQ uncalibrated ] clipping at MaxCLL 10000: mean dE ITP %.3f\n", mean);
    EXPECT_GT(mean, 3.0);
}

TEST_F(HdrOnTheLab, AnHlgCalibrationPassesItsCheck) {
    openLab("hdr-hlg.json");
    runCalibration(hdrTarget());
    ASSERT_EQ(application->statuses().back(), 330);
    ASSERT_EQ(application->calibrationResults().size(), 1U);
    const CalibrationResultInfo result = application->calibrationResults().front();
    EXPECT_EQ(result.fResultGamma, 100.0F);
    EXPECT_LE(result.dAverageDeltaEITP, 3.0);
    std::printf("[ HDR HLG ] result: peak %.1f, black %.3f cd/m2, mean dE ITP %.3f\n", result.d_HDR_Max_Brightness,
                result.d_HDR_Min_Brightness, result.dAverageDeltaEITP);

    // Measured here against BT.2100 HLG on the display's own peak and black.
    const auto [black, peak] = blackAndPeakOf(kHlg, 0);
    const double mean = meanDeltaEITP(kHlg, 0, [&](int code) { return hlgTarget(code, peak, black); });
    std::printf("[ HDR HLG ] measured: peak %.1f, black %.3f cd/m2, mean dE ITP %.3f\n", peak, black, mean);
    EXPECT_LE(mean, 3.0);
}

}  // namespace
