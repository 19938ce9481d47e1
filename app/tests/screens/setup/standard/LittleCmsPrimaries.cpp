/*
 * Reads a profile's three colorants with Little CMS, undoes the chromatic adaptation on each and
 * reduces the resulting XYZ to x and y. The local 3x3 inverse supplies the undo step, and when it
 * gives nothing the answer is empty too. A separate polynomial turns an x, y pair into a colour
 * temperature.
 */
#include "LittleCmsPrimaries.h"

#include <lcms2.h>

namespace setup_test {
namespace {

// The inverse of a 3x3 matrix (row by row); nothing when it is singular.
std::optional<std::array<double, 9>> inverse(const cmsFloat64Number* m) {
    const double det = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
                       m[2] * (m[3] * m[7] - m[4] * m[6]);
    if (det == 0.0) return std::nullopt;
    // The transposed cofactors over the determinant, again row by row.
    return std::array<double, 9>{(m[4] * m[8] - m[5] * m[7]) / det, (m[2] * m[7] - m[1] * m[8]) / det,
                                 (m[1] * m[5] - m[2] * m[4]) / det, (m[5] * m[6] - m[3] * m[8]) / det,
                                 (m[0] * m[8] - m[2] * m[6]) / det, (m[2] * m[3] - m[0] * m[5]) / det,
                                 (m[3] * m[7] - m[4] * m[6]) / det, (m[1] * m[6] - m[0] * m[7]) / det,
                                 (m[0] * m[4] - m[1] * m[3]) / det};
}

}  // namespace

std::optional<std::array<Chromaticity, 3>> littleCmsPrimaries(const std::filesystem::path& file) {
    cmsHPROFILE profile = cmsOpenProfileFromFile(file.c_str(), "r");
    if (profile == nullptr) return std::nullopt;
    std::optional<std::array<Chromaticity, 3>> primaries;
    // Tag data belongs to the open profile, so the handle is closed only after the last read.
    const auto* chad = static_cast<const cmsFloat64Number*>(cmsReadTag(profile, cmsSigChromaticAdaptationTag));
    const auto back = chad != nullptr ? inverse(chad) : std::nullopt;
    const cmsTagSignature tags[] = {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag};
    std::array<Chromaticity, 3> found{};
    int complete = 0;
    // With no adaptation matrix, or a singular one, the loop never runs and the count stays 0.
    for (std::size_t c = 0; back && c < 3; ++c) {
        const auto* xyz = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, tags[c]));
        if (xyz == nullptr) break;
        const double adapted[3] = {xyz->X, xyz->Y, xyz->Z};
        double source[3] = {};
        for (int row = 0; row < 3; ++row) {
            for (int k = 0; k < 3; ++k) source[row] += (*back)[static_cast<std::size_t>(row * 3 + k)] * adapted[k];
        }
        const double sum = source[0] + source[1] + source[2];
        found[c] = {source[0] / sum, source[1] / sum};
        ++complete;
    }
    // A missing colorant leaves the count below 3, so a partly filled array is never returned.
    if (complete == 3) primaries = found;
    cmsCloseProfile(profile);
    return primaries;
}

double mcCamyTemperature(double x, double y) {
    // For x 0.3127 and y 0.3290, n is about 0.1348 and the result about 6505 K.
    const double n = (x - 0.3320) / (0.1858 - y);
    return 449.0 * n * n * n + 3525.0 * n * n + 6823.3 * n + 5520.33;
}

}  // namespace setup_test
