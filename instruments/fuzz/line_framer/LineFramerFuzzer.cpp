// libFuzzer entry for the serial line framer. Input byte 0 picks the
// terminator, byte 1 the chunk size, byte 2 the line limit (a small one, or
// the framer's own); the rest is the stream. The lines must equal those of a
// plain split at the terminator, whatever the chunks, and what the framer
// holds never exceeds the limit.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "../FuzzChecks.h"
#include "transport/LineFramer.h"

using metrova::fuzz::require;
using metrova::transport::FramedLine;
using metrova::transport::LineFramer;

namespace {

// The lines by the framer's rules, from the whole stream at once.
std::vector<FramedLine> expectedLines(std::string_view stream, char terminator, std::size_t longest) {
    std::vector<FramedLine> lines;
    std::size_t start = 0;
    for (std::size_t end = stream.find(terminator); end != std::string_view::npos;
         start = end + 1, end = stream.find(terminator, start)) {
        std::string text(stream.substr(start, end - start));
        std::erase(text, '\r');
        std::erase(text, '\n');
        if (text.size() > longest) {
            lines.push_back({{}, true});
        } else if (!text.empty()) {
            lines.push_back({std::move(text), false});
        }
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const char terminator = (data[0] & 1) != 0 ? '\n' : '\r';
    const std::size_t chunkSize = 1 + data[1];
    const std::size_t longest = data[2] == 0 ? LineFramer::kLongestLine : data[2];
    const std::string_view stream(reinterpret_cast<const char*>(data + 3), size - 3);

    LineFramer framer(terminator, longest);
    std::vector<FramedLine> lines;
    for (std::size_t at = 0; at < stream.size(); at += chunkSize) {
        for (FramedLine& line : framer.take(stream.substr(at, chunkSize))) lines.push_back(std::move(line));
        require(framer.heldBytes() <= longest);
    }
    const std::vector<FramedLine> expected = expectedLines(stream, terminator, longest);
    require(lines.size() == expected.size());
    for (std::size_t line = 0; line < lines.size(); ++line) {
        require(lines[line].tooLong == expected[line].tooLong && lines[line].text == expected[line].text);
    }
    return 0;
}
