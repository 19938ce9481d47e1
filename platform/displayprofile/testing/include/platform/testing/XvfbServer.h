#pragma once

#include <string>

#include <sys/types.h>

namespace platform::testing {

// A private virtual X server (Xvfb) on a display number it picks itself, for
// tests of code that talks to an X server. Ended with the object, or with the
// test process.
class XvfbServer {
public:
    // Whether Xvfb can be started at all (it is on the PATH).
    static bool isInstalled();

    XvfbServer();  // throws std::runtime_error when the server does not come up
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // The value for $DISPLAY, for example ":7".
    const std::string& displayName() const { return m_displayName; }

private:
    void stop();

    pid_t m_process = -1;
    std::string m_displayName;
};

}  // namespace platform::testing
