/*
 * Reads a text file of output codes into a flat array of values, then spreads that array over the
 * LUT nodes. The stream reader gathers the values in a vector of its own and copies them out once
 * their count is right, so a refused file leaves the caller's array untouched. Parsing holds
 * numbers to the int32 range; the narrower range for the LUT is applied later, in
 * lut3DTextFileNodes.
 */
#include "lut3d/Lut3DTextFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <vector>

#include "lut3d/FileHandle.h"

namespace tintor {

namespace {

constexpr std::int32_t kLowestValue = -lut3d::kTopCode;
constexpr std::int32_t kHighestValue = 2 * lut3d::kTopCode;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

std::int32_t lut3DTextValue(std::string_view piece) {
    const std::size_t end = std::min(piece.find('\0'), piece.size());
    std::size_t at = 0;
    while (at < end && isSpace(piece[at])) ++at;
    const bool negative = at < end && piece[at] == '-';
    if (at < end && (piece[at] == '-' || piece[at] == '+')) ++at;
    // One above the largest int32, since the lowest int32 has this magnitude; a positive number is
    // held one lower. Holding after each digit keeps 10 * magnitude + 9 far inside 64 bits,
    // however long the digit run.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (; at < end && piece[at] >= '0' && piece[at] <= '9'; ++at) {
        magnitude = std::min(kLimit, 10 * magnitude + (piece[at] - '0'));
    }
    const std::int64_t value = negative ? -magnitude : std::min(magnitude, kLimit - 1);
    return static_cast<std::int32_t>(value);
}

bool readLut3DTextStream(std::FILE* stream, const std::string& name, Lut3DTextFileValues& values,
                         std::string& error) {
    std::vector<std::int32_t> read;
    read.reserve(kLut3DTextFileValueCount);
    std::string piece;
    int c = 0;
    while (c != EOF) {
        piece.clear();
        // The length is tested before fgetc, so a full piece does not swallow a character of the
        // next one. A line of 150 characters with its line feed gives pieces of 99 and 51, hence
        // two values.
        while (piece.size() < kLut3DTextFilePiece && (c = std::fgetc(stream)) != EOF) {
            piece.push_back(static_cast<char>(c));
            if (c == '\n') break;
        }
        if (std::ferror(stream)) {
            error = name + ": cannot be read: " + std::strerror(errno);
            return false;
        }
        // The piece is empty when the stream ends right after a line feed. A line holding just
        // blanks is not skipped and gives the value 0.
        if (piece.empty() || piece.front() == '\n') continue;
        if (read.size() == kLut3DTextFileValueCount) {
            error = name + ": more than " + std::to_string(kLut3DTextFileValueCount) + " values";
            return false;
        }
        read.push_back(lut3DTextValue(piece));
    }
    if (read.size() != kLut3DTextFileValueCount) {
        error = name + ": holds " + std::to_string(read.size()) + " values; " +
                std::to_string(kLut3DTextFileValueCount) + " are needed";
        return false;
    }
    std::copy(read.begin(), read.end(), values.begin());
    return true;
}

bool readLut3DTextFile(const std::filesystem::path& file, Lut3DTextFileValues& values, std::string& error) {
    const FileHandle handle(std::fopen(file.c_str(), "r"));
    if (!handle) {
        error = file.string() + ": cannot be opened: " + std::strerror(errno);
        return false;
    }
    return readLut3DTextStream(handle.get(), file.string(), values, error);
}

void lut3DTextFileNodes(const Lut3DTextFileValues& values, Lut3DNodeArray& lut) {
    initializeIdentityLut(lut);
    const auto held = [](std::int32_t value) { return std::clamp(value, kLowestValue, kHighestValue); };
    for (std::size_t node = 0; node < lut.size(); ++node) {
        // Node 1, which is (0, 0, 1), takes values 3, 4 and 5.
        lut[node].stOut = {held(values[3 * node]), held(values[3 * node + 1]), held(values[3 * node + 2])};
    }
}

}  // namespace tintor
