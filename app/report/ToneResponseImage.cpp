/*
 * Draws the tone-response graph by turning the plotted rows into pixel positions and stroking them
 * over the artwork of the chosen form. The same dicomForm flag has to reach the values, the axis
 * and the artwork, or the curves would not match the grid behind them.
 */
#include "report/ToneResponseImage.h"

#include "report/ArtworkNames.h"
#include "report/GraphAxes.h"
#include "report/GraphCurves.h"
#include "report/GraphFrame.h"
#include "report/TonePlotValues.h"

namespace app::report {
namespace {

CurveSamples toneSamples(const PlotRow& row, bool dicomForm) {
    CurveSamples samples(row.size());
    for (std::size_t level = 0; level < row.size(); ++level) {
        // Level 0 is kept even at 0, since it starts the curve; elsewhere 0 means there is no
        // point.
        if (level != 0 && row[level] == 0) continue;
        const std::optional<std::int32_t> x = axes::toneX(static_cast<std::int32_t>(level));
        const std::optional<std::int32_t> y = dicomForm ? axes::dicomY(row[level]) : axes::toneY(row[level]);
        // A sample needs both coordinates; otherwise its entry stays as constructed, and the index
        // remains the level.
        if (x && y) samples[level] = QPoint(*x, *y);
    }
    return samples;
}

}  // namespace

QImage toneResponseImage(const ValidationResultInfo& result, const MainViewData& target, bool dicomForm) {
    const TonePlot plot = tonePlotValues(result, target, dicomForm);
    return drawGraph(QSize(axes::kToneCanvasWidth, axes::kToneCanvasHeight),
                     dicomForm ? kToneDicomArtwork : kToneLinearArtwork, [&](ReportSurface& surface) {
                         if (plot.target) {
                             strokeCurve(surface, toneSamples(*plot.target, dicomForm), targetCurveColor(), kCurveWidth);
                         }
                         if (plot.measured) {
                             strokeCurve(surface, toneSamples(*plot.measured, dicomForm), measuredCurveColor(),
                                         kCurveWidth);
                         }
                     });
}

}  // namespace app::report
