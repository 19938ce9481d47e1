#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// The tag directory of a profile that comes from outside, checked against its
// buffer before any tag is read.
namespace tintor::icc {

// The tag count follows the 128-byte header; then one 12-byte entry per tag.
inline constexpr std::size_t kTagCountOffset = 128;
inline constexpr std::size_t kTagDirectoryOffset = 132;
inline constexpr std::size_t kTagEntrySize = 12;

// Tag data starts on 4-byte boundaries: the offset after data that ends at `end`.
constexpr std::size_t alignedTagOffset(std::size_t end) { return (end + 3) & ~std::size_t{3}; }

struct IccTag {
    std::uint32_t signature = 0;
    std::span<const std::uint8_t> bytes;  // inside the profile
};

struct IccTagDirectory {
    std::span<const std::uint8_t> profile;  // the buffer up to the header's profile size
    std::vector<IccTag> tags;                // in directory order

    // The first tag with the signature, as a profile reader looks it up.
    std::optional<IccTag> find(std::uint32_t signature) const;
};

// The directory when the buffer holds a whole profile: a header of its
// signature "acsp" whose profile size lies within the buffer, a directory that
// fits that size, and every entry's data after the directory and inside the
// profile (tags may share data). Otherwise nothing, and `fault` says what is
// wrong.
std::optional<IccTagDirectory> readTagDirectory(std::span<const std::uint8_t> buffer, std::string_view& fault);

}  // namespace tintor::icc
