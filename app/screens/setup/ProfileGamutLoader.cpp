/*
 * Loads a profile file into memory and runs the given parser on it, giving up with a log line at
 * the first step that fails.
 */
#include "screens/setup/ProfileGamutLoader.h"

#include <fstream>
#include <system_error>
#include <vector>

#include "platform/Logger.h"

namespace app::setup {

std::optional<_SParsingResult> readProfileGamut(const std::filesystem::path& file, const ProfileParser& parse) {
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    // The type is checked before opening, since opening a FIFO could block. status() follows
    // symbolic links, so a link to a regular file is accepted.
    if (error || !std::filesystem::is_regular_file(status)) {
        platform::log::plain("Profile %s is not a regular file; not read", file.c_str());
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // Checking the size before the buffer is allocated bounds the memory used, and keeps the later
    // cast to int within range.
    if (error || size == 0 || size > kMaximumProfileBytes) {
        platform::log::plain("Profile %s has %ju bytes; not read", file.c_str(), error ? std::uintmax_t{0} : size);
        return std::nullopt;
    }
    std::vector<char> bytes(static_cast<std::size_t>(size));
    std::ifstream stream(file, std::ios::binary);
    if (!stream.read(bytes.data(), static_cast<std::streamsize>(size))) {
        platform::log::plain("Profile %s could not be read", file.c_str());
        return std::nullopt;
    }
    _SParsingResult result;
    if (!parse || parse(bytes.data(), &result, static_cast<int>(size)) != 0) {
        platform::log::plain("Profile %s could not be parsed", file.c_str());
        return std::nullopt;
    }
    return result;
}

}  // namespace app::setup
