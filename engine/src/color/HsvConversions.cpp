/*
 * Converts between 8-bit RGB codes and hue, saturation and value. Each function fills the caller's
 * record and returns a reference to it. Codes are truncated on the way back, so a round trip can
 * come out one code lower.
 */
#include "color/HsvConversions.h"

#include <algorithm>
#include <cmath>

#include "platform/NumericConversion.h"

namespace tintor {

namespace {

std::int32_t codeOf(double channel) {
    // Truncates instead of rounding, so 254.7 becomes 254, and holds results outside 0..255 at the
    // nearest limit.
    return platform::truncateClamped<std::int32_t>(channel * 255.0, 0, 255).value_or(0);
}

}  // namespace

ColorTriple& RGB2HSV(ColorTriple& out, const _SMCColorRGB& rgb) {
    const double r = rgb.iRed / 255.0;
    const double g = rgb.iGreen / 255.0;
    const double b = rgb.iBlue / 255.0;
    const double maximum = std::max({r, g, b});
    const double delta = maximum - std::min({r, g, b});
    double hue = 0.0;
    // Greys have no spread between channels; they keep hue 0 and avoid dividing by zero.
    if (delta > 0.0) {
        if (maximum == r) {
            hue = 60.0 * ((g - b) / delta);
        } else if (maximum == g) {
            hue = 60.0 * (2.0 + (b - r) / delta);
        } else {
            hue = 60.0 * (4.0 + (r - g) / delta);
        }
        // Reds leaning to blue come out negative: (255, 0, 128) gives about −30° and becomes 330°.
        if (hue < 0.0) hue += 360.0;
    }
    const double saturation = maximum > 0.0 ? 100.0 * delta / maximum : 0.0;
    out = {hue, saturation, 100.0 * maximum};
    return out;
}

_SMCColorRGB& HSV2RGB(_SMCColorRGB& out, const ColorTriple& hsv) {
    const double hue = hsv.dFirst;
    const double value = hsv.dThird / 100.0;
    const double chroma = value * hsv.dSecond / 100.0;
    // The middle channel rises and falls within each 120° of hue: at 90° it is half the chroma, at
    // 60° all of it.
    const double second = chroma * (1.0 - std::fabs(std::fmod(hue / 60.0, 2.0) - 1.0));
    const double lift = value - chroma;
    // These defaults serve hues from 300° up and any hue outside the ranges below. At 360°
    // `second` is 0, which gives the same red as 0°.
    double r = chroma;
    double g = 0.0;
    double b = second;
    if (hue >= 0.0 && hue < 60.0) {
        r = chroma, g = second, b = 0.0;
    } else if (hue >= 60.0 && hue < 120.0) {
        r = second, g = chroma, b = 0.0;
    } else if (hue >= 120.0 && hue < 180.0) {
        r = 0.0, g = chroma, b = second;
    } else if (hue >= 180.0 && hue < 240.0) {
        r = 0.0, g = second, b = chroma;
    } else if (hue >= 240.0 && hue < 300.0) {
        r = second, g = 0.0, b = chroma;
    }
    out = {codeOf(r + lift), codeOf(g + lift), codeOf(b + lift)};
    return out;
}

}  // namespace tintor
