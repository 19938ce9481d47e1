#include "lut3d/Lut3DTextFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "lut3d/FileHandle.h"

namespace tintor {

namespace {

// More digits than any code needs: the value is out of range whatever they say.
constexpr std::size_t kMostDigits = 4;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// What is wrong with a line, or nothing when it holds a code (then in `code`).
std::optional<std::string> parseCode(std::string_view line, std::int32_t& code) {
    const std::string_view text = trimmed(line);
    if (text.empty()) return std::string("blank line");
    std::string_view digits = text;
    const bool negative = digits.front() == '-';
    if (digits.front() == '+' || negative) digits.remove_prefix(1);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return "not a whole number: \"" + std::string(text) + "\"";
    }
    const std::string_view significant = digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
    std::int32_t value = 0;
    if (significant.size() <= kMostDigits) {
        for (const char c : significant) value = 10 * value + (c - '0');
    }
    if ((negative && value != 0) || significant.size() > kMostDigits || value > lut3d::kTopCode) {
        return std::string(text) + " is not a code 0..255";
    }
    code = value;
    return std::nullopt;
}

std::string atLine(const std::filesystem::path& file, std::size_t line, const std::string& what) {
    return file.string() + ": line " + std::to_string(line) + ": " + what;
}

}  // namespace

bool readLut3DTextFile(const std::filesystem::path& file, Lut3DTextFileValues& values, std::string& error) {
    const FileHandle handle(std::fopen(file.c_str(), "r"));
    if (!handle) {
        error = file.string() + ": cannot be opened: " + std::strerror(errno);
        return false;
    }
    std::vector<std::int32_t> read;
    read.reserve(kLut3DTextFileValueCount);
    std::string line;
    std::size_t lineNumber = 0;
    bool atEnd = false;
    while (!atEnd) {
        line.clear();
        bool overlong = false;
        int c = 0;
        while ((c = std::fgetc(handle.get())) != EOF && c != '\n') {
            if (line.size() < kLut3DTextFileLongestLine + 1) {
                line.push_back(static_cast<char>(c));
            } else {
                overlong = true;
            }
        }
        if (std::ferror(handle.get())) {
            error = file.string() + ": cannot be read: " + std::strerror(errno);
            return false;
        }
        atEnd = c == EOF;
        // The line end of the last line ends the file: nothing follows it.
        if (atEnd && line.empty()) break;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (overlong || line.size() > kLut3DTextFileLongestLine) {
            error =
                atLine(file, lineNumber, "longer than " + std::to_string(kLut3DTextFileLongestLine) + " characters");
            return false;
        }
        std::int32_t code = 0;
        if (const auto fault = parseCode(line, code)) {
            error = atLine(file, lineNumber, *fault);
            return false;
        }
        if (read.size() == kLut3DTextFileValueCount) {
            error = atLine(file, lineNumber, "more than " + std::to_string(kLut3DTextFileValueCount) + " values");
            return false;
        }
        read.push_back(code);
    }
    if (read.size() != kLut3DTextFileValueCount) {
        error = file.string() + ": ends after line " + std::to_string(lineNumber) + " with " +
                std::to_string(read.size()) + " values; " + std::to_string(kLut3DTextFileValueCount) + " are needed";
        return false;
    }
    std::copy(read.begin(), read.end(), values.begin());
    return true;
}

}  // namespace tintor
