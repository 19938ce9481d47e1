/*
 * Builds the instrument's command lines and decodes its reply lines as plain text functions that
 * keep no state. The parsers strip the line ends, then split the line or remove the expected
 * prefix, and check what is left. Replies that do not fit mostly give an empty optional, which
 * callers must tell apart from real answers such as an empty list or -1. UserList picks the word
 * "Matrix" or "Match" in both commands and replies, so a reply must be parsed with the list it was
 * asked for.
 */
#include "devices/CR100Protocol.h"

#include "devices/ReplyText.h"

namespace metrova::devices::cr100 {

using reply_text::contains;

ReplyKind classifyReply(std::string_view line) {
    // The first match wins, so a line holding both "Invalid" and "OK" counts as Invalid. "ER"
    // counts only at the start of the line.
    if (contains(line, "Invalid")) return ReplyKind::Invalid;
    if (line.substr(0, 2) == "ER") return ReplyKind::Error;
    if (contains(line, "None")) return ReplyKind::None;
    if (contains(line, "OK")) return ReplyKind::Ok;
    return ReplyKind::Unknown;
}

std::optional<XyzReading> parseMeasuredXyz(std::string_view line) {
    if (classifyReply(line) != ReplyKind::Ok) return std::nullopt;
    // For example "OK:0:RM XYZ:1.5,2,3" splits into "OK", "0", "RM XYZ" and "1.5,2,3". Parts after
    // the third number are ignored.
    const std::vector<std::string> fields = reply_text::split(reply_text::withoutLineEnds(line), ':');
    if (fields.size() != 4 || fields[2] != "RM XYZ") return std::nullopt;
    const std::vector<std::string> parts = reply_text::split(fields[3], ',');
    if (parts.size() < 3) return std::nullopt;
    const auto x = reply_text::finiteNumber(parts[0]);
    const auto y = reply_text::finiteNumber(parts[1]);
    const auto z = reply_text::finiteNumber(parts[2]);
    if (!x || !y || !z || *x < 0.0 || *y < 0.0 || *z < 0.0) return std::nullopt;
    return XyzReading{*x, *y, *z};
}

std::string_view listCommand(UserList list) {
    return list == UserList::Matrices ? "RC Matrix\r\n" : "RC Match\r\n";
}

std::string_view currentSelectionCommand(UserList list) {
    return list == UserList::Matrices ? "RS Matrix\r\n" : "RS Match\r\n";
}

namespace {

std::string_view listWord(UserList list) {
    return list == UserList::Matrices ? "Matrix" : "Match";
}

// The count at the start of what follows "OK:0:RC <word>:", if it starts with digits.
std::optional<int> headerCount(std::string_view line, UserList list) {
    std::string rest = reply_text::withoutLineEnds(line);
    // "OK:0:RC Matrix:12" leaves "12". If the prefix is absent, the text still begins with its own
    // first characters and usually yields no digits.
    reply_text::removeAll(rest, "OK:0:RC " + std::string(listWord(list)) + ":");
    std::size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
    return reply_text::digitsNumber(std::string_view(rest).substr(0, digits));
}

std::optional<ListEntry> listEntry(std::string_view line) {
    const std::vector<std::string> pieces = reply_text::split(reply_text::withoutLineEnds(line), ',');
    if (pieces.size() != 2) return std::nullopt;
    const auto index = reply_text::digitsNumber(pieces[0]);
    if (!index) return std::nullopt;
    return ListEntry{*index, pieces[1]};
}

}  // namespace

std::optional<std::vector<ListEntry>> parseUserList(const std::vector<std::string>& lines, UserList list) {
    const std::string header = "OK:0:RC " + std::string(listWord(list));
    for (std::size_t at = 0; at < lines.size(); ++at) {
        if (contains(lines[at], "None")) return std::vector<ListEntry>{};
        if (!contains(lines[at], header)) continue;
        const std::optional<int> count = headerCount(lines[at], list);
        // A header at index 0 with count 3 needs at least four lines. With fewer, the search goes
        // on and normally ends empty, so the caller can read more and try again. The subtraction
        // cannot wrap, because at is below lines.size().
        if (!count || lines.size() - at - 1 < static_cast<std::size_t>(*count)) continue;
        std::vector<ListEntry> entries;
        for (std::size_t entry = at + 1; entry <= at + static_cast<std::size_t>(*count); ++entry) {
            // Skipped lines still use up the count, so the result can hold fewer entries than the
            // header announced.
            if (auto parsed = listEntry(lines[entry])) entries.push_back(std::move(*parsed));
        }
        return entries;
    }
    return std::nullopt;
}

std::string parseDeviceName(std::string_view line) {
    if (contains(line, "None")) return {};
    std::string name = reply_text::withoutLineEnds(line);
    reply_text::removeAll(name, "OK:0:RC Model:");
    return name;
}

std::optional<int> parseCurrentSelection(std::string_view line, UserList list) {
    if (contains(line, "None")) return -1;
    std::string value = reply_text::withoutLineEnds(line);
    // "OK:0:RS Match:3" leaves "3". The whole remainder must be digits here, unlike in
    // headerCount, which stops at the first other character.
    reply_text::removeAll(value, "OK:0:RS " + std::string(listWord(list)) + ":");
    return reply_text::digitsNumber(value);
}

std::optional<int> parseUserCalibMode(std::string_view line) {
    if (contains(line, "None")) return 0;
    // Neither word contains the other, so the order of these two tests does not matter for a reply
    // that names one of them.
    if (contains(line, "Matrix")) return 1;
    if (contains(line, "Match")) return 2;
    return std::nullopt;
}

std::string userCalibModeLine(int mode) {
    return "SM UserCalibMode " + std::to_string(mode) + "\r\n";
}

// For example, Matches with number 3 gives "SM Match 3" and CR LF.
std::string userSelectionLine(UserList list, int number) {
    return "SM " + std::string(listWord(list)) + " " + std::to_string(number) + "\r\n";
}

}  // namespace metrova::devices::cr100
