/*
 * Composes the CA-410's text commands and picks values out of its replies, leaving the sending and
 * waiting to the caller. A reply is first tested with isValidReply and then given to the parser
 * that belongs to the command; the parsers do not look for "OK" themselves. Line ends are stripped
 * before splitting, so that they cannot cling to the last field. The functions share no state.
 */
#include "devices/CA410Protocol.h"

#include <charconv>
#include <cmath>

namespace metrova::devices::ca410 {
namespace {

std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        fields.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        // The rest after the last separator is a field too, even when empty: "a;b;" gives three
        // fields and an empty text gives one.
        if (end == std::string_view::npos) return fields;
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
    // The search resumes where the piece was cut out, because the following text has moved up to
    // that place. An empty piece would match forever, so callers must pass a non-empty one.
    for (std::size_t found = text.find(piece); found != std::string::npos; found = text.find(piece, found)) {
        text.erase(found, piece.size());
    }
}

std::optional<double> finiteNumber(std::string_view text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number, so "1.5x" is refused. from_chars also accepts "inf" and
    // "nan", which is why finiteness is tested separately.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

std::vector<std::string> setUpLines(int channel) {
    return {std::string(kCommunicationOn), std::string(kSynchronisationSetUp), "FSC,1\r", "OPR,1\r", "MMS,0\r",
            "FMS,0\r", "MDS,7\r", memoryChannelLine(std::to_string(channel)), "LUS,1\r",
            std::string(kZeroCalibration)};
}

std::string memoryChannelLine(std::string_view digits) {
    return "MCH," + std::string(digits) + "\r";
}

std::string channelDataLine(int channel) {
    return "TDR," + std::to_string(channel) + ",1,0\r";
}

std::string channelDigits(std::string_view channelText) {
    std::string digits(channelText);
    std::erase(digits, 'C');
    std::erase(digits, 'H');
    return digits;
}

bool isAwaitedCommand(std::string_view command) {
    for (std::string_view awaited : {kMeasureXyz, std::string_view("TDR"), kSelectedChannelQuery,
                                     std::string_view("MCH"), kZeroCalibration}) {
        // A substring test lets the short names match lines with parameters, such as "MCH,7".
        if (command.find(awaited) != std::string_view::npos) return true;
    }
    return false;
}

bool isValidReply(std::string_view reply) {
    return reply.find("OK") != std::string_view::npos;
}

std::optional<XyzReading> parseXyzReply(std::string_view reply) {
    const std::vector<std::string> fields = split(withoutLineEnds(reply), ' ');
    if (fields.size() < 2) return std::nullopt;
    const std::vector<std::string> parts = split(fields[1], ';');
    if (parts.size() < 3) return std::nullopt;
    const auto x = finiteNumber(parts[0]);
    const auto y = finiteNumber(parts[1]);
    const auto z = finiteNumber(parts[2]);
    if (!x || !y || !z) return std::nullopt;
    return XyzReading{*x, *y, *z};
}

std::optional<std::string> parseChannelDataReply(std::string_view reply) {
    const std::vector<std::string> fields = split(withoutLineEnds(reply), ',');
    // Guarantees that fields 1 and 7 exist before they are read.
    if (fields.size() <= 42) return std::nullopt;
    std::string note = fields[7];
    std::erase(note, ' ');
    // The blank-free copy only decides whether there is a note; the entry keeps field 7 as
    // received. Fields "03" and "LCD A" give "03 LCD A".
    return note.empty() ? fields[1] : fields[1] + " " + fields[7];
}

std::string parseSelectedChannelReply(std::string_view reply) {
    std::string text = withoutLineEnds(reply);
    removeAll(text, "OK00,");
    return text;
}

}  // namespace metrova::devices::ca410
