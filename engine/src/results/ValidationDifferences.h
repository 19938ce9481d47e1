#pragma once

#include <cstddef>
#include <optional>

#include "color/ColorRecords.h"
#include "results/ValidationRecords.h"

// How far a measured validation patch lies from the colour its code should show.
namespace tintor {

struct PatchComparison {
    ColorTriple stLab;  // measured L*, a*, b* against the target white
    double dDeltaE94 = 0.0;
    double dDeltaE2000 = 0.0;
    double dDeltaEITP = 0.0;
    double dDeltaC = 0.0;
    double dDeltaH = 0.0;
    double dDeltaL = 0.0;
};

// The measured colour against the target colour of `code` under `target`; the
// measured colour comes first in every difference.
PatchComparison compareWithTarget(const _sMCColorXYZ& measured, const _SMCColorRGB& code,
                                  const _SMCClrInform& target);

// A reading with its chromaticity; (0, 0) for a reading of no light at all.
_sMCColorXYZ withChromaticity(double X, double Y, double Z);

// sum / count, or nothing ("no data") when the count is 0.
std::optional<double> meanOf(double sum, std::size_t count);

// Means and maxima of the per-patch ΔE94, ΔE2000 and ΔE ITP of the first
// `count` patches. Entry 0 (black) is left out of the sums and maxima, yet each
// mean divides by `count`. With no patches the means and maxima are 0.
void summarisePatchDifferences(_SValidationResult& record, std::size_t count);

}  // namespace tintor
