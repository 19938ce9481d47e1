#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include <QImage>

struct MainViewData;
struct ValidationResultInfo;
struct sHDRValidation;

namespace app::report {

// Which HDR validation series a graph shows.
struct HdrSeriesChoice {
    bool isPq = false;
    std::int32_t index = 0;  // 0 to 4, PQ series only
    bool isClipped = false;
};

// The series chosen, or none for a PQ index outside 0 to 4.
const sHDRValidation* hdrSeries(const ValidationResultInfo& result, const HdrSeriesChoice& choice);

// The graph's full scale in cd/m2: the target brightness when it is 400, 500
// or 600, else the measured peak rounded up to hundreds from 200 to 1000.
std::int32_t hdrFullScale(std::int32_t targetBrightness, std::int32_t measuredPeak);

// The measured white luminance truncated to whole cd/m2 (0 when not a number).
std::int32_t measuredPeakOf(const ValidationResultInfo& result);

// One sample per step: the value where it is at least 0.001 cd/m2 in magnitude,
// else empty (no point); values that are not numbers have no point either.
using HdrSamples = std::array<std::optional<double>, 33>;
HdrSamples hdrSamples(const double (&luminances)[33]);

struct HdrGraph {
    QImage image;                // 1307 x 850 pixels
    std::int32_t fullScale = 0;  // cd/m2
    std::int32_t measuredPeak = 0;
};

// The HDR luminance graph of one series: target in green, then measured in red,
// both from the origin, over the artwork of the full scale. Samples above the
// full scale are drawn above the plot, as far as the picture reaches.
// None for a series that does not exist.
std::optional<HdrGraph> hdrLuminanceImage(const ValidationResultInfo& result, const MainViewData& target,
                                          const HdrSeriesChoice& choice);

}  // namespace app::report
