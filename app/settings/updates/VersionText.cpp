/*
 * Parses version texts and decides whether a published one is newer than the installed one.
 * readLatestVersionText() removes CR LF pairs, splits the text at "_" and ".", checks the archive
 * name and then compares the numbers piece by piece. Both sides go through readVersionNumber(), so
 * they clamp alike. The pieces are views into the text that was split, which must outlive them.
 */
#include "updates/UpdateCheck.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace app::settings::updates {
namespace {

constexpr std::string_view kProductWord = "Lumivane";

// Split like a text split at a separator: "" gives one empty piece, and a
// separator at either end gives an empty piece there.
std::vector<std::string_view> splitAt(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, end - start));
        // After a separator at the very end, start equals text.size(), which substr() accepts and
        // answers with the last, empty piece.
        start = end + 1;
    }
}

std::string withoutCrLfPairs(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a CR directly before an LF goes, together with that LF; a lone CR or LF stays in
        // the text.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool allDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (!isDigit(c)) return false;
    }
    return true;
}

// "Lumivane_<n>[.<n>...].zip" and nothing else.
bool isArchiveName(std::string_view name) {
    constexpr std::string_view kPrefix = "Lumivane_";
    constexpr std::string_view kSuffix = ".zip";
    // At least one character must remain for the version, which also keeps the length computed
    // below from wrapping: "Lumivane_.zip" has 13 characters and is refused.
    if (name.size() <= kPrefix.size() + kSuffix.size()) return false;
    if (name.substr(0, kPrefix.size()) != kPrefix) return false;
    if (name.substr(name.size() - kSuffix.size()) != kSuffix) return false;
    const std::string_view version = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    const std::vector<std::string_view> pieces = splitAt(version, '.');
    if (pieces.size() < 2) return false;
    // Empty pieces are refused too, so "Lumivane_2..1.zip" is no archive name.
    return std::ranges::all_of(pieces, allDigits);
}

bool publishedIsNewer(const std::vector<std::string_view>& pieces, const InstalledVersion& installed) {
    // The first number that differs decides, and later ones are not looked at.
    const std::int32_t r1 = readVersionNumber(pieces[0]);
    if (r1 < installed.major) return false;
    if (r1 > installed.major) return true;
    if (pieces.size() < 2) return false;
    const std::int32_t r2 = readVersionNumber(pieces[1]);
    if (r2 < installed.minor) return false;
    if (r2 > installed.minor) return true;
    if (pieces.size() == 2) return false;
    // The pieces still include the file ending, so for "2.1.zip" the third piece is "zip" and
    // reads as 0, which is not newer than an installed 2.1.0.
    return readVersionNumber(pieces[2]) > installed.patch;
}

}  // namespace

std::int32_t readVersionNumber(std::string_view piece) {
    std::size_t i = 0;
    while (i < piece.size() && (piece[i] == ' ' || (piece[i] >= '\t' && piece[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) {
        negative = piece[i] == '-';
        ++i;
    }
    // One above the largest 32-bit value, so that -2147483648 can still be reached exactly.
    // Capping at each digit keeps the 64-bit product from overflowing: "99999999999" ends as
    // 2147483647.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t value = 0;
    for (; i < piece.size() && isDigit(piece[i]); ++i) {
        value = std::min(kLimit, value * 10 + (piece[i] - '0'));
    }
    if (negative) return static_cast<std::int32_t>(std::max(-value, std::int64_t{std::numeric_limits<std::int32_t>::min()}));
    return static_cast<std::int32_t>(std::min(value, std::int64_t{std::numeric_limits<std::int32_t>::max()}));
}

InstalledVersion parseInstalledVersion(std::string_view text) {
    const std::vector<std::string_view> pieces = splitAt(text, '.');
    InstalledVersion version;
    version.major = readVersionNumber(pieces[0]);
    if (pieces.size() == 2) {
        version.minor = readVersionNumber(pieces[1]);
        // With patch 9, an installed "2.4" counts 2.4.10 as newer but not 2.4.9.
        version.patch = 9;
    } else if (pieces.size() >= 3) {
        version.minor = readVersionNumber(pieces[1]);
        version.patch = readVersionNumber(pieces[2]);
    }
    return version;
}

LatestVersionVerdict readLatestVersionText(std::string_view text, const InstalledVersion& installed) {
    LatestVersionVerdict verdict;
    const std::string cleaned = withoutCrLfPairs(text);

    const std::vector<std::string_view> parts = splitAt(cleaned, '_');
    if (parts[0] != kProductWord || parts.size() < 2) return verdict;
    const std::vector<std::string_view> pieces = splitAt(parts[1], '.');
    // The ending is searched for rather than compared because a lone line end may still follow it,
    // as in "zip\n".
    if (pieces.back().find("zip") == std::string_view::npos) return verdict;

    std::string_view name = cleaned;
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.remove_suffix(1);
    // A newer version is announced only with an archive a download can fetch.
    if (!isArchiveName(name)) return verdict;
    // The name is a view into a local string, so it is copied. It is set even when the version
    // turns out not to be newer.
    verdict.archiveName = std::string(name);
    // "Lumivane_2.1.0.zip" against installed 2.0.5: the majors are equal and 1 is above 0, so it
    // is newer.
    verdict.newer = publishedIsNewer(pieces, installed);
    return verdict;
}

}  // namespace app::settings::updates
