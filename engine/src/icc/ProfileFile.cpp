/*
 * Saves the published profile under a name and folder that arrive as counted UTF-16. WriteProfile
 * converts both to UTF-8, checks them, takes its own copy of the profile and writes it through the
 * atomic file writer. Each refusal goes through one lambda that logs the reason, hands it to the
 * caller if asked for and returns false.
 */
#include "icc/ProfileFile.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "icc/ProfileBuffer.h"
#include "platform/AtomicFile.h"
#include "platform/Logger.h"
#include "platform/Paths.h"

namespace tintor {
namespace {

// UTF-8 of UTF-16 code units; nothing for unpaired surrogates or a null text.
std::optional<std::string> utf8FromUtf16(const char16_t* units, int count) {
    // An empty text may come with a null pointer; a null pointer with a positive count may not.
    if (count < 0 || (units == nullptr && count > 0)) return std::nullopt;
    std::string text;
    for (int i = 0; i < count; ++i) {
        char32_t codePoint = units[i];
        if (codePoint >= 0xD800 && codePoint <= 0xDBFF) {
            if (i + 1 >= count || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF) return std::nullopt;
            // Joins the pair and steps over its low half: D83D DE00 gives 0x10000 + 0xF400 + 0x200
            // = 0x1F600.
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (units[++i] - 0xDC00);
        } else if (codePoint >= 0xDC00 && codePoint <= 0xDFFF) {
            return std::nullopt;
        }
        // The code point's size picks one to four bytes, six bits in each continuation byte:
        // U+00E9 becomes C3 A9, U+20AC becomes E2 82 AC.
        if (codePoint < 0x80) {
            text += static_cast<char>(codePoint);
        } else if (codePoint < 0x800) {
            text += static_cast<char>(0xC0 | (codePoint >> 6));
            text += static_cast<char>(0x80 | (codePoint & 0x3F));
        } else if (codePoint < 0x10000) {
            text += static_cast<char>(0xE0 | (codePoint >> 12));
            text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (codePoint & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | (codePoint >> 18));
            text += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
            text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (codePoint & 0x3F));
        }
    }
    return text;
}

// A folder that names no parent folder ("..") and no control characters.
bool isAcceptableFolder(std::string_view folder) {
    if (folder.empty()) return false;
    for (const char character : folder) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and
        // non-ASCII folders would be refused as control characters.
        if (static_cast<unsigned char>(character) < 0x20) return false;
    }
    // Compares whole path parts, so "a..b" passes and "a/../b" does not.
    for (const auto& part : std::filesystem::path(folder)) {
        if (part == "..") return false;
    }
    return true;
}

bool isWritableFolder(const std::filesystem::path& folder) {
    std::error_code error;
    const auto status = std::filesystem::status(folder, error);
    return !error && std::filesystem::is_directory(status) &&
           (status.permissions() & std::filesystem::perms::owner_write) != std::filesystem::perms::none;
}

}  // namespace

bool WriteProfile(const char16_t* name, int nameLength, const char16_t* folder, int folderLength,
                  std::string* reason) {
    const auto refuse = [reason](const std::string& why) {
        platform::log::plain("[ERROR] WriteProfile(): %s", why.c_str());
        if (reason) *reason = why;
        return false;
    };
    const auto nameText = utf8FromUtf16(name, nameLength);
    const auto folderText = utf8FromUtf16(folder, folderLength);
    if (!nameText || !folderText) {
        return refuse("the profile name or folder is not valid UTF-16");
    }
    // A name is refused, not repaired: it passes only if safeFileName returns it unchanged.
    if (platform::paths::safeFileName(*nameText) != *nameText || !isAcceptableFolder(*folderText)) {
        return refuse("refused profile name \"" + *nameText + "\" in folder \"" + *folderText + "\"");
    }
    // Works on a private copy, so a build published or withdrawn meanwhile cannot change the bytes
    // being written.
    const std::vector<unsigned char> content = publishedProfile();
    if (content.empty()) {
        return refuse("no profile has been built");
    }
    const std::filesystem::path folderPath(*folderText);
    // Only adds a log line; the write is still tried and its outcome decides.
    if (!isWritableFolder(folderPath)) platform::log::plain("Doesn't have permission to write");
    std::string error;
    if (!platform::writeFileAtomically(folderPath / *nameText, content, &error)) {
        return refuse(error);
    }
    return true;
}

bool ReadProfile(const char16_t*, int, const char16_t*, int, ProfileInformation*) { return true; }

}  // namespace tintor
