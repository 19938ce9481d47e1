/*
 * Reads a whole regular file into memory, but only up to a given size. Each refusal answers
 * nothing and, when asked, gives the path and the reason.
 */
#include "platform/BoundedFile.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace platform {

std::optional<std::string> readBoundedFile(const std::filesystem::path& file, std::uintmax_t largestBytes,
                                           std::string* why) {
    const auto refuse = [&](const std::string& reason) -> std::optional<std::string> {
        if (why) *why = file.string() + ": " + reason;
        return std::nullopt;
    };
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (error) return refuse(error.message());
    // Folders, pipes and devices are refused before opening; opening a pipe could block, and its
    // size says nothing about its content.
    if (!std::filesystem::is_regular_file(status)) return refuse("is no regular file");
    const auto size = std::filesystem::file_size(file, error);
    if (error) return refuse(error.message());
    if (size > largestBytes) return refuse("larger than " + std::to_string(largestBytes) + " bytes");

    std::ifstream stream(file, std::ios::binary);
    if (!stream) return refuse("cannot be opened");
    std::string content;
    content.reserve(static_cast<std::size_t>(size));
    // Reads one byte past the limit, to notice a file that grew meanwhile.
    std::istreambuf_iterator<char> next(stream);
    // With a limit of 10 the count runs from 0 to 10, so at most 11 bytes are read; an 11th makes
    // the size check below refuse the file.
    for (std::uintmax_t count = 0; next != std::istreambuf_iterator<char>() && count <= largestBytes; ++next, ++count) {
        content.push_back(*next);
    }
    if (stream.bad()) return refuse("cannot be read");
    if (content.size() > largestBytes) return refuse("larger than " + std::to_string(largestBytes) + " bytes");
    return content;
}

}  // namespace platform
