/*
 * Builds one UTF-8 path from a UTF-16 folder and file name, or gives nothing when either is
 * unusable. Both texts pass through utf8FromUtf16 first, because the check of the name works on
 * UTF-8.
 */
#include "path/ProfilePath.h"

#include <cstdint>

#include "platform/Paths.h"

namespace profex::path {
namespace {

bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The first byte carries the length mark and the top bits, each later byte six more bits. U+20AC
// becomes 0xE2 0x82 0xAC. Surrogates are not checked here; utf8FromUtf16 handles them before
// calling.
void appendUtf8(std::string& out, char32_t codePoint) {
    const auto put = [&](std::uint32_t byte) { out.push_back(static_cast<char>(byte)); };
    const std::uint32_t value = codePoint;
    if (value < 0x80) {
        put(value);
    } else if (value < 0x800) {
        put(0xC0 | (value >> 6));
        put(0x80 | (value & 0x3F));
    } else if (value < 0x10000) {
        put(0xE0 | (value >> 12));
        put(0x80 | ((value >> 6) & 0x3F));
        put(0x80 | (value & 0x3F));
    } else {
        put(0xF0 | (value >> 18));
        put(0x80 | ((value >> 12) & 0x3F));
        put(0x80 | ((value >> 6) & 0x3F));
        put(0x80 | (value & 0x3F));
    }
}

}  // namespace

std::optional<std::string> utf8FromUtf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t unit = text[i];
        if (isHighSurrogate(unit)) {
            // The bounds test comes first, so a high surrogate at the end never reads past the
            // text.
            if (i + 1 >= text.size() || !isLowSurrogate(text[i + 1])) return std::nullopt;
            // Steps over the low half too; otherwise the next round would refuse it as unpaired.
            const char32_t low = text[++i];
            // Each half adds ten bits: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        } else if (isLowSurrogate(unit)) {
            return std::nullopt;
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

std::optional<std::filesystem::path> joinProfilePath(std::u16string_view folder, std::u16string_view fileName) {
    if (folder.empty() || fileName.empty()) return std::nullopt;
    const std::optional<std::string> folderText = utf8FromUtf16(folder);
    const std::optional<std::string> nameText = utf8FromUtf16(fileName);
    if (!folderText || !nameText) return std::nullopt;
    // A name that the safe-name rule would change could leave the folder.
    if (platform::paths::safeFileName(*nameText) != nameText) return std::nullopt;
    return std::filesystem::path(*folderText + "/" + *nameText);
}

}  // namespace profex::path
