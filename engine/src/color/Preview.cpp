/*
 * Recolours a packed image to imitate one set of display settings on a display that uses another.
 * The settings are first reduced to one 256-entry table per channel, combining a linear ramp for
 * brightness and colour temperature with a shared gamma table. The pixel loop then only looks
 * bytes up. Sizes and settings are checked before the first write, so a refusal cannot leave a
 * half-rendered image.
 */
#include "color/Preview.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/NumericConversion.h"

namespace tintor {
namespace {

// Brightness above this is treated as equal to it, so 300 against 240 gives no difference.
constexpr std::int64_t kBrightnessCap = 240;
constexpr int kMinimumBitsPerPixel = 24;
constexpr int kTableEntries = 256;

using Table = std::array<std::uint8_t, kTableEntries>;

// Channel levels of a colour temperature (K). Integer arithmetic as on the
// 32-bit original, widened so that no temperature overflows it.
std::int64_t redLevel(std::int64_t cct) { return cct <= 6600 ? 255 : 255 - ((cct - 6600) * 41) / 2700; }

// Division truncates toward zero: 6500 K gives 34 + 213 = 247, 6600 K gives 249 and 6700 K gives
// 250. Results may leave 0..255 at extreme temperatures; rampTo does the limiting.
std::int64_t greenLevel(std::int64_t cct) {
    // The upper branch is anchored at 6700 although it starts above 6600.
    return cct <= 6600 ? ((cct - 4000) * 36) / 2600 + 213 : 250 - ((cct - 6700) * 27) / 2600;
}

// 6500 K gives 87 + 161 = 248, and 6700 K reaches 255, where the constant branch takes over.
std::int64_t blueLevel(std::int64_t cct) { return cct <= 6700 ? ((cct - 4000) * 94) / 2700 + 161 : 255; }

// Input code to gamma-table index: a line to `top` at 255, saturating at 255
// once it gets there and held at 0 below it.
std::array<int, kTableEntries> rampTo(std::int64_t top) {
    std::array<int, kTableEntries> ramp{};
    // With top below 256 the limit is out of reach, and the division is skipped, which also keeps
    // a zero top from dividing. With top = 300 the limit is 216: code 215 gives 252, and 216
    // onward gives 255.
    const std::int64_t saturation = top < kTableEntries ? kTableEntries : 65025 / top;
    for (int i = 0; i < kTableEntries; ++i) {
        ramp[i] = i >= saturation ? 255 : static_cast<int>(std::clamp<std::int64_t>((top * i) / 255, 0, 255));
    }
    return ramp;
}

// g[i] = 255 · (i/255)^exponent, truncated; nothing for a non-finite exponent.
std::optional<Table> gammaTable(double exponent) {
    if (!std::isfinite(exponent)) return std::nullopt;
    Table table{};
    for (int i = 0; i < kTableEntries; ++i) {
        // An exponent of 2 maps code 128 to 64.25, stored as 64.
        const auto value = platform::truncateClamped<int>(255.0 * std::pow(i / 255.0, exponent), 0, 255);
        if (!value) return std::nullopt;
        table[i] = static_cast<std::uint8_t>(*value);
    }
    return table;
}

struct PreviewTables {
    Table red;
    Table green;
    Table blue;
};

std::optional<PreviewTables> buildPreviewTables(const _SMOCAParamSet& target, const _SMOCAParamSet& reference) {
    const auto targetBrightness = platform::truncateClamped<std::int32_t>(target.fBrightness);
    const auto referenceBrightness = platform::truncateClamped<std::int32_t>(reference.fBrightness);
    const auto targetCct = platform::truncateClamped<std::int32_t>(target.fCCT);
    const auto referenceCct = platform::truncateClamped<std::int32_t>(reference.fCCT);
    // Each setting must convert to an integer; the fractions are dropped before any difference is
    // taken.
    if (!targetBrightness || !referenceBrightness || !targetCct || !referenceCct) return std::nullopt;
    // A zero reference gamma makes this ratio infinite or NaN, which gammaTable refuses.
    const auto gamma = gammaTable(static_cast<double>(target.fGamma) / static_cast<double>(reference.fGamma));
    if (!gamma) return std::nullopt;

    const std::int64_t bt = std::min<std::int64_t>(*targetBrightness, kBrightnessCap);
    const std::int64_t br = std::min<std::int64_t>(*referenceBrightness, kBrightnessCap);
    // A brightness increase counts half, a decrease in full.
    const std::int64_t offset = bt > br ? (bt - br) / 2 : bt - br;

    const auto channel = [&](std::int64_t (*level)(std::int64_t)) {
        // Equal settings cancel to a top of 255, for which the ramp maps each code to itself.
        const auto ramp = rampTo(level(*targetCct) + 255 - level(*referenceCct) + offset);
        Table table{};
        // The ramp is applied first and its 0..255 result indexes the gamma table, so no lookup
        // leaves the table.
        for (int i = 0; i < kTableEntries; ++i) table[i] = (*gamma)[ramp[i]];
        return table;
    };
    return PreviewTables{channel(redLevel), channel(greenLevel), channel(blueLevel)};
}

// Bytes of the image; nothing when its sizes are refused.
std::optional<std::int64_t> imageBytes(int width, int height, int bitsPerPixel) {
    if (width < 1 || height < 1 || bitsPerPixel < kMinimumBitsPerPixel) return std::nullopt;
    const std::int64_t pixels = static_cast<std::int64_t>(width) * height;
    const std::int64_t bytesPerPixel = bitsPerPixel / 8;
    // Dividing the limit avoids forming the product before it is known to fit.
    if (pixels > std::numeric_limits<std::int32_t>::max() / bytesPerPixel) return std::nullopt;
    return pixels * bytesPerPixel;
}

}  // namespace

std::int32_t Kest_VEDU_Preview(unsigned char* input, unsigned char* output, int width, int height,
                               int bitsPerPixel, _SMOCAParamSet target, _SMOCAParamSet reference) {
    if (input == nullptr || output == nullptr) return kPreviewRefused;
    const auto bytes = imageBytes(width, height, bitsPerPixel);
    if (!bytes) return kPreviewRefused;
    const auto tables = buildPreviewTables(target, reference);
    if (!tables) return kPreviewRefused;

    const std::int64_t step = bitsPerPixel / 8;
    // The 24-bit minimum makes the step at least 3, so at + 2 stays inside the pixel. With 32 bits
    // the fourth output byte keeps its previous content and is not copied from the input.
    for (std::int64_t at = 0; at < *bytes; at += step) {
        // Each byte is read and written at the same offset, and no later pixel needs it again, so
        // rendering in place works.
        output[at + 2] = tables->red[input[at + 2]];
        output[at + 1] = tables->green[input[at + 1]];
        output[at] = tables->blue[input[at]];
    }
    return 0;
}

}  // namespace tintor
