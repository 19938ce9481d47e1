#pragma once

#include <cstdint>
#include <optional>

namespace app::report::axes {

// Where the report's graph images and the on-screen chart put their values, in
// y-up pixels of each canvas (origin at the lower-left corner). The `...Pixel`
// functions give the exact position, the artwork draws its grids there; the
// graphs truncate it toward zero. A position that is not a number has no pixel.

inline constexpr int kChartCanvasWidth = 778;
inline constexpr int kChartCanvasHeight = 850;
inline constexpr int kToneCanvasWidth = 1379;
inline constexpr int kToneCanvasHeight = 850;
inline constexpr int kHdrCanvasWidth = 1307;
inline constexpr int kHdrCanvasHeight = 850;

// Chromaticity chart: x 0 to 0.8 spans pixels 57 to 728, y 0 to 0.9 spans 39 to 796.
double chartXPixel(double chromaticityX);
double chartYPixel(double chromaticityY);
std::optional<std::int32_t> chartX(double chromaticityX);
std::optional<std::int32_t> chartY(double chromaticityY);

// Tone response: levels 0 to 255 span 82 to 1356; linear values 0 to 1023 span
// 39 to 739; logarithmic values 0 to 600 (0.001 to 1000 cd/m2) span 39 to 739.
double toneXPixel(double level);
double toneYPixel(double value);
double dicomYPixel(double value);
std::optional<std::int32_t> toneX(std::int32_t level);
std::optional<std::int32_t> toneY(std::int32_t value);
std::optional<std::int32_t> dicomY(std::int32_t value);

// HDR luminance: step indices 0 to 99 span 84 to 1274; 0 to the full scale in
// cd/m2 spans 38 to 738. A luminance that is not a number counts as 0; a zero
// full scale has no pixel.
double hdrXPixel(double stepIndex);
double hdrYPixel(double luminance, std::uint32_t fullScale);
std::optional<std::int32_t> hdrX(std::int32_t stepIndex);
std::optional<std::int32_t> hdrY(double luminance, std::uint32_t fullScale);
// The same with a full scale of 1000 cd/m2.
std::optional<std::int32_t> hdrY(double luminance);

// The on-screen chart view: 156 view points per unit of x and y, (0, 0) at (23, 15).
inline constexpr double kChartViewOriginX = 23.0;
inline constexpr double kChartViewOriginY = 15.0;
inline constexpr double kChartViewPointsPerUnit = 156.0;
inline constexpr int kChartViewWidth = 165;
inline constexpr int kChartViewHeight = 165;
double chartViewX(double chromaticityX);
double chartViewY(double chromaticityY);

}  // namespace app::report::axes
