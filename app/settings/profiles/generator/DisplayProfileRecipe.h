#pragma once

// A matrix display profile built with the engine's profile writer from its
// primaries, white, gamma and luminance (with an identity "vcgt").
#include <cstdint>
#include <optional>
#include <vector>

namespace app::profiles {

struct Chromaticity {
    double x = 0.0;
    double y = 0.0;
};

struct DisplayProfileRecipe {
    const char* fileName;
    const char* description;
    Chromaticity red, green, blue, white;
    double gamma;
    double luminance;  // cd/m²
};

inline constexpr Chromaticity kD65{0.3127, 0.3290};

// The profile's bytes; nothing when the primaries are degenerate.
std::optional<std::vector<std::uint8_t>> buildDisplayProfile(const DisplayProfileRecipe& recipe);

}  // namespace app::profiles
