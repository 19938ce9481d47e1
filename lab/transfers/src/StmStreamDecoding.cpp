/*
 * Unpacks the compressed bytes into a flat table, then lets an optional second stream overwrite
 * part of it. decodeStmStream checks the packed size first, because unpackGroups indexes the bytes
 * without looking at their count, and checks the extra stream before using its span as indexes. A
 * failed check puts its reason in `fault` and returns no table, so a caller never gets a
 * half-replaced one.
 */
#include "StmStreamDecoding.h"

namespace lab::transfers {
namespace {

constexpr std::size_t kGroupEntries = 8;
constexpr int kAbsoluteShift = 50;
constexpr int kFieldBits = 7;
constexpr std::uint64_t kFieldMask = 0x7F;
constexpr std::uint16_t kLargestMode = 3;

std::vector<std::uint16_t> unpackGroups(std::span<const std::uint8_t> packed) {
    std::vector<std::uint16_t> entries(kStmEntries);
    for (std::size_t first = 0; first < kStmEntries; first += kGroupEntries) {
        std::uint64_t value = 0;
        for (std::size_t b = 0; b < 8; ++b) value |= static_cast<std::uint64_t>(packed[first + b]) << (8 * b);
        entries[first] = static_cast<std::uint16_t>(value >> kAbsoluteShift);
        for (std::size_t k = 1; k < kGroupEntries; ++k) {
            // The shift runs from bit 43 for k = 1 down to bit 1 for k = 7. Differences
            // accumulate, so 1000 followed by seven ones gives 1000 to 1007.
            const auto delta = static_cast<std::uint16_t>((value >> (kAbsoluteShift - kFieldBits * k)) & kFieldMask);
            entries[first + k] = static_cast<std::uint16_t>(entries[first + k - 1] + delta);
        }
    }
    return entries;
}

const char* checkExtraStream(const StmExtraStream& extra) {
    if (extra.mode > kLargestMode) return "mode above 3";
    if (extra.spanEntries == 0 || extra.spanStart % kGroupEntries != 0 || extra.spanEntries % kGroupEntries != 0) {
        return "span not made of whole groups";
    }
    // spanEnd is inclusive: a start of 8 with 8 entries ends at 15.
    if (extra.spanStart + extra.spanEntries > kStmEntries || extra.spanEnd != extra.spanStart + extra.spanEntries - 1) {
        return "span outside the table or with the wrong end";
    }
    if (extra.values.size() != (std::size_t{extra.spanEntries} << extra.mode)) {
        return "extra value count does not match span and mode";
    }
    return nullptr;
}

}  // namespace

std::optional<std::vector<std::uint16_t>> decodeStmStream(std::span<const std::uint8_t> packed,
                                                          const std::optional<StmExtraStream>& extra,
                                                          std::string& fault) {
    if (packed.size() != kStmEntries) {
        fault = "compressed stream of the wrong size";
        return std::nullopt;
    }
    std::vector<std::uint16_t> entries = unpackGroups(packed);
    if (!extra) return entries;
    if (const char* problem = checkExtraStream(*extra)) {
        fault = problem;
        return std::nullopt;
    }
    for (std::size_t k = 0; k < extra->spanEntries; ++k) {
        // Only the first of each 2^mode values is read: in mode 3, span entry 2 takes values[16].
        // The shift by 2 brings 12 bits to 14, so 300 becomes 1200.
        entries[extra->spanStart + k] = static_cast<std::uint16_t>(extra->values[k << extra->mode] << 2);
    }
    return entries;
}

}  // namespace lab::transfers
