#pragma once

#include <QImage>

struct ValidationResultInfo;

namespace app::report {

// The report's chromaticity chart, 778 x 850 pixels: the measured primaries'
// triangle in black, 1 pixel wide, and an "X" whose field starts at the
// measured white point. A triangle or white point that is not a number is left out.
QImage chromaticityChartImage(const ValidationResultInfo& result);

}  // namespace app::report
