/*
 * Splits, strips and parses reply text without throwing on malformed numbers: the two parsers
 * answer an empty optional unless the entire text is valid.
 */
#include "devices/ReplyText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace metrova::devices::reply_text {

// Yields one piece more than there are separators: "a,,b" gives "a", "" and "b", and an empty text
// gives one empty piece.
std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        pieces.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return pieces;
        start = end + 1;
    }
}

std::string withoutLineEnds(std::string_view text) {
    std::string result(text);
    std::erase(result, '\r');
    std::erase(result, '\n');
    return result;
}

void removeAll(std::string& text, std::string_view piece) {
    // An empty piece is found at every position and erases nothing, so the loop would never end.
    if (piece.empty()) return;
    // The search resumes at the removal point, so a match formed across the join stays: removing
    // "ab" from "aabb" leaves "ab".
    for (std::size_t found = text.find(piece); found != std::string::npos; found = text.find(piece, found)) {
        text.erase(found, piece.size());
    }
}

bool contains(std::string_view text, std::string_view piece) {
    return text.find(piece) != std::string_view::npos;
}

std::optional<double> finiteNumber(std::string_view text) {
    // Only spaces are trimmed; a tab or line end makes the parse fail.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Rejects trailing text such as "1.5x", and "inf" or "nan", which from_chars accepts.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<int> digitsNumber(std::string_view text) {
    // from_chars would take a minus sign, so "-5" is refused here.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace metrova::devices::reply_text
