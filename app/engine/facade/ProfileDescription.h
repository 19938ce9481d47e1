#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace app::facade {

// Profiles larger than this are not read for their description.
inline constexpr std::uintmax_t kLargestDescribedProfileBytes = 64ULL * 1024 * 1024;

// The text of a "desc" tag's data: the ASCII part of a textDescriptionType
// (version 2) or the first record of a multiLocalizedUnicodeType (version 4),
// up to its first NUL. Nothing when the data does not hold what its counts
// say or the text is not ASCII.
std::optional<std::string> decodeDescriptionTag(std::span<const std::uint8_t> tag);

// The description of the ICC profile file at `file`; nothing when it is no
// readable profile (or larger than the limit above) or has no usable "desc" tag.
std::optional<std::string> descriptionForProfile(const std::filesystem::path& file);

}  // namespace app::facade
