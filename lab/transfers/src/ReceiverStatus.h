#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Status answers and the fault log the receivers share.
namespace lab::transfers {

constexpr std::uint16_t kStatusGoOn = 0;
constexpr std::uint16_t kStatusError = 1;  // for STM: busy
constexpr std::uint16_t kStatusApplied = 2;

using FaultLog = std::vector<std::string>;

}  // namespace lab::transfers
