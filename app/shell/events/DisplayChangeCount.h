#pragma once

#include <atomic>
#include <cstdint>

namespace app::events {

// The application delegate's count of display changes it has handed to the
// engine restart since the restart last reset it, and its "display change
// received" flag. The engine's start queue reads the count, so both are atomic.
struct DisplayChangeCount {
    std::atomic<std::uint32_t> count{0};
    std::atomic<bool> received{false};
};

}  // namespace app::events
