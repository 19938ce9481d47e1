/*
 * Starts an X server for a test that has no display and restores DISPLAY when the object goes.
 */
#include "ProgramDisplay.h"

#include <cstdlib>

#include "platform/testing/XvfbServer.h"

namespace screen_test {

ProgramDisplay::ProgramDisplay() {
    const char* display = std::getenv("DISPLAY");
    if (display != nullptr && display[0] != '\0') return;
    if (!platform::testing::XvfbServer::isInstalled()) return;
    // Only an empty DISPLAY gets this far, so the destructor can tell empty from unset.
    if (display != nullptr) m_previous = display;
    m_server = std::make_unique<platform::testing::XvfbServer>();
    ::setenv("DISPLAY", m_server->displayName().c_str(), 1);
}

ProgramDisplay::~ProgramDisplay() {
    if (!m_server) return;
    if (m_previous) {
        ::setenv("DISPLAY", m_previous->c_str(), 1);
    } else {
        ::unsetenv("DISPLAY");
    }
}

}  // namespace screen_test
