/*
 * Reads and replaces single raw tags of ICC profiles through Little CMS. The work is done on bytes
 * in memory: a profile is opened, changed and saved into a new buffer, and the input is left as it
 * was. replaceTagInFile() wraps this for a file, writing back only after the new bytes are
 * complete.
 */
#include "profiles/IccTagEditing.h"

#include <lcms2.h>

#include <memory>

#include "platform/AtomicFile.h"
#include "platform/BoundedFile.h"

namespace app::profiles {
namespace {

struct ProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using OpenProfile = std::unique_ptr<void, ProfileCloser>;

// Packs four characters with the first in the highest byte: "vcgt" becomes 0x76636774. The cast to
// unsigned char stops a character above 0x7F from being sign-extended over the bytes before it.
std::optional<cmsTagSignature> tagSignature(const std::string& signature) {
    if (signature.size() != 4) return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : signature) value = value << 8 | static_cast<unsigned char>(c);
    return static_cast<cmsTagSignature>(value);
}

OpenProfile open(std::span<const std::uint8_t> profile) {
    // Little CMS takes a 32-bit size, so a larger span would be cut short by the cast below.
    if (profile.empty() || profile.size() > UINT32_MAX) return OpenProfile(nullptr);
    return OpenProfile(cmsOpenProfileFromMemTHR(nullptr, profile.data(), static_cast<cmsUInt32Number>(profile.size())));
}

}  // namespace

std::optional<ProfileBytes> readRawTag(std::span<const std::uint8_t> profile, const std::string& signature) {
    const auto tag = tagSignature(signature);
    const OpenProfile opened = open(profile);
    if (!tag || !opened || !cmsIsTag(opened.get(), *tag)) return std::nullopt;
    // With a null buffer the call returns the tag's size; the second call fills the buffer and
    // must return the same number.
    const cmsUInt32Number size = cmsReadRawTag(opened.get(), *tag, nullptr, 0);
    if (size == 0) return std::nullopt;
    ProfileBytes data(size);
    if (cmsReadRawTag(opened.get(), *tag, data.data(), size) != size) return std::nullopt;
    return data;
}

// Returns a changed copy, or nothing with a reason in why, which may be null and is not touched on
// success.
std::optional<ProfileBytes> withRawTag(std::span<const std::uint8_t> profile, const std::string& signature,
                                       std::span<const std::uint8_t> data, std::string* why) {
    const auto fail = [why](const char* reason) -> std::optional<ProfileBytes> {
        if (why) *why = reason;
        return std::nullopt;
    };
    const auto tag = tagSignature(signature);
    if (!tag) return fail("a tag signature has four characters");
    const OpenProfile opened = open(profile);
    if (!opened) return fail("the bytes are no ICC profile Little CMS can open");
    if (data.empty() || data.size() > UINT32_MAX ||
        !cmsWriteRawTag(opened.get(), *tag, data.data(), static_cast<cmsUInt32Number>(data.size()))) {
        return fail("the tag cannot be set");
    }
    const cmsUInt8Number noId[16] = {};
    // The profile ID is a checksum over the profile's contents, so the one read in would not match
    // once the tag has changed. It is cleared before saving. The cast is needed because the
    // function takes a pointer to non-const.
    cmsSetHeaderProfileID(opened.get(), const_cast<cmsUInt8Number*>(noId));
    cmsUInt32Number size = 0;
    // The first save has no buffer and only measures; the second writes and may update size, which
    // the resize then follows.
    if (!cmsSaveProfileToMem(opened.get(), nullptr, &size) || size == 0) return fail("the profile cannot be written");
    ProfileBytes result(size);
    if (!cmsSaveProfileToMem(opened.get(), result.data(), &size)) return fail("the profile cannot be written");
    result.resize(size);
    return result;
}

TagReplacement replaceTagInFile(const std::filesystem::path& file, const std::string& signature,
                                std::span<const std::uint8_t> data, std::string* why) {
    constexpr std::uintmax_t kLargestProfileFile = std::uintmax_t{64} << 20;
    const auto text = platform::readBoundedFile(file, kLargestProfileFile, why);
    if (!text) return TagReplacement::Unreadable;
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text->data()), text->size());
    // Opened once just to tell the cases apart: withRawTag() would refuse such bytes too, but the
    // answer would then be Failed instead of Unreadable.
    if (!open(bytes)) {
        if (why) *why = file.string() + " is no ICC profile Little CMS can open";
        return TagReplacement::Unreadable;
    }
    const auto replaced = withRawTag(bytes, signature, data, why);
    // Returning here leaves the file untouched, as nothing has been written yet.
    if (!replaced) return TagReplacement::Failed;
    return platform::writeFileAtomically(file, std::span<const unsigned char>(*replaced), why) ? TagReplacement::Replaced
                                                                                              : TagReplacement::Failed;
}

}  // namespace app::profiles
