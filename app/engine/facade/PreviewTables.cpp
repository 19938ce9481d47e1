/*
 * Builds three 256-entry tables that show a picture as it would look at a target brightness,
 * colour temperature and gamma. Brightness and temperature together set the level each channel
 * reaches at input 255; a linear ramp runs up to that level, and its result indexes one gamma
 * table shared by the channels. Unusable input ends the work before any table is filled.
 */
#include "facade/PreviewTables.h"

#include <algorithm>
#include <cmath>

#include "platform/NumericConversion.h"

namespace app::facade {
namespace {

constexpr std::int64_t kBrightnessCap = 240;

// Level of one channel at colour temperature `kelvin` (integer arithmetic,
// truncating toward zero; 64-bit so that no temperature overflows).
using ChannelLevel = std::int64_t (*)(std::int64_t kelvin);

// Unbounded below: 9300 K gives 255 - 41 = 214, and very high temperatures go negative, which
// `toSample` later absorbs.
std::int64_t redLevel(std::int64_t kelvin) { return kelvin <= 6600 ? 255 : 255 - (kelvin - 6600) * 41 / 2700; }
std::int64_t greenLevel(std::int64_t kelvin) {
    return kelvin <= 6600 ? (kelvin - 4000) * 36 / 2600 + 213 : 250 - (kelvin - 6700) * 27 / 2600;
}
std::int64_t blueLevel(std::int64_t kelvin) { return kelvin <= 6700 ? (kelvin - 4000) * 94 / 2700 + 161 : 255; }

constexpr std::array<ChannelLevel, 3> kChannelLevels{redLevel, greenLevel, blueLevel};

// Keeps the index inside the 256-entry gamma table, since a ramp with a negative `top` holds
// negative values.
std::uint8_t toSample(std::int64_t value) { return static_cast<std::uint8_t>(std::clamp<std::int64_t>(value, 0, 255)); }

std::optional<std::int64_t> wholeNonNegative(float value) {
    const auto whole = platform::truncateClamped<std::int32_t>(value);
    if (!whole || *whole < 0) return std::nullopt;
    return *whole;
}

// The ramp of one channel up to `top` (the level reached at input 255), with a
// knee where it would pass 255.
std::array<std::int64_t, 256> channelRamp(std::int64_t top) {
    // 65025 is 255 * 255, so the knee is the last input whose scaled value stays within 255: for a
    // top of 300 it is 216, which maps to 254, and 217 onwards takes 255.
    const std::int64_t knee = top > 255 ? 65025 / top : 255;
    const std::int64_t fill = top > 255 ? 255 : top;
    std::array<std::int64_t, 256> ramp{};
    for (std::int64_t i = 0; i < 256; ++i) ramp[static_cast<std::size_t>(i)] = i <= knee ? top * i / 255 : fill;
    return ramp;
}

std::optional<std::array<std::uint8_t, 256>> gammaTable(float targetGamma, float referenceGamma) {
    const double exponent = static_cast<double>(targetGamma) / static_cast<double>(referenceGamma);
    // Zero over zero gives no number, so two gammas of 0 yield no table.
    if (std::isnan(exponent)) return std::nullopt;
    std::array<std::uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        // With an exponent of 2, input 128 becomes 64.25 and is stored as 64.
        const auto value = platform::truncateClamped<std::int32_t>(255.0 * std::pow(i / 255.0, exponent), 0, 255);
        if (!value) return std::nullopt;
        table[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(*value);
    }
    return table;
}

}  // namespace

std::optional<PreviewTables> makePreviewTables(const _SMOCAParamSet& target, const _SMOCAParamSet& reference,
                                               const std::optional<BrightnessRangeInfo>& range) {
    auto targetBrightness = wholeNonNegative(target.fBrightness);
    auto referenceBrightness = wholeNonNegative(reference.fBrightness);
    const auto targetKelvin = wholeNonNegative(target.fCCT);
    const auto referenceKelvin = wholeNonNegative(reference.fCCT);
    if (!targetBrightness || !referenceBrightness || !targetKelvin || !referenceKelvin) return std::nullopt;
    // Written as a negated comparison so that NaN is refused too; `< 0` would let it through.
    if (!(target.fGamma >= 0.0F) || !(reference.fGamma >= 0.0F)) return std::nullopt;
    if (!range || range->unBrightnessMaxValue == 0) return std::nullopt;

    const double scale = static_cast<double>(range->unBrightnessMinValue) / range->unBrightnessMaxValue;
    targetBrightness = std::min(static_cast<std::int64_t>(static_cast<double>(*targetBrightness) * scale), kBrightnessCap);
    referenceBrightness =
        std::min(static_cast<std::int64_t>(static_cast<double>(*referenceBrightness) * scale), kBrightnessCap);
    const std::int64_t difference = *targetBrightness - *referenceBrightness;
    // A brighter target counts half, a darker one in full: 120 against 100 adds 10, 80 against 100
    // takes away 20.
    const std::int64_t offset = difference > 0 ? difference / 2 : difference;

    const auto gamma = gammaTable(target.fGamma, reference.fGamma);
    if (!gamma) return std::nullopt;

    PreviewTables tables;
    for (std::size_t k = 0; k < kChannelLevels.size(); ++k) {
        // Equal settings give 255, an unscaled ramp. For 9300 K against 6500 K at equal
        // brightness, red tops out at 214 and blue at 255 + 255 - 248 = 262, so blue gets a knee.
        const std::int64_t top = kChannelLevels[k](*targetKelvin) + 255 - kChannelLevels[k](*referenceKelvin) + offset;
        const auto ramp = channelRamp(top);
        for (std::size_t i = 0; i < ramp.size(); ++i) tables.channel[k][i] = (*gamma)[toSample(ramp[i])];
    }
    return tables;
}

}  // namespace app::facade
