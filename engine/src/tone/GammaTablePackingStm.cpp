/*
 * Turns each channel's gamma table into the delta-compressed form and sends it, one channel after
 * another. A table is expanded to 1024 entries, cut to 14 bits and packed as 128 groups of eight.
 * Groups with a step that 7 bits cannot hold are gathered into one span, whose values also go out
 * in an extra stream. The span's length sets how densely that stream is sampled, so the span has
 * to be known before the stream is filled.
 */
#include <array>
#include <optional>

#include "monitor/LutTransfer.h"
#include "monitor/Registers.h"
#include "platform/Logger.h"
#include "tone/GammaTablePacking.h"
#include "tone/GammaTablePackingFrames.h"
#include "tone/GammaTablePackingSend.h"

// The STM delta compression: groups of eight 14-bit entries packed into 64 bits
// (one absolute value and seven 7-bit differences), and an extra stream of 12-bit
// values for the span of groups whose differences do not fit 7 bits.
namespace tintor {
namespace {

constexpr std::size_t kStmTableEntries = 1024;
constexpr std::size_t kGroupEntries = 8;
constexpr std::size_t kGroups = kStmTableEntries / kGroupEntries;
constexpr std::uint16_t kLargestFieldDelta = 127;
// The 14-bit absolute value fills bits 50 to 63. The seven differences follow downwards, the first
// at bit 43 and the last at bit 1, which leaves bit 0 at zero.
constexpr int kAbsoluteShift = 50;
constexpr int kFieldBits = 7;

// Zero groups means that no group is wide; firstGroup is then 0 and carries no meaning.
struct Span {
    std::size_t firstGroup = 0;
    std::size_t groups = 0;
};

bool isWideGroup(const std::array<std::uint16_t, kStmTableEntries>& a, std::size_t group) {
    // Starts at the group's second entry, because the first is stored as an absolute value and its
    // distance from the previous group does not matter.
    for (std::size_t i = group * kGroupEntries + 1; i < (group + 1) * kGroupEntries; ++i) {
        // The 16-bit cast makes a falling step count as wide too: from 10 to 9 gives 65535, well
        // above 127.
        if (static_cast<std::uint16_t>(a[i] - a[i - 1]) > kLargestFieldDelta) return true;
    }
    return false;
}

// V = sum of d[k] x 2^(50 - 7k) in 64-bit arithmetic, d[0] the absolute value
// and d[k] the difference mod 65536. A difference above 127 (only in wide
// groups, which the extra stream carries) runs into the fields above its own.
void packGroups(const std::array<std::uint16_t, kStmTableEntries>& a, std::uint8_t* bytes) {
    for (std::size_t g = 0; g < kGroups; ++g) {
        // Serves both as entry index and as byte offset, since eight entries become exactly eight
        // bytes.
        const std::size_t first = g * kGroupEntries;
        std::uint64_t packed = static_cast<std::uint64_t>(a[first]) << kAbsoluteShift;
        for (std::size_t k = 1; k < kGroupEntries; ++k) {
            const auto delta = static_cast<std::uint16_t>(a[first + k] - a[first + k - 1]);
            packed += static_cast<std::uint64_t>(delta) << (kAbsoluteShift - kFieldBits * static_cast<int>(k));
        }
        // The lowest byte goes first, so the absolute value ends up in the last two bytes of the
        // eight.
        for (std::size_t b = 0; b < 8; ++b) bytes[first + b] = static_cast<std::uint8_t>(packed >> (8 * b));
    }
}

// The span runs from the first wide group to the last and takes in the narrow ones between them.
// With only groups 3 and 6 wide it starts at 3 and covers 4 groups.
Span findWideSpan(const std::array<std::uint16_t, kStmTableEntries>& a) {
    std::optional<std::size_t> first;
    std::size_t last = 0;
    for (std::size_t g = 0; g < kGroups; ++g) {
        if (!isWideGroup(a, g)) continue;
        if (!first) first = g;
        last = g;
    }
    return first ? Span{*first, last - *first + 1} : Span{};
}

// Shorter spans get more values per entry. In modes 1 to 3 the stream stays within 128 values: 2
// groups give 16 entries of 8 values, 4 groups 32 of 4, and 8 groups 64 of 2. Zero groups and more
// than 8 both fall to mode 0.
std::uint16_t modeForGroups(std::size_t groups) {
    if (groups == 1 || groups == 2) return 3;
    if (groups == 3 || groups == 4) return 2;
    if (groups >= 5 && groups <= 8) return 1;
    return 0;
}

// 2^mode values per span entry: the entry's 12-bit value, then values between it
// and the next entry; the last entry repeats its value. Mode 0 carries the
// 12-bit value of each entry alone, whatever the span's length.
std::uint32_t fillExtraStream(const std::uint16_t* input, std::size_t spanStart, std::size_t spanEntries,
                              std::uint16_t mode, std::uint16_t* extra) {
    const std::size_t perEntry = std::size_t{1} << mode;
    const std::size_t step = kGroupEntries / perEntry;
    const auto h = [&](std::size_t k) { return static_cast<std::size_t>(input[spanStart + k] >> 4); };
    std::size_t out = 0;
    for (std::size_t k = 0; k < spanEntries; ++k) {
        extra[out++] = static_cast<std::uint16_t>(h(k));
        for (std::size_t j = 1; j < perEntry; ++j) {
            const bool isLast = k + 1 == spanEntries;
            // Weights are eighths and each product is truncated by itself. In mode 2 the step is
            // 2, so for neighbours 100 and 108 the first value between them is 600 / 8 + 216 / 8 =
            // 75 + 27 = 102. The last entry must not read h(k + 1), which lies outside the span.
            const std::size_t value = isLast ? h(k) : (8 - j * step) * h(k) / 8 + j * step * h(k + 1) / 8;
            extra[out++] = static_cast<std::uint16_t>(value);
        }
    }
    return static_cast<std::uint32_t>(out);
}

}  // namespace

// The input and byte buffers need 1024 elements each. The extra buffer needs 1024 as well, because
// a span over all 128 groups in mode 0 yields one value per entry.
extern "C" bool Kest_deltaCompression_Kest_Zeltra(const std::uint16_t* input, std::uint8_t* bytes,
                                                  std::uint32_t* byteCount, std::uint16_t* extra,
                                                  std::uint32_t* extraCount, std::uint16_t* spanStart,
                                                  std::uint16_t* spanEnd, std::uint16_t* mode,
                                                  std::uint16_t* spanEntries, std::uint16_t* endValue) {
    std::array<std::uint16_t, kStmTableEntries> a{};
    for (std::size_t i = 0; i < kStmTableEntries; ++i) a[i] = static_cast<std::uint16_t>(input[i] >> 2);
    packGroups(a, bytes);
    *byteCount = kStmTableEntries;

    // For wide groups 3 to 6 the start is 24, the length 32 and the inclusive end 55; mode 2 then
    // gives 128 extra values. Without a wide group the start, end, length and extra count are all
    // 0, and the end value is the first entry. The end and the mode must be stored before the end
    // value and the stream, which read them back.
    const Span span = findWideSpan(a);
    const std::size_t first = span.firstGroup * kGroupEntries;
    const std::size_t entries = span.groups * kGroupEntries;
    *spanStart = static_cast<std::uint16_t>(first);
    *spanEnd = static_cast<std::uint16_t>(entries > 0 ? first + entries - 1 : 0);
    *mode = modeForGroups(span.groups);
    *spanEntries = static_cast<std::uint16_t>(entries);
    *endValue = a[*spanEnd];
    *extraCount = fillExtraStream(input, first, entries, *mode, extra);
    return false;
}

extern "C" std::int32_t Kest_VEDU_WriteLUTData_STM(std::uint16_t* red, std::uint16_t* green, std::uint16_t* blue) {
    if (!tone::hasAllTables(red, green, blue)) return kLutTransferFailed;
    const std::array<const std::uint16_t*, 3> tables{red, green, blue};
    const char* const names[] = {"Red", "Green", "Blue"};
    // A failure ends the loop at once, so channels before the failing one have already been sent.
    for (std::int32_t channel = 0; channel < 3; ++channel) {
        auto expanded =
            tone::expandGammaTable(tone::GammaTable(tables[channel], tone::kGammaTableEntries), kStmTableEntries);
        platform::log::plain(
            "[ST Gamma LUT][%s] Start call ST delataCompression API ==========================================",
            names[channel]);
        std::array<std::uint8_t, kStmTableEntries> bytes{};
        std::array<std::uint16_t, kStmTableEntries> extra{};
        std::uint32_t byteCount = 0;
        std::uint32_t extraCount = 0;
        std::uint16_t spanStart = 0, spanEnd = 0, mode = 0, spanEntries = 0, endValue = 0;
        Kest_deltaCompression_Kest_Zeltra(expanded.data(), bytes.data(), &byteCount, extra.data(), &extraCount,
                                          &spanStart, &spanEnd, &mode, &spanEntries, &endValue);
        if (Kest_VEDU_Write_Gamma_LUT_STM(bytes.data(), byteCount, extra.data(), extraCount, spanStart, spanEnd, mode,
                                          spanEntries, endValue, channel) != kMonitorOk) {
            return kLutTransferFailed;
        }
    }
    return kMonitorOk;
}

}  // namespace tintor
