/*
 * Stores 15 correction values as one line of text and reads them back with a verdict on their use.
 * Saving formats the values and hands the text to an atomic file write, without a usability check
 * of its own. Reading goes from the file checks through the parser to isUsableCorrectionMatrix(),
 * so a caller gets a state beside the parsed values and has to look at it before using them.
 */
#include "screens/instrument_prep/CorrectionMatrixFile.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>

#include "manager/CorrectedMeasurement.h"
#include "platform/AtomicFile.h"
#include "platform/Logger.h"

namespace app::prep {
namespace {

// Far above 15 values of any width the writer produces.
constexpr std::uintmax_t kLargestFile = 64 * 1024;

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The leading decimal number of a piece, 0.0 when none leads; locale-free.
double leadingValue(std::string_view piece) {
    // from_chars accepts no leading plus sign, so it is dropped first.
    if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // from_chars also reads "inf" and "nan", which the finite check turns into 0.0. Trailing text
    // is ignored: "1.5abc" gives 1.5.
    if (error != std::errc() || end == piece.data() || !std::isfinite(value)) return 0.0;
    return value;
}

}  // namespace

std::string formatCorrectionMatrix(const CorrectionValues& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i != 0) text += ';';
        // The largest double has 309 digits before the point; with sign, point and six decimals
        // that makes 317 characters, so 400 hold any value.
        char buffer[400];
        // Fixed notation with six decimals, as "%f" writes it, whatever the locale.
        const auto [end, error] =
            std::to_chars(buffer, buffer + sizeof buffer, values[i], std::chars_format::fixed, 6);
        text.append(buffer, error == std::errc() ? end : buffer);
    }
    return text;
}

ParsedCorrection parseCorrectionMatrix(std::string_view text) {
    ParsedCorrection parsed;
    while (parsed.count < kCorrectionValueCount) {
        const std::size_t end = text.find(';');
        const std::string_view piece = trimmed(text.substr(0, end));
        // An empty piece takes no slot: "1;;x" gives 1.0 and 0.0 with a count of 2.
        if (!piece.empty()) parsed.values[parsed.count++] = leadingValue(piece);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return parsed;
}

bool isUsableCorrectionMatrix(const CorrectionValues& values) {
    bool anyNonZero = false;
    for (const double value : values) {
        if (!std::isfinite(value)) return false;
        if (value != 0.0) anyNonZero = true;
    }
    return anyNonZero && lumivane::manager::correctsFinitely(values);
}

bool saveCorrectionMatrix(const std::filesystem::path& file, const CorrectionValues& values, std::string* error) {
    return platform::writeFileAtomically(file, formatCorrectionMatrix(values), error);
}

StoredCorrectionRead readCorrectionMatrix(const std::filesystem::path& file) {
    StoredCorrectionRead read;
    std::error_code code;
    if (!std::filesystem::exists(file, code)) {
        // exists() leaves `code` clear for an absent file and sets it when the path could not be
        // examined.
        read.state = code ? StoredCorrection::Unreadable : StoredCorrection::Missing;
        return read;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, code);
    std::ifstream stream(file, std::ios::binary);
    // The size is tested before the read, so an oversized file is not loaded into memory.
    if (code || size > kLargestFile || !stream) {
        LV_LOG("Error reading file: %s", code ? code.message().c_str() : "cannot open or too large");
        read.state = StoredCorrection::Unreadable;
        return read;
    }
    const std::string text{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    if (stream.bad()) {
        LV_LOG("Error reading file: %s", file.c_str());
        read.state = StoredCorrection::Unreadable;
        return read;
    }
    read.matrix = parseCorrectionMatrix(text);
    read.state = read.matrix.count > 0 && isUsableCorrectionMatrix(read.matrix.values) ? StoredCorrection::Loaded
                                                                                        : StoredCorrection::Unusable;
    return read;
}

}  // namespace app::prep
