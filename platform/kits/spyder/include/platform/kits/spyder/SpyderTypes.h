#pragma once

#include <cstdint>

// What the three Spyder libraries share. Every call answers 1 on success and
// any other byte on failure; the detailed error then tells why.
using DC_RESULT = std::uint8_t;

inline constexpr DC_RESULT DC_SUCCESS = 1;
inline constexpr DC_RESULT DC_FAILURE = 0;

// Detailed errors.
inline constexpr std::uint8_t DC_ERROR_NONE = 0;
inline constexpr std::uint8_t DC_ERROR_NO_DEVICE = 1;
inline constexpr std::uint8_t DC_ERROR_NOT_STARTED = 2;
inline constexpr std::uint8_t DC_ERROR_BAD_ARGUMENT = 3;
inline constexpr std::uint8_t DC_ERROR_NO_CALIBRATION = 4;
inline constexpr std::uint8_t DC_ERROR_MEASUREMENT_FAILED = 5;

// Written by the start-up call: two identification values and eight serial bytes.
struct DC_STARTUP_RECORD {
    std::uint16_t firstValue = 0;
    std::uint16_t secondValue = 0;
    std::uint8_t serial[8] = {};
};
static_assert(sizeof(DC_STARTUP_RECORD) == 12);
