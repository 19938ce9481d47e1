/*
 * Parses the directory of a profile from outside and refuses it at the first inconsistency. The
 * checks build on one another: the declared size is verified against the buffer, the entry count
 * against the declared size, and then each entry against both. The resulting spans point into the
 * caller's buffer, which must outlive the directory.
 */
#include "icc/IccTagDirectory.h"

#include "icc/IccBytes.h"

namespace tintor::icc {
namespace {

constexpr std::size_t kFileSignatureOffset = 36;

}  // namespace

std::optional<IccTag> IccTagDirectory::find(std::uint32_t signature) const {
    for (const IccTag& tag : tags) {
        if (tag.signature == signature) return tag;
    }
    return std::nullopt;
}

std::optional<IccTagDirectory> readTagDirectory(std::span<const std::uint8_t> buffer, std::string_view& fault) {
    const IccByteSource whole(buffer);
    const auto declaredSize = whole.uint32At(0);
    if (whole.size() < kTagDirectoryOffset || !declaredSize) {
        fault = "the profile is shorter than its header";
        return std::nullopt;
    }
    if (*declaredSize < kTagDirectoryOffset || *declaredSize > whole.size()) {
        fault = "the profile size in the header does not match the data";
        return std::nullopt;
    }
    if (whole.uint32At(kFileSignatureOffset) != signatureValue("acsp")) {
        fault = "the data is no ICC profile";
        return std::nullopt;
    }
    IccTagDirectory directory;
    directory.profile = buffer.first(*declaredSize);
    // From here reads are bounded by the declared size, so data behind the profile in a larger
    // buffer cannot pass as tag data.
    const IccByteSource profile(directory.profile);
    const std::uint32_t count = *profile.uint32At(kTagCountOffset);
    // Dividing the room avoids multiplying an unchecked count: a 156-byte profile has room for
    // (156 - 132) / 12 = 2 entries. The check also covers the dereferenced entry reads in the
    // loop.
    if (count > (profile.size() - kTagDirectoryOffset) / kTagEntrySize) {
        fault = "the tag directory does not fit the profile";
        return std::nullopt;
    }
    const std::size_t directoryEnd = kTagDirectoryOffset + kTagEntrySize * count;
    directory.tags.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = kTagDirectoryOffset + kTagEntrySize * i;
        const std::uint32_t offset = *profile.uint32At(entry + 4);
        const auto bytes = profile.bytesAt(offset, *profile.uint32At(entry + 8));
        if (!bytes || offset < directoryEnd) {
            fault = "a tag lies outside the profile's tag data";
            return std::nullopt;
        }
        directory.tags.push_back({*profile.uint32At(entry), *bytes});
    }
    return directory;
}

}  // namespace tintor::icc
