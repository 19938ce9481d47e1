/*
 * Turns the first 128 bytes of an EDID into version, vendor, product, serial and model values. The
 * length is the only condition that stops a parse. After it, a view of fixed size goes to a
 * builder, which cuts slices at fixed offsets and passes them to the field decoders. No state is
 * kept between calls.
 */
#include "edid/EDID.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <numeric>
#include <string_view>

#include "edid/Utf8Validation.h"
#include "platform/Logger.h"

namespace app::edid {
namespace {

constexpr std::array<std::uint8_t, 8> kHeader{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
constexpr std::size_t kVendorOffset = 8;
constexpr std::size_t kProductOffset = 10;
constexpr std::size_t kSerialOffset = 12;
constexpr std::size_t kVersionOffset = 18;
constexpr std::size_t kRevisionOffset = 19;
constexpr std::size_t kFirstDescriptorOffset = 54;
constexpr std::size_t kDescriptorCount = 4;
constexpr int kMonitorNameTag = 0xFC;
constexpr std::size_t kNameOffset = 5;
constexpr std::size_t kNameMaximumLength = 13;

using BaseBlock = std::span<const std::uint8_t, kEdidBlockSize>;

bool hasValidChecksum(BaseBlock block) {
    // The block's last byte is chosen so that all 128 add up to a multiple of 256. Summing as
    // unsigned keeps the total, at most 32640, from wrapping at byte width.
    return std::accumulate(block.begin(), block.end(), 0U) % 256U == 0U;
}

bool hasValidHeader(BaseBlock block) {
    return std::equal(kHeader.begin(), kHeader.end(), block.begin());
}

std::string decimal(std::uint32_t value) {
    return std::to_string(value);
}

std::string fallbackModelName(const std::string& vendorName, BaseBlock block) {
    char text[16];
    // Prints the bytes in stored order: vendor "ABC" with bytes 34 12 gives "ABC:34:12", while the
    // decimal product ID of the same bytes is 4660 (0x1234).
    std::snprintf(text, sizeof text, ":%02x:%02x", block[kProductOffset], block[kProductOffset + 1]);
    return vendorName + text;
}

std::optional<std::string> monitorNameOf(BaseBlock block) {
    // The descriptors start at 54, 72, 90 and 108. The first one with the name tag decides: if its
    // text is rejected, later ones are not tried.
    for (std::size_t index = 0; index < kDescriptorCount; ++index) {
        const auto descriptor =
            block.subspan(kFirstDescriptorOffset + index * kDescriptorBlockSize).first<kDescriptorBlockSize>();
        if (EDID::blockType(descriptor) == kMonitorNameTag) {
            return EDID::parsedMonitorName(descriptor);
        }
    }
    return std::nullopt;
}

EdidDictionary dictionaryOf(BaseBlock block) {
    EdidDictionary dictionary;
    dictionary.edidVersion = block[kVersionOffset];
    dictionary.edidRevision = block[kRevisionOffset];
    dictionary.productID = decimal(EDID::parsedProductID(block.subspan<kProductOffset, 2>()));
    dictionary.serialNumber = decimal(EDID::parsedSerialNumber(block.subspan<kSerialOffset, 4>()));
    dictionary.vendorName = EDID::parsedVendorSignature(block.subspan<kVendorOffset, 2>());
    // Needs vendorName set above. The fallback stands in for a missing name descriptor or one that
    // is not valid UTF-8.
    dictionary.modelName = monitorNameOf(block).value_or(fallbackModelName(dictionary.vendorName, block));
    return dictionary;
}

}  // namespace

EdidParseResult EDID::parsedDictionaryForEDID(std::span<const std::uint8_t> data) {
    if (data.size() < kEdidBlockSize) {
        return {EdidParseStatus::TooShort, std::nullopt};
    }
    // Taking a fixed-size view of a shorter span is undefined, so the length test has to come
    // first.
    const BaseBlock block = data.first<kEdidBlockSize>();
    if (!hasValidChecksum(block)) {
        LV_LOG("%s> checksum failed.", "EDID");
    }
    if (!hasValidHeader(block)) {
        LV_LOG("%s> v1 header seems incorrect.", "EDID");
    }
    return {EdidParseStatus::Parsed, dictionaryOf(block)};
}

int EDID::blockType(std::span<const std::uint8_t, kDescriptorBlockSize> block) {
    // A detailed timing keeps its pixel clock, which is not zero, in these two bytes; a display
    // descriptor has zeros there.
    if (block[0] != 0 || block[1] != 0) return -2;
    if (block[2] != 0) return -1;
    return block[3];
}

std::optional<std::string> EDID::parsedMonitorName(std::span<const std::uint8_t, kDescriptorBlockSize> block) {
    const auto field = block.subspan<kNameOffset, kNameMaximumLength>();
    std::string name;
    for (const std::uint8_t byte : field) {
        // A NUL ends the name as well: monitors in use end their names so and pad
        // with spaces after it, and a name carrying the NUL and the padding is not
        // the name edid-decode reads, nor one any list of model names holds.
        if (byte == 0x0A || byte == 0x00) break;
        name.push_back(static_cast<char>(byte));
    }
    // Checked after the cut, so bytes behind the terminator cannot reject a name. A name filling
    // all 13 bytes needs no terminator.
    if (!isValidUtf8(name)) return std::nullopt;
    return name;
}

unsigned EDID::parsedProductID(std::span<const std::uint8_t, 2> bytes) {
    const unsigned value = bytes[0] + 256U * bytes[1];
    LV_LOG("PID HEX :%#x  %#x", static_cast<unsigned>(bytes[1]), static_cast<unsigned>(bytes[0]));
    LV_LOG("PID:%d", static_cast<int>(value));
    return value;
}

std::uint32_t EDID::parsedSerialNumber(std::span<const std::uint8_t, 4> bytes) {
    // Each byte is widened before its shift, since a plain uint8_t would be promoted to signed int
    // and 0x80 << 24 would not fit. Bytes 01 02 03 04 give 16909060.
    const std::uint32_t value = (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
                                (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
    LV_LOG("SID HEX :%#x  %#x %#x %#x", static_cast<unsigned>(bytes[0]), static_cast<unsigned>(bytes[1]),
           static_cast<unsigned>(bytes[2]), static_cast<unsigned>(bytes[3]));
    // The log keeps the signed rendering of the value.
    LV_LOG("SID:%d", static_cast<int>(value));
    return value;
}

std::string EDID::parsedVendorSignature(std::span<const std::uint8_t, 2> bytes) {
    const unsigned packed = 256U * bytes[0] + bytes[1];
    std::string letters;
    for (const unsigned shift : {10U, 5U, 0U}) {
        // Letter value 1 maps to 'A' (65). Bytes 04 43 pack to 0x0443, whose groups 1, 2 and 3
        // give "ABC". Values are not checked, so 0 comes out as '@'.
        letters.push_back(static_cast<char>(((packed >> shift) & 0x1FU) + 64U));
    }
    return letters;
}

}  // namespace app::edid
