#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace platform::testing {

// An sRGB display profile made by Little CMS, a profile every ICC reader
// (colord's included) accepts; with a "vcgt" tag of three power curves when
// `videoCardGamma` is given.
std::vector<std::uint8_t> lcmsSrgbProfile(std::optional<double> videoCardGamma = std::nullopt);

}  // namespace platform::testing
