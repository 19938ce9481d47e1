#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Cuts the bytes read from a serial line into lines at a terminator, whatever
// the chunks they come in. Carriage returns and line feeds are no part of a
// line, and empty lines are skipped. A line longer than the limit is dropped
// whole: its bytes are not kept, and its end yields a line marked too long.
namespace metrova::transport {

struct FramedLine {
    std::string text;  // empty when too long
    bool tooLong = false;
};

class LineFramer {
public:
    // The longest line kept, in bytes without line ends.
    static constexpr std::size_t kLongestLine = 4096;

    explicit LineFramer(char terminator, std::size_t longestLine = kLongestLine);

    // The lines that `bytes` completes, in order.
    std::vector<FramedLine> take(std::string_view bytes);

    // Forgets the unfinished line.
    void clear();

    // The bytes of the unfinished line kept so far.
    std::size_t heldBytes() const { return m_partial.size(); }

private:
    char m_terminator;
    std::size_t m_longestLine;
    std::string m_partial;
    bool m_tooLong = false;
};

}  // namespace metrova::transport
