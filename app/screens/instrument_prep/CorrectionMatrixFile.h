#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

// The built-in sensor's stored correction matrix: one line of 15 values in
// fixed notation with six decimals, joined by ";" without spaces or line end.
namespace app::prep {

inline constexpr int kCorrectionValueCount = 15;
using CorrectionValues = std::array<double, kCorrectionValueCount>;

std::string formatCorrectionMatrix(const CorrectionValues& values);

// The tolerant reading: split at ";", each piece trimmed of blanks and line
// ends, empty pieces skipped, a piece that does not start with a number (or
// holds no finite one) reads 0.0; at most 15 values, the rest ignored.
struct ParsedCorrection {
    CorrectionValues values{};
    int count = 0;  // values read
};
ParsedCorrection parseCorrectionMatrix(std::string_view text);

// A matrix worth storing or using: every value finite, not all exactly 0.0, and
// every reading the sensor can give corrected to finite numbers.
bool isUsableCorrectionMatrix(const CorrectionValues& values);

// Writes the file atomically (creating its folder); false with `error` otherwise.
bool saveCorrectionMatrix(const std::filesystem::path& file, const CorrectionValues& values, std::string* error);

enum class StoredCorrection {
    Missing,     // no file
    Unreadable,  // the file could not be read (or is far too large to be one)
    Unusable,    // no number in it, or only zeros
    Loaded,
};
struct StoredCorrectionRead {
    StoredCorrection state = StoredCorrection::Missing;
    ParsedCorrection matrix;
};
StoredCorrectionRead readCorrectionMatrix(const std::filesystem::path& file);

}  // namespace app::prep
