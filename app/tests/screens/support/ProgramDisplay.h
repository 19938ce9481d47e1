#pragma once

#include <memory>
#include <optional>
#include <string>

namespace platform::testing {
class XvfbServer;
}

namespace screen_test {

// An X server of the test's own for a program under test when the test's
// environment has no display (the home-folder tests clear DISPLAY): the run
// screens give that display the reference profile before they measure.
// Without Xvfb nothing is started. DISPLAY is put back at the end.
class ProgramDisplay {
public:
    ProgramDisplay();
    ~ProgramDisplay();
    ProgramDisplay(const ProgramDisplay&) = delete;
    ProgramDisplay& operator=(const ProgramDisplay&) = delete;

private:
    std::unique_ptr<platform::testing::XvfbServer> m_server;
    std::optional<std::string> m_previous;
};

}  // namespace screen_test
