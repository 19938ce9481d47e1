#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "tintor/ResultRecords.h"

// Reads the gamut a set-up tab takes from an ICC profile file.
namespace app::setup {

// The largest profile file read: 64 MiB.
inline constexpr std::uintmax_t kMaximumProfileBytes = 64ULL * 1024 * 1024;

// The engine's profile parser (GetICCProfileInfo): the bytes, the result, the
// byte count; 0 on success.
using ProfileParser = std::function<int(char* bytes, _SParsingResult* result, int size)>;

// The parsed profile; nothing (logged) for a missing path, anything but a
// regular file (a FIFO, a device, a folder), a file over 64 MiB, one that
// cannot be read or one the parser refuses.
std::optional<_SParsingResult> readProfileGamut(const std::filesystem::path& file, const ProfileParser& parse);

}  // namespace app::setup
