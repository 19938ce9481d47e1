/*
 * Turns a recipe of chromaticities, gamma and luminance into the bytes of an ICC profile.
 * buildDisplayProfile samples the tone curve, solves for the amount of each primary that adds up
 * to the white, adapts the scaled primaries to D50 and hands the content to the engine's writer.
 * The "vcgt" tag is spliced into the finished bytes as the last step.
 */
#include "DisplayProfileRecipe.h"

#include <array>
#include <cmath>

#include "icc/ChromaticAdaptation.h"
#include "icc/IccHeader.h"
#include "icc/IccProfileWriter.h"
#include "icc/IccTagSplice.h"

namespace app::profiles {

namespace {

using tintor::icc::IccXyz;

// XYZ scaled to Y = 1; `c.y` must not be 0. D65 (0.3127, 0.3290) gives about {0.9505, 1, 1.0891}.
std::array<double, 3> xyzOf(Chromaticity c) { return {c.x / c.y, 1.0, (1.0 - c.x - c.y) / c.y}; }

// Solves a·s = b for a 3×3 `a` (columns given) by Cramer's rule.
std::optional<std::array<double, 3>> solve(const std::array<std::array<double, 3>, 3>& columns,
                                           const std::array<double, 3>& b) {
    const auto det = [](const std::array<std::array<double, 3>, 3>& c) {
        return c[0][0] * (c[1][1] * c[2][2] - c[2][1] * c[1][2]) - c[1][0] * (c[0][1] * c[2][2] - c[2][1] * c[0][2]) +
               c[2][0] * (c[0][1] * c[1][2] - c[1][1] * c[0][2]);
    };
    const double d = det(columns);
    // Primaries on one line make the determinant vanish; stopping here avoids dividing by it
    // below.
    if (std::fabs(d) < 1e-12) return std::nullopt;
    std::array<double, 3> s{};
    for (int i = 0; i < 3; ++i) {
        auto replaced = columns;
        replaced[i] = b;
        s[i] = det(replaced) / d;
    }
    return s;
}

std::vector<std::uint8_t> identityVideoCardGamma() {
    std::vector<std::uint8_t> tag{'v', 'c', 'g', 't', 0, 0, 0, 0, 0, 0, 0, 0 /* table */, 0, 3, 1, 0, 0, 2};
    for (int channel = 0; channel < 3; ++channel) {
        for (int i = 0; i < 256; ++i) {
            // 257 spreads 0..255 over the whole 16-bit range: 128 gives 32896 (0x8080), 255 gives
            // 65535. The high byte is stored first.
            const int value = i * 257;
            tag.push_back(static_cast<std::uint8_t>(value >> 8));
            tag.push_back(static_cast<std::uint8_t>(value & 0xFF));
        }
    }
    return tag;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> buildDisplayProfile(const DisplayProfileRecipe& recipe) {
    tintor::icc::IccProfileContent content;
    tintor::icc::Kest_VEDU_InitializeHeader(&content.header, 2.0F);
    content.header.dateTime = {2024, 1, 1, 0, 0, 0};  // fixed, so that every build writes the same bytes
    content.copyright = "Copyright (c) Lumivane";
    content.description = recipe.description;
    for (int i = 0; i < tintor::icc::kToneCurveEntries; ++i) {
        // Index 255 gives 65535, the largest value the 16-bit entry holds, whatever the gamma.
        const double value = std::pow(i / 255.0, recipe.gamma) * 65535.0;
        content.toneCurve[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(std::lround(value));
    }
    const std::array<std::array<double, 3>, 3> primaries{xyzOf(recipe.red), xyzOf(recipe.green), xyzOf(recipe.blue)};
    const auto white = xyzOf(recipe.white);
    const auto scale = solve(primaries, white);
    const auto adaptation =
        tintor::bradfordToD50({static_cast<float>(white[0]), static_cast<float>(white[1]), static_cast<float>(white[2])});
    if (!scale || !adaptation) return std::nullopt;
    std::array<IccXyz, 3> colorants{};
    for (int c = 0; c < 3; ++c) {
        std::array<double, 3> adapted{};
        for (int row = 0; row < 3; ++row) {
            // The matrix is stored row by row. Since the scaled primaries add up to the white, the
            // three adapted colorants add up to the adapted white.
            for (int k = 0; k < 3; ++k) adapted[row] += (*adaptation)[row * 3 + k] * primaries[c][k] * (*scale)[c];
        }
        colorants[c] = {static_cast<float>(adapted[0]), static_cast<float>(adapted[1]), static_cast<float>(adapted[2])};
    }
    content.redColorant = colorants[0];
    content.greenColorant = colorants[1];
    content.blueColorant = colorants[2];
    // The D50 white, matching colorants that were adapted to D50.
    content.mediaWhite = {0.9642F, 1.0F, 0.8249F};
    content.chromaticAdaptation = *adaptation;
    content.luminance = {0.0F, static_cast<float>(recipe.luminance), 0.0F};
    const std::vector<std::uint8_t> profile = tintor::icc::Kest_VEDU_MakeProfile(content);
    if (profile.empty()) return std::nullopt;
    return tintor::icc::withTag(profile, "vcgt", identityVideoCardGamma());
}


}  // namespace app::profiles
