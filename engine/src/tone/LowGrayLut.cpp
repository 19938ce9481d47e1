/*
 * Reads the red, green and blue tables of a picture mode's 1D LUT, derives the ranges in which
 * low-grey levels may move, and sends the corrected dark entries back. The geometry comes first,
 * since it turns grey codes into table indexes for all the other steps. The LUT as read feeds both
 * the bounds and the upper end of the block, while the corrected levels live in a separate block
 * that the last step fills and writes.
 */
#include "tone/LowGrayLut.h"

#include <algorithm>
#include <cmath>

#include "frame/RunStop.h"
#include "monitor/LutRegister.h"
#include "monitor/MonitorInterface.h"
#include "monitor/MonitorReadBacks.h"
#include "platform/Logger.h"
#include "platform/NumericConversion.h"
#include "tone/GammaLutCleanup.h"

namespace tintor {
namespace {

constexpr std::int32_t kPictureModeLutKind = 3;
constexpr std::int32_t kLowGrayLutTop = 16383;

std::uint16_t entryValue(double value) { return platform::truncateClamped<std::uint16_t>(value).value_or(0); }

}  // namespace

std::optional<LowGrayLutGeometry> lowGrayLutGeometry(std::int32_t scalerType) {
    if (scalerType == kScalerQuarnet) return LowGrayLutGeometry{256, kLowGrayLutTop};
    if (scalerType == kScalerMStar21) return LowGrayLutGeometry{1024, kLowGrayLutTop};
    return std::nullopt;
}

std::int32_t readLowGrayLut(LowGrayChannels& lut, const LowGrayLutGeometry& geometry, std::uint32_t pictureMode) {
    for (std::uint32_t channel = 1; channel <= 3; ++channel) {
        auto& table = lut[channel - 1];
        table.assign(static_cast<std::size_t>(geometry.entries), 0);
        const std::int32_t result = Kest_VEDU_Get1DLUTforTargetPictureMode(table.data(), geometry.entries,
                                                                          pictureMode, channel, kPictureModeLutKind);
        // The pause comes before the check, so a failed read is followed by it too.
        frame::waitMilliseconds(500);
        if (result != 0) {
            platform::log::plain("[ERROR] Low gray correction: reading channel %u of the 1D LUT of picture mode "
                                 "0x%0X failed (%d)",
                                 channel, pictureMode, result);
            return result;
        }
    }
    return 0;
}

LowGrayEntryBounds initialLowGrayBounds(const LowGrayChannels& lut, const LowGrayLutGeometry& geometry) {
    const auto upper = static_cast<std::size_t>(geometry.entryOfCode(kLowGrayHighestCode + 1));
    const auto lower = static_cast<std::size_t>(geometry.entryOfCode(kLowGrayHighestCode - kLowGrayCodeStep));
    LowGrayEntryBounds bounds{};
    // Slots alternate upper and lower: red in 0 and 1, green in 2 and 3, blue in 4 and 5. On 1024
    // entries the two values come from entries 224 and 200.
    for (std::size_t c = 0; c < 3; ++c) {
        bounds[2 * c] = lut[c][upper];
        bounds[2 * c + 1] = lut[c][lower];
    }
    return bounds;
}

LowGrayEntryBounds lowGrayBoundsBelow(const LowGrayChannels& lut, const LowGrayLutGeometry& geometry,
                                      std::int32_t code) {
    const auto at = static_cast<std::size_t>(geometry.entryOfCode(code));
    // At code 5 the lower end would be code -5, so it stops at entry 0.
    const auto below = static_cast<std::size_t>(geometry.entryOfCode(std::max(code - 2 * kLowGrayCodeStep, 0)));
    LowGrayEntryBounds bounds{};
    for (std::size_t c = 0; c < 3; ++c) {
        const std::int32_t high = lut[c][at];
        const std::int32_t low = lut[c][below];
        // With 1000 at `code` and 600 ten codes below, the middle is 800, half of the rest is 100,
        // and the bounds become 900 and 600.
        const std::int32_t middle = low + (high - low) / 2;
        const double half = std::floor((high - middle) * 0.5 + 0.5);
        bounds[2 * c] = entryValue(middle + half);
        bounds[2 * c + 1] = lut[c][below];
    }
    return bounds;
}

std::int32_t writeLowGrayBlock(LowGrayChannels& block, const LowGrayChannels& lut, const LowGrayLutGeometry& geometry) {
    const std::int32_t last = geometry.entryOfCode(kLowGrayHighestCode);
    const std::int32_t next = geometry.entryOfCode(kLowGrayHighestCode + 1);
    // The corrected levels must already stand in the block at multiples of this step: every 5
    // entries on 256, every 20 on 1024.
    const std::int32_t step = geometry.entryOfCode(kLowGrayCodeStep);
    for (std::size_t c = 0; c < 3; ++c) {
        auto& channel = block[c];
        channel.resize(static_cast<std::size_t>(next) + 1, 0);
        // Serves as the far end of the second fill; the write loop stops just before it.
        channel[static_cast<std::size_t>(next)] = lut[c][static_cast<std::size_t>(next)];
        run_Linear_Interpolation(channel.data(), last, step);
        fillBlank_Linear_Interpolation(channel.data(), last, next);
    }
    std::int32_t firstFailure = 0;
    for (std::int32_t k = 0; k < next; ++k) {
        const auto index = static_cast<std::size_t>(k);
        const std::int32_t result = Kest_VEDU_Set1DLUTRegister(static_cast<std::uint16_t>(k), block[0][index],
                                                              block[1][index], block[2][index], kLutRegisterEntryPhase);
        // A failed write does not stop the others; the first error is kept and later ones are
        // dropped.
        if (result != 0 && firstFailure == 0) firstFailure = result;
    }
    return firstFailure;
}

}  // namespace tintor
