#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace lab {

// The targets a picture-mode block carries. A calibration block (purpose 0,
// 39 bytes) holds all of them; a validation block (purpose 1, 7 bytes) only
// the picture mode and the purpose. Multi-byte fields are big-endian.
struct TargetInformation {
    std::uint16_t pictureMode = 0;
    std::uint16_t purpose = 0;
    std::uint16_t colorSpaceCode = 0;
    // Red x, y, green x, y, blue x, y. Each is sent as its integer part and
    // round(p x 10000); the second gives the value.
    std::array<double, 6> primaries{};
    std::uint16_t colorTemperature = 0;
    std::uint16_t luminance = 0;  // 10000 stands for 1000 cd/m^2
    std::uint16_t gammaCode = 0;
};

inline constexpr std::size_t kCalibrationTargetBytes = 39;
inline constexpr std::size_t kValidationTargetBytes = 7;

// Nothing for a block whose length does not fit its purpose, an unknown
// purpose, a primary outside 0..1, or trailing bytes that are not 0.
std::optional<TargetInformation> decodeTargetInformation(std::span<const std::uint8_t> block);

}  // namespace lab
