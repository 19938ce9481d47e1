#pragma once

#include <array>
#include <filesystem>
#include <optional>

// What Little CMS reads from a matrix display profile, as an independent
// check of the engine's profile reader.
namespace setup_test {

struct Chromaticity {
    double x = 0.0;
    double y = 0.0;
};

// The red, green and blue primaries: the colorant tags taken back through the
// inverse of the profile's chromatic adaptation; nothing when a tag is missing.
std::optional<std::array<Chromaticity, 3>> littleCmsPrimaries(const std::filesystem::path& file);

// McCamy's approximation of the correlated colour temperature (Color Res. Appl. 17, 1992).
double mcCamyTemperature(double x, double y);

}  // namespace setup_test
