/*
 * Copies a tag's data out of a profile, or rebuilds a profile around a new or replaced tag. Both
 * paths first validate the input through the directory reader. A rebuild keeps the header, lays
 * the tag data out afresh and patches the directory as offsets become known. The size and tag
 * count come last, when the result is complete.
 */
#include "icc/IccTagSplice.h"

#include <algorithm>
#include <limits>
#include <map>

#include "icc/IccBytes.h"
#include "icc/IccTagDirectory.h"

namespace tintor::icc {
namespace {

constexpr std::size_t kProfileIdOffset = 84;
constexpr std::size_t kProfileIdSize = 16;

// Big-endian, as ICC files store numbers: 0x01020304 becomes the bytes 1, 2, 3, 4. The four bytes
// must already exist in the vector.
void putUInt32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

std::optional<IccTagDirectory> directoryOf(std::span<const std::uint8_t> profile) {
    std::string_view fault;
    return readTagDirectory(profile, fault);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> copyTag(std::span<const std::uint8_t> profile, std::string_view signature) {
    const auto directory = directoryOf(profile);
    if (!directory) return std::nullopt;
    const auto tag = directory->find(signatureValue(signature));
    if (!tag) return std::nullopt;
    // An own copy, because the tag's span points into `profile`.
    return std::vector<std::uint8_t>(tag->bytes.begin(), tag->bytes.end());
}

std::optional<std::vector<std::uint8_t>> withTag(std::span<const std::uint8_t> profile, std::string_view signature,
                                                 std::span<const std::uint8_t> data) {
    auto directory = directoryOf(profile);
    if (!directory) return std::nullopt;
    auto& tags = directory->tags;
    const std::uint32_t wanted = signatureValue(signature);
    // Removes duplicates of the signature too. The new tag goes to the end of the directory, so a
    // replaced tag loses its old position.
    std::erase_if(tags, [wanted](const IccTag& tag) { return tag.signature == wanted; });
    tags.push_back({wanted, data});
    // At most the old profile, one more entry, the new data and padding: the sizes must stay 32-bit.
    const std::size_t largest = directory->profile.size() + kTagEntrySize + data.size() + 4 * tags.size();
    if (largest > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;

    // The header as it was (the tag count follows it); the data is laid out
    // again after the longer directory, and tags that shared one block of data
    // still share its copy.
    std::vector<std::uint8_t> result(directory->profile.begin(), directory->profile.begin() + kTagCountOffset);
    // Reserves count and directory as zeros before any data is appended. With three tags the data
    // starts at 132 + 36 = 168.
    result.resize(kTagDirectoryOffset + kTagEntrySize * tags.size());
    // Maps a block's start and size in the source to its offset in the result. Tags that match in
    // both get one offset; a tag that shares just the start is copied separately.
    std::map<std::pair<const std::uint8_t*, std::size_t>, std::uint32_t> placed;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        const std::span<const std::uint8_t> bytes = tags[i].bytes;
        const auto key = std::make_pair(bytes.data(), bytes.size());
        auto known = placed.find(key);
        if (known == placed.end()) {
            result.resize(alignedTagOffset(result.size()));
            known = placed.emplace(key, static_cast<std::uint32_t>(result.size())).first;
            result.insert(result.end(), bytes.begin(), bytes.end());
        }
        // Entries are patched by index after the insertion, since appending may reallocate the
        // vector and would invalidate a pointer into it.
        const std::size_t at = kTagDirectoryOffset + kTagEntrySize * i;
        putUInt32(result, at, tags[i].signature);
        putUInt32(result, at + 4, known->second);
        putUInt32(result, at + 8, static_cast<std::uint32_t>(bytes.size()));
    }
    // Pads the end as well, so the size written to the header is a multiple of 4.
    result.resize(alignedTagOffset(result.size()));

    putUInt32(result, 0, static_cast<std::uint32_t>(result.size()));
    std::fill_n(result.begin() + kProfileIdOffset, kProfileIdSize, std::uint8_t{0});
    putUInt32(result, kTagCountOffset, static_cast<std::uint32_t>(tags.size()));
    return result;
}

}  // namespace tintor::icc
