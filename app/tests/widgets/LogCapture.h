#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Logger.h"

namespace app::widgets::testing {

// Collects the log lines written while it is in scope.
class LogCapture {
public:
    LogCapture() {
        platform::log::setObserver([this](std::string_view line) { m_lines.emplace_back(line); });
    }
    ~LogCapture() { platform::log::setObserver({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // How many lines mention `text`.
    int count(std::string_view text) const {
        int matches = 0;
        for (const std::string& line : m_lines) matches += line.find(text) != std::string::npos ? 1 : 0;
        return matches;
    }

private:
    std::vector<std::string> m_lines;
};

}  // namespace app::widgets::testing
