/*
 * Collects bytes in m_partial across calls until a terminator completes the line.
 */
#include "transport/LineFramer.h"

namespace metrova::transport {

LineFramer::LineFramer(char terminator, std::size_t longestLine)
    : m_terminator(terminator), m_longestLine(longestLine) {}

std::vector<FramedLine> LineFramer::take(std::string_view bytes) {
    std::vector<FramedLine> lines;
    for (char byte : bytes) {
        // Tested before the skipping of line ends below, so a carriage return can itself be the
        // terminator.
        if (byte == m_terminator) {
            if (m_tooLong) {
                lines.push_back({{}, true});
            } else if (!m_partial.empty()) {
                lines.push_back({std::move(m_partial), false});
            }
            clear();
        } else if (byte == '\r' || byte == '\n' || m_tooLong) {
            continue;
        } else if (m_partial.size() == m_longestLine) {
            // With a limit of 4, "ABCD" is kept; a fifth byte marks the line too long.
            m_tooLong = true;
            m_partial = std::string();  // gives the memory back
        } else {
            m_partial.push_back(byte);
        }
    }
    return lines;
}

void LineFramer::clear() {
    m_partial.clear();
    m_tooLong = false;
}

}  // namespace metrova::transport
