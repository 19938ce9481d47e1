#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

// One tag of an ICC profile read and replaced through Little CMS, byte for
// byte; every other tag is carried over as it was.
namespace app::profiles {

using ProfileBytes = std::vector<std::uint8_t>;

// The raw data of tag `signature` (four characters, e.g. "vcgt"); nothing when
// the bytes are no profile Little CMS opens or it has no such tag.
std::optional<ProfileBytes> readRawTag(std::span<const std::uint8_t> profile, const std::string& signature);

// The profile with `data` as its tag `signature`, replacing any it had. The
// profile ID is cleared, since the bytes change. Nothing, with the reason,
// when the bytes are no profile or cannot be written again.
std::optional<ProfileBytes> withRawTag(std::span<const std::uint8_t> profile, const std::string& signature,
                                       std::span<const std::uint8_t> data, std::string* why);


enum class TagReplacement {
    Replaced,
    Unreadable,  // the file is no profile Little CMS opens: it stays as it is
    Failed,      // the profile could not be written again
};

// Replaces tag `signature` of the profile file with `data` and writes the file
// again atomically.
TagReplacement replaceTagInFile(const std::filesystem::path& file, const std::string& signature,
                                std::span<const std::uint8_t> data, std::string* why);

}  // namespace app::profiles
