#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace profex::path {

// UTF-8 of UTF-16 text; nothing for an unpaired surrogate.
std::optional<std::string> utf8FromUtf16(std::u16string_view text);

// folder + "/" + fileName. Nothing when either is empty or not valid UTF-16,
// or when the file name is not one plain name inside the folder ("..", "/").
std::optional<std::filesystem::path> joinProfilePath(std::u16string_view folder, std::u16string_view fileName);

}  // namespace profex::path
