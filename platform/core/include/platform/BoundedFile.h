#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The whole content of a regular file of at most `largestBytes` bytes; nothing,
// with the reason, for a missing, unreadable, special or larger file.
std::optional<std::string> readBoundedFile(const std::filesystem::path& file, std::uintmax_t largestBytes,
                                           std::string* why);

}  // namespace platform
