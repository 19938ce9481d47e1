#pragma once

#include <cstddef>

namespace platform::testing {

// How many file descriptors this process holds open (tests for leaks).
std::size_t openDescriptorCount();

}  // namespace platform::testing
