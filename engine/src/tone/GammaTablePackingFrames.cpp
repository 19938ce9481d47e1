#include "tone/GammaTablePackingFrames.h"

#include <algorithm>

#include "platform/NumericConversion.h"

namespace tintor::tone {
namespace {

constexpr std::size_t kSampleStride = 8;
constexpr std::size_t kFirstSample = 7;
constexpr std::size_t kFirstSmoothedWord = 3;
constexpr std::size_t kLastSmoothedWord = 128;

std::uint16_t truncatedWord(double value) {
    return platform::truncateClamped<std::uint16_t>(value).value_or(0);
}

std::int16_t asSigned(std::uint16_t word) {
    return static_cast<std::int16_t>(word);
}

}  // namespace

std::uint16_t xorOfWords(std::span<const std::uint16_t> words) {
    std::uint16_t checksum = 0;
    for (const std::uint16_t word : words) checksum ^= word;
    return checksum;
}

GammaFrame makeGammaFrame(std::uint16_t header, std::span<const std::uint16_t> data) {
    GammaFrame frame;
    frame.reserve(data.size() + 3);
    frame.push_back(header);
    frame.push_back(static_cast<std::uint16_t>(data.size()));
    frame.insert(frame.end(), data.begin(), data.end());
    frame.push_back(xorOfWords(data));
    return frame;
}

std::array<std::uint16_t, kGammaTableEntries> clampGammaTable(const std::uint16_t* table, std::uint16_t top) {
    std::array<std::uint16_t, kGammaTableEntries> clamped{};
    std::transform(table, table + kGammaTableEntries, clamped.begin(),
                   [top](std::uint16_t entry) { return std::min(entry, top); });
    return clamped;
}

std::vector<std::uint16_t> expandGammaTable(GammaTable table, std::size_t entries) {
    std::vector<std::uint16_t> expanded(entries, table[kGammaTableEntries - 1]);
    for (std::size_t step = 0; step + 1 < kGammaTableEntries; ++step) {
        const double a = table[step];
        const double b = table[step + 1];
        const std::size_t j = step * 4;
        expanded[j] = table[step];
        expanded[j + 1] = truncatedWord(0.75 * a + 0.25 * b);
        expanded[j + 2] = truncatedWord(0.5 * a + 0.5 * b);
        expanded[j + 3] = truncatedWord(0.25 * a + 0.75 * b);
    }
    return expanded;
}

std::vector<std::uint16_t> sampleDeltas(std::span<const std::uint16_t> entries, std::size_t samples) {
    std::vector<std::uint16_t> deltas(samples);
    deltas[0] = entries[kFirstSample];
    for (std::size_t k = 1; k < samples; ++k) {
        deltas[k] = static_cast<std::uint16_t>(entries[kSampleStride * k + kFirstSample] -
                                               entries[kSampleStride * k - 1]);
    }
    return deltas;
}

void smoothMStarDeltas(GammaFrame& frame) {
    for (std::size_t w = kFirstSmoothedWord; w <= kLastSmoothedWord && w + 1 < frame.size(); ++w) {
        const std::int16_t d = asSigned(frame[w]);
        if (d >= 0) continue;
        const std::uint16_t p = frame[w + 1];
        const int half = asSigned(static_cast<std::uint16_t>(d + p)) / 2;  // truncated toward zero
        const int smoothed = half >= 0 ? half : half + 1;                  // trunc(half + 0.5)
        frame[w] = static_cast<std::uint16_t>(smoothed);
        frame[w + 1] = static_cast<std::uint16_t>(p + d - smoothed);
    }
}

}  // namespace tintor::tone
