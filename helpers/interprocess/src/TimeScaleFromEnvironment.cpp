/*
 * Reads a clock scale from LUMIVANE_TIME_SCALE and hands it to the platform clock; without a
 * usable value the clock is left as it is.
 */
#include "helpers/TimeScaleFromEnvironment.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/Clock.h"
#include "platform/Logger.h"

namespace helpers {

std::optional<double> timeScaleFromEnvironment() {
    const char* text = std::getenv("LUMIVANE_TIME_SCALE");
    if (text == nullptr || text[0] == '\0') return std::nullopt;
    double scale = 0;
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, scale);
    // The whole text must be the number: "2x" stops at x and is refused. from_chars also reads
    // "inf" and "nan", hence the isfinite test.
    if (error != std::errc() || stop != end || !std::isfinite(scale) || scale < 0) {
        LV_LOG("LUMIVANE_TIME_SCALE \"%s\" is ignored: not a number of 0 or more", text);
        return std::nullopt;
    }
    return scale;
}

void applyTimeScaleFromEnvironment() {
    if (const auto scale = timeScaleFromEnvironment()) platform::Clock::setTimeScale(*scale);
}

}  // namespace helpers
