#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// Writes `content` to a temporary file beside `target` and renames it into
// place, so a crash never leaves half a file. Creates missing parent folders.
// On failure `target` is unchanged and `error` (when given) says why.
bool writeFileAtomically(const std::filesystem::path& target, std::span<const unsigned char> content,
                         std::string* error = nullptr);
bool writeFileAtomically(const std::filesystem::path& target, std::string_view content,
                         std::string* error = nullptr);

// Moves a file the program cannot read aside to "<name>.unreadable", replacing
// an older one, so that writing the file anew destroys nothing the user had.
// False, with `error` when given, when it stays in place.
bool moveUnreadableFileAside(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace platform
