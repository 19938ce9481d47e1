/*
 * Turns one HDR validation series into a graph of luminance over signal steps. The series is
 * picked from the result, and the full scale follows from the target brightness and the measured
 * peak. That same scale then places both curves and selects the background picture, so curves and
 * grid agree. Raw luminances first pass a filter that empties near-zero samples, then become
 * pixels at every third step.
 */
#include "report/HdrLuminanceImage.h"

#include <cmath>

#include "platform/NumericConversion.h"
#include "report/ArtworkNames.h"
#include "report/GraphAxes.h"
#include "report/GraphCurves.h"
#include "report/GraphFrame.h"
#include "screens/data/MainViewData.h"
#include "tintor/ResultRecords.h"

namespace app::report {
namespace {

constexpr std::int32_t kStepsPerSample = 3;
// 33 samples times 3 steps end at index 99, hence 100 entries.
constexpr std::size_t kStepCount = 100;  // index 0 is the origin, samples at 3, 6, ... 99

CurveSamples hdrCurveSamples(const HdrSamples& samples, std::uint32_t fullScale) {
    CurveSamples curve(kStepCount);
    // Both optionals are dereferenced unchecked, so fullScale must not be 0, which has no pixel.
    curve[0] = QPoint(*axes::hdrX(0), *axes::hdrY(0.0, fullScale));
    for (std::size_t sample = 0; sample < samples.size(); ++sample) {
        if (!samples[sample]) continue;
        // Sample 0 lands on step 3 and sample 32 on step 99, leaving index 0 to the origin.
        const std::int32_t step = kStepsPerSample * static_cast<std::int32_t>(sample + 1);
        const std::optional<std::int32_t> x = axes::hdrX(step);
        const std::optional<std::int32_t> y = axes::hdrY(*samples[sample], fullScale);
        if (x && y) curve[static_cast<std::size_t>(step)] = QPoint(*x, *y);
    }
    return curve;
}

}  // namespace

const sHDRValidation* hdrSeries(const ValidationResultInfo& result, const HdrSeriesChoice& choice) {
    // For HLG the index and the clipping flag are ignored.
    if (!choice.isPq) return &result.HDR_HLG_Result;
    if (choice.index < 0 || choice.index >= kHdrMaxCllChoices) return nullptr;
    const auto index = static_cast<std::size_t>(choice.index);
    return choice.isClipped ? &result.HDR_PQ_Clipping_Result[index] : &result.HDR_PQ_Signal_Result[index];
}

std::int32_t hdrFullScale(std::int32_t targetBrightness, std::int32_t measuredPeak) {
    if (targetBrightness == 400 || targetBrightness == 500 || targetBrightness == 600) return targetBrightness;
    // The first scale that holds the peak wins, so the list must ascend: a target of 300 with a
    // peak of 450 gives 500. A peak above the last entry keeps that entry.
    for (const std::int32_t fullScale : kHdrFullScales) {
        if (measuredPeak <= fullScale) return fullScale;
    }
    return kHdrFullScales.back();
}

std::int32_t measuredPeakOf(const ValidationResultInfo& result) {
    return platform::truncateClamped<std::int32_t>(result.fResultBrightness).value_or(0);
}

HdrSamples hdrSamples(const double (&luminances)[33]) {
    HdrSamples samples{};
    for (std::size_t sample = 0; sample < samples.size(); ++sample) {
        const double value = luminances[sample];
        // Scaling by 1000 before truncating sets the threshold: 0.0009 becomes 0 and stays empty,
        // 0.0015 becomes 1 and is kept unrounded.
        if (!std::isnan(value) && platform::truncateClamped<std::int64_t>(1000.0 * value).value_or(0) != 0) {
            samples[sample] = value;
        }
    }
    return samples;
}

std::optional<HdrGraph> hdrLuminanceImage(const ValidationResultInfo& result, const MainViewData& target,
                                          const HdrSeriesChoice& choice) {
    const sHDRValidation* series = hdrSeries(result, choice);
    if (series == nullptr) return std::nullopt;
    HdrGraph graph;
    graph.measuredPeak = measuredPeakOf(result);
    graph.fullScale = hdrFullScale(target.brightness, graph.measuredPeak);
    const auto fullScale = static_cast<std::uint32_t>(graph.fullScale);
    const CurveSamples targetCurve = hdrCurveSamples(hdrSamples(series->dTargetBrightness), fullScale);
    const CurveSamples measuredCurve = hdrCurveSamples(hdrSamples(series->dMeasuredBrightness), fullScale);
    graph.image = drawGraph(QSize(axes::kHdrCanvasWidth, axes::kHdrCanvasHeight), hdrArtworkName(graph.fullScale),
                            [&](ReportSurface& surface) {
                                strokeCurve(surface, targetCurve, targetCurveColor(), kCurveWidth);
                                strokeCurve(surface, measuredCurve, measuredCurveColor(), kCurveWidth);
                            });
    return graph;
}

}  // namespace app::report
