/*
 * Converts measured values to pixel positions with one linear formula per axis. The functions
 * ending in Pixel return exact doubles, and their shorter-named partners truncate these to
 * optional whole pixels. Y grows with the plotted value, so turning it to Qt's downward direction
 * is left to the drawing side.
 */
#include "report/GraphAxes.h"

#include <cmath>

#include "platform/NumericConversion.h"

namespace app::report::axes {
namespace {

std::optional<std::int32_t> truncatedPixel(double pixel) {
    return platform::truncateClamped<std::int32_t>(pixel);
}

// Puts a luminance that is not a number on the HDR baseline, whereas the chart axes pass such a
// value on and yield no pixel.
double zeroWhenNotANumber(double value) {
    return std::isnan(value) ? 0.0 : value;
}

constexpr double kHdrPlotHeight = 700.0;
constexpr double kHdrBaseline = 38.0;
constexpr std::uint32_t kDefaultHdrFullScale = 1000;

}  // namespace

double chartXPixel(double chromaticityX) { return 838.75 * chromaticityX + 57.0; }
double chartYPixel(double chromaticityY) { return (757.0 / 0.9) * chromaticityY + 39.0; }
std::optional<std::int32_t> chartX(double chromaticityX) { return truncatedPixel(chartXPixel(chromaticityX)); }
std::optional<std::int32_t> chartY(double chromaticityY) { return truncatedPixel(chartYPixel(chromaticityY)); }

double toneXPixel(double level) { return (1274.0 / 255.0) * level + 82.0; }
// Value 0 lies at 39 and 1023 at 739; the DICOM axis below reaches the same 739 at 600.
double toneYPixel(double value) { return (700.0 / 1023.0) * value + 39.0; }
double dicomYPixel(double value) { return (7.0 / 6.0) * value + 39.0; }
std::optional<std::int32_t> toneX(std::int32_t level) { return truncatedPixel(toneXPixel(level)); }
std::optional<std::int32_t> toneY(std::int32_t value) { return truncatedPixel(toneYPixel(value)); }
std::optional<std::int32_t> dicomY(std::int32_t value) { return truncatedPixel(dicomYPixel(value)); }

double hdrXPixel(double stepIndex) { return 12.03 * stepIndex + 84.0; }

double hdrYPixel(double luminance, std::uint32_t fullScale) {
    // With full scale 1000, a luminance of 500 gives 0.7 * 500 + 38 = 388. There is no zero test
    // here, so a direct caller must pass a nonzero full scale.
    return (kHdrPlotHeight / static_cast<double>(fullScale)) * zeroWhenNotANumber(luminance) + kHdrBaseline;
}

std::optional<std::int32_t> hdrX(std::int32_t stepIndex) { return truncatedPixel(hdrXPixel(stepIndex)); }

std::optional<std::int32_t> hdrY(double luminance, std::uint32_t fullScale) {
    // Stops a division by zero, which would give an infinite or undefined position.
    if (fullScale == 0) return std::nullopt;
    return truncatedPixel(hdrYPixel(luminance, fullScale));
}

std::optional<std::int32_t> hdrY(double luminance) { return hdrY(luminance, kDefaultHdrFullScale); }

double chartViewX(double chromaticityX) { return kChartViewPointsPerUnit * chromaticityX + kChartViewOriginX; }
double chartViewY(double chromaticityY) { return kChartViewPointsPerUnit * chromaticityY + kChartViewOriginY; }

}  // namespace app::report::axes
