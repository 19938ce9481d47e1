#pragma once

// The 14-bit values of the lab's gamma tables.
namespace lab::testing {

// The value of full signal.
inline constexpr double kTopTableValue = 16383.0;

}  // namespace lab::testing
