/*
 * Gives the present in whole milliseconds, either straight from the system or extrapolated from an
 * anchor, a wall and a steady reading taken together. A mutex guards that pair.
 */
#include "WallClock.h"

#include <chrono>
#include <mutex>

#include "platform/Clock.h"

namespace helpers::tidewatch {
namespace {

struct Anchor {
    std::chrono::system_clock::time_point wall = std::chrono::system_clock::now();
    std::chrono::steady_clock::time_point steady = std::chrono::steady_clock::now();
};

std::mutex anchorMutex;

Anchor& anchor() {
    static Anchor value;
    return value;
}

}  // namespace

platform::Date wallClockNow() {
    const double scale = platform::Clock::timeScale();
    const auto wall = std::chrono::system_clock::now();
    std::lock_guard lock(anchorMutex);
    if (scale == 1.0 || scale <= 0.0) {
        anchor() = {wall, std::chrono::steady_clock::now()};
        return std::chrono::floor<std::chrono::milliseconds>(wall);
    }
    // At scale 0.1, 2 steady seconds since the anchor count as 20 wall seconds.
    const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - anchor().steady) / scale;
    return std::chrono::floor<std::chrono::milliseconds>(
        anchor().wall + std::chrono::duration_cast<std::chrono::system_clock::duration>(elapsed));
}

void anchorWallClock() {
    std::lock_guard lock(anchorMutex);
    // The empty braces run the member defaults again, reading both clocks now.
    anchor() = {};
}

}  // namespace helpers::tidewatch
