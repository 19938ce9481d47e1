/*
 * Extracts the ASCII text of the "desc" tag from a profile file on disk. Data passes through
 * narrowing steps: the whole file in memory, the span its header declares, the raw tag, then one
 * of two decoders picked by the tag's type signature. A step that finds its input unfit returns
 * nullopt, and that ends the chain. The intermediate spans borrow from the byte vector that
 * descriptionForProfile holds.
 */
#include "facade/ProfileDescription.h"

#include <fstream>
#include <system_error>
#include <vector>

#include "profiles/IccTagEditing.h"

namespace app::facade {
namespace {

constexpr std::size_t kTagHeaderBytes = 8;  // type signature, 4 reserved bytes

// The caller must make sure that offset + 3 lies inside the span, since indexing is unchecked.
// Widening each byte before the shift keeps a high top byte out of an int's sign bit. The bytes 00
// 00 02 0C give 524.
std::uint32_t bigEndian32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return (std::uint32_t{bytes[offset]} << 24) | (std::uint32_t{bytes[offset + 1]} << 16) |
           (std::uint32_t{bytes[offset + 2]} << 8) | std::uint32_t{bytes[offset + 3]};
}

// The size test comes first so that the four reads stay in range. The parameter type admits only
// arrays of five chars, that is four letters and the NUL.
bool hasType(std::span<const std::uint8_t> tag, const char (&type)[5]) {
    return tag.size() >= kTagHeaderBytes && tag[0] == type[0] && tag[1] == type[1] && tag[2] == type[2] &&
           tag[3] == type[3];
}

// textDescriptionType: the ASCII count (terminating NUL included) at 8, the text at 12.
std::optional<std::string> asciiDescription(std::span<const std::uint8_t> tag) {
    constexpr std::size_t kTextOffset = 12;
    if (tag.size() < kTextOffset) return std::nullopt;
    const std::uint32_t count = bigEndian32(tag, 8);
    // The size test above keeps this subtraction from wrapping. In a 20-byte tag a count of 8
    // passes and 9 is refused; a count of 0 gives an empty string, not nullopt.
    if (count > tag.size() - kTextOffset) return std::nullopt;
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t byte = tag[kTextOffset + i];
        if (byte == 0) break;
        if (byte >= 0x80) return std::nullopt;
        text.push_back(static_cast<char>(byte));
    }
    return text;
}

// multiLocalizedUnicodeType: record count at 8, record size at 12, records at
// 16 (language, country, length in bytes, offset from the tag's start); UTF-16BE.
std::optional<std::string> firstLocalizedDescription(std::span<const std::uint8_t> tag) {
    constexpr std::size_t kRecordsOffset = 16;
    constexpr std::size_t kRecordBytes = 12;
    if (tag.size() < kRecordsOffset + kRecordBytes) return std::nullopt;
    // A record size above 12 is accepted because the fields read here lie in the first 12 bytes of
    // the first record.
    if (bigEndian32(tag, 8) < 1 || bigEndian32(tag, 12) < kRecordBytes) return std::nullopt;
    const std::uint32_t length = bigEndian32(tag, kRecordsOffset + 4);
    const std::uint32_t offset = bigEndian32(tag, kRecordsOffset + 8);
    // The offset is tested first so that the subtraction cannot wrap: in a 40-byte tag, offset 28
    // with length 12 passes and length 14 fails. An odd length would make the loop read one byte
    // past the text.
    if (offset > tag.size() || length > tag.size() - offset || length % 2 != 0) return std::nullopt;
    std::string text;
    for (std::size_t i = 0; i < length; i += 2) {
        const std::uint32_t unit = (std::uint32_t{tag[offset + i]} << 8) | tag[offset + i + 1];
        if (unit == 0) break;
        if (unit >= 0x80) return std::nullopt;
        text.push_back(static_cast<char>(unit));
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> readBoundedFile(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // The limit is applied before the buffer is allocated, so an oversized file costs no memory.
    if (error || size > kLargestDescribedProfileBytes) return std::nullopt;
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that shrank after its size was taken yields fewer bytes and is refused; one that grew
    // is read up to the earlier size.
    if (stream.gcount() != static_cast<std::streamsize>(bytes.size())) return std::nullopt;
    return bytes;
}

// The profile the header declares, when the bytes hold all of it: its size
// (first four bytes) covers the header and tag count and lies within the
// bytes, and the signature "acsp" is in place.
std::optional<std::span<const std::uint8_t>> wholeProfile(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kHeaderAndTagCount = 132;
    constexpr std::size_t kSignatureOffset = 36;
    if (bytes.size() < kHeaderAndTagCount) return std::nullopt;
    const std::uint32_t declared = bigEndian32(bytes, 0);
    if (declared < kHeaderAndTagCount || declared > bytes.size()) return std::nullopt;
    if (bytes[kSignatureOffset] != 'a' || bytes[kSignatureOffset + 1] != 'c' || bytes[kSignatureOffset + 2] != 's' ||
        bytes[kSignatureOffset + 3] != 'p') {
        return std::nullopt;
    }
    // Bytes after the declared end are cut off: a 600-byte file declaring 560 yields a 560-byte
    // span.
    return bytes.first(declared);
}

}  // namespace

std::optional<std::string> decodeDescriptionTag(std::span<const std::uint8_t> tag) {
    if (hasType(tag, "desc")) return asciiDescription(tag);
    if (hasType(tag, "mluc")) return firstLocalizedDescription(tag);
    return std::nullopt;
}

std::optional<std::string> descriptionForProfile(const std::filesystem::path& file) {
    const auto bytes = readBoundedFile(file);
    if (!bytes) return std::nullopt;
    const auto profile = wholeProfile(*bytes);
    if (!profile) return std::nullopt;
    const auto tag = profiles::readRawTag(*profile, "desc");
    if (!tag) return std::nullopt;
    return decodeDescriptionTag(*tag);
}

}  // namespace app::facade
