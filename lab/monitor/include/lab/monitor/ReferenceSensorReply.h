#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "lab/description/Colorimetry.h"

namespace lab {

// One reading of the monitor's built-in reference sensor: the pattern shown and its XYZ.
struct SensorReading {
    std::array<std::uint16_t, 3> patchCodes{};
    Xyz xyz;
};

inline constexpr std::size_t kSensorReplyHeaderBytes = 9;
inline constexpr std::size_t kSensorReadingBytes = 32;

constexpr std::size_t sensorReplyLength(std::size_t readingCount) {
    return kSensorReplyHeaderBytes + kSensorReadingBytes * readingCount;
}

// Writes the reply for `readings` (the first of them has index `firstIndex`)
// into `reply`, big-endian throughout:
//   header:  [length word 4 = total length + 128][first index 3][reading count 2]
//   reading: [index 2][red 2][green 2][blue 2][X 8][Y 8][Z 8]
//   value:   [integer part 4, bit 31 the sign][millionths 4]
// Answers the bytes written, or 0 when `reply` is too small.
std::size_t encodeSensorReply(std::span<const SensorReading> readings, std::uint32_t firstIndex,
                              std::span<std::uint8_t> reply);

}  // namespace lab
