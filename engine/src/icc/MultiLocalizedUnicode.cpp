/*
 * Writes a text as one tag in a single pass: the size checks come first, then a sink over exactly
 * the needed bytes takes the fields in order.
 */
#include "icc/MultiLocalizedUnicode.h"

#include <limits>
#include <span>
#include <string_view>

#include "icc/IccBytes.h"

namespace tintor {
namespace {

// Seven 4-byte fields stand before the string, so 28 is also its offset.
constexpr std::size_t kHeadSize = 28;

}  // namespace

std::int32_t _multiLocalizedUnicodeType(unsigned char* destination, std::uint32_t capacity, const char16_t* text) {
    if (destination == nullptr || text == nullptr) return -1;
    const std::u16string_view units(text);
    // Keeps the size within the int32 that is returned; two code units give 28 + 4 = 32 bytes.
    if (units.size() > (std::numeric_limits<std::int32_t>::max() - kHeadSize) / 2) return -1;
    const std::size_t size = kHeadSize + 2 * units.size();
    if (size > capacity) return -1;

    icc::IccByteSink sink(std::span<std::uint8_t>(destination, size));
    sink.putSignature("mluc");
    sink.putUInt32(0);
    sink.putUInt32(1);   // records
    sink.putUInt32(12);  // record size
    sink.putText("enKR");
    sink.putUInt32(static_cast<std::uint32_t>(2 * units.size()));
    sink.putUInt32(static_cast<std::uint32_t>(kHeadSize));
    for (const char16_t unit : units) sink.putUInt16(unit);
    return static_cast<std::int32_t>(size);
}

}  // namespace tintor
