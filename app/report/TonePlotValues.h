#pragma once

#include <array>
#include <cstdint>
#include <optional>

struct MainViewData;
struct ValidationResultInfo;

namespace app::report {

// Plotted values of one tone-response curve, one per 8-bit level; 0 marks a
// level without a point (level 0 always starts the curve).
using PlotRow = std::array<std::int32_t, 256>;

// The two curves of the tone-response graph. A curve that cannot be plotted
// (a zero or undefined value at level 255, a zero peak, a BT.1886 target
// without shape) is left out rather than drawn from undefined numbers.
struct TonePlot {
    std::optional<PlotRow> target;
    std::optional<PlotRow> measured;
};

// The levels of the 21 grey patches: floor(k * 255 / 20).
std::array<std::int32_t, 21> greyPatchLevels();

// Linear form: each curve relative to its own value at level 255, which plots as 1024.
// Logarithmic (DICOM) form: 100 * log10(luminance / 0.001 cd/m2), rounded; only
// a DICOM target has a target curve there.
TonePlot tonePlotValues(const ValidationResultInfo& result, const MainViewData& target, bool dicomForm);

// The logarithmic plotted value of a luminance in cd/m2: 0 (no point) below
// 0.001 cd/m2 or for a value that is not a number.
std::int32_t logarithmicPlotValue(double luminance);

}  // namespace app::report
